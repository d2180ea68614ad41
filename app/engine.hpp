// ZyEngine owns every subsystem of the client, builds them at start-up in a
// fixed order, runs the tick, and takes them down in the reverse logged
// order at shutdown.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "app/display_mode_choice.hpp"
#include "app/engine_step_hooks.hpp"
#include "app/frame_timing.hpp"
#include "app/input_layer.hpp"
#include "assets/asset_system.hpp"
#include "assets/download_manager.hpp"
#include "audio/music.hpp"
#include "audio/sound_host.hpp"
#include "net/client_db.hpp"
#include "platform/clock.hpp"
#include "platform/engine_folders.hpp"
#include "render/frame/entity_pass.hpp"
#include "render/world/world_pass.hpp"
#include "render/world/world_pick_commands.hpp"
#include "render/frame/scene.hpp"
#include "render/gl/render_device.hpp"
#include "render/gl/state_manager.hpp"
#include "render/texture/texture_db.hpp"
#include "scene/camera_hand_over.hpp"
#include "scene/entity/entity_commands.hpp"
#include "scene/entity/entity_world.hpp"
#include "scene/particles/particle_system_db.hpp"
#include "scene/records/visual_db.hpp"
#include "scene/world/world_data.hpp"
#include "scene/world_gate.hpp"
#include "script/command_processor.hpp"
#include "server/server_db.hpp"
#include "sim/camera/camera_set.hpp"
#include "sim/camera/camera_step.hpp"
#include "sim/physics_commands.hpp"
#include "sim/physics_processor.hpp"
#include "ui/font/font_system.hpp"
#include "ui/menu/menu_system.hpp"
#include "ui/input/input_system.hpp"
#include "ui/theme/ui_theme.hpp"

namespace zy {

class ZyEngine {
 public:
  explicit ZyEngine(Clock& clock);
  virtual ~ZyEngine();
  ZyEngine(const ZyEngine&) = delete;
  ZyEngine& operator=(const ZyEngine&) = delete;

  // Builds the subsystems on the render device, whose surface is set up
  // (null: a headless device that only records GL calls, as in tests).
  bool Initialize(std::unique_ptr<RenderDevice> device, uint32_t depth,
                  const EngineFolders& folders);
  // One engine tick: commands, input, hand-over to rendering, the frame.
  void Tick();
  // Runs the close script's first command, then takes everything down.
  void Shutdown();

  ZyCommandProcessor& Commands() { return *m_commands; }
  ZyStateManager& StateManager() { return *m_stateManager; }
  ZyTextureDB& Textures() { return *m_textureDB; }
  ZyFontSystem& FontSystem() { return *m_fontSystem; }
  UiTheme& Theme() { return *m_uiTheme; }
  FrameTiming& Timing() { return m_timing; }
  const EngineFolders& Folders() const { return m_folders; }
  CameraHandOver& Camera() { return m_cameraHandOver; }
  ZyCameras& Cameras() { return m_cameras; }
  // Six colours for script editors; stored only.
  std::array<int, 18>& ScriptIdeColors() { return m_scriptIdeColors; }
  Clock& EngineClock() { return m_clock; }
  InputLayer& Input() { return *m_input; }
  void SetInputLayer(std::unique_ptr<InputLayer> input) { m_input = std::move(input); }
  bool QuitRequested() const { return m_commands && m_commands->QuitRequested(); }
  ZyPhysicsProcessor* PhysicsProcessor() { return m_physicsProcessor.get(); }
  ZyEntityWorld& Entities() { return m_entityWorld; }
  AssetSystem& Assets() { return *m_assets; }

  void SetSupportedResolutions(std::vector<SupportedResolution> list);
  std::vector<SupportedResolution> SupportedResolutions() const;
  void SetScreenMode(const DisplayMode& mode) { m_screen = mode; }
  const DisplayMode& ScreenMode() const { return m_screen; }
  const std::u16string& UserFolder() const { return m_folders.user; }
  // Where the pointer last moved over the window; picking reads it.
  void NotePointer(int x, int y) { m_pointer = PointerPosition{x, y}; }

 private:
  void CreateSubsystems(std::unique_ptr<RenderDevice> device, uint32_t depth);
  void CreateAssetSystem();
  void CreateInputSystem(bool has_surface);
  void CreateFontSystem();
  void CreateMenuSystem();
  void ConnectSound();
  SoundFileBytes ReadSoundFile(std::u16string_view path);
  std::optional<std::vector<uint8_t>> ReadMusicFromBin(std::u16string_view name);
  void CreateDownloadManager();
  PostText CommandPoster();
  EntityCommandContext EntityContext();
  ModifierEffects ModifierEffectsOf();
  void ConnectControlAnimations(ControlActionHooks& hooks);
  PhysicsCommandContext PhysicsContext();
  WorldPickContext PickContext();
  void HandDownFolders();
  void PostCapabilities();
  void CopyCameraToRenderer();
  void CopyWindToShaders();
  // Under the tick's hold of the world gate: what the frame needs of the
  // world is queued; drawing comes after, outside the gate.
  void QueueFrame();

  Clock& m_clock;
  FrameTiming m_timing;  // restarted on the clock when the subsystems are built
  EngineFolders m_folders;  // the one copy; the parts hold references
  CameraHandOver m_cameraHandOver;
  std::array<int, 18> m_scriptIdeColors{};
  DisplayMode m_screen;
  Matrix16 m_previewMatrix = kIdentity16;
  std::optional<PointerPosition> m_pointer;
  std::unique_ptr<InputLayer> m_input;
  // The lock over the entities and world objects: declared before all who
  // take it, so it outlives them.
  WorldGate m_worldGate;

  std::unique_ptr<UiTheme> m_uiTheme;
  std::unique_ptr<ZyStateManager> m_stateManager;
  std::unique_ptr<ZyTextureDB> m_textureDB;  // beside the state manager; goes before it
  std::unique_ptr<ZyFontSystem> m_fontSystem;  // over both; goes before them
  std::unique_ptr<ZyScene> m_scene;
  MenuSystem* m_menus = nullptr;  // owned by m_scene, which draws it
  ZyWorldData m_worldData;
  ZyEntityWorld m_entityWorld;
  // After the entities and the state manager: its bindings watch the one
  // and keep the controls target in the other.
  std::unique_ptr<InputSystem> m_inputSystem;
  std::unique_ptr<EntityPass> m_entityPass;  // the scene draws the entities through it
  std::unique_ptr<WorldPass> m_worldPass;    // and the world objects through this
  // The cameras: after the entities (they watch its removals), before the
  // physics processor (its thread runs their update until it is joined).
  ZyCameras m_cameras{m_entityWorld};
  CameraStep m_cameraStep{m_cameras, m_worldData, m_cameraHandOver};
  // The step's hooks outlive the thread that calls them.
  std::unique_ptr<CollisionStep> m_collisionStep;
  std::unique_ptr<EngineStepHooks> m_stepHooks;
  std::unique_ptr<ZyPhysicsProcessor> m_physicsProcessor;
  std::unique_ptr<ZyVisualDB> m_visualDB;
  std::unique_ptr<ZyCommandProcessor> m_commands;
  std::unique_ptr<ZyMusic> m_musicInterface;
  std::unique_ptr<ZySoundHost> m_soundHost;  // the sound system, once installed
  std::unique_ptr<ZyParticleSystemDB> m_particleSystemDB;
  std::unique_ptr<ZyDownloadManager> m_downloadManager;
  std::unique_ptr<AssetSystem> m_assets;  // file bin, load batch
  std::unique_ptr<ZyClientDB> m_clientDB;
  std::unique_ptr<ZyServerDB> m_serverDB;

  mutable std::mutex m_resolutionsLock;
  std::vector<SupportedResolution> m_supportedResolutions;
  bool m_initialized = false;
  bool m_shutDown = false;
};

}  // namespace zy
