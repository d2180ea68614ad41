// ZyEngine owns every subsystem of the client, builds them at start-up,
// runs the tick and takes them down in order at shutdown.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "app/display_mode_choice.hpp"
#include "app/input_layer.hpp"
#include "platform/clock.hpp"
#include "platform/gl_surface.hpp"
#include "render/basic_frame.hpp"
#include "render/frame_timing.hpp"
#include "script/command_processor.hpp"

namespace zy {

struct EngineFolders {
  std::u16string images = u"Images\\";
  std::u16string sounds = u"Sounds\\";
  std::u16string assets = u"Assets\\";
  std::u16string user;  // per-user folder
  std::u16string downloadBase;
  std::u16string scripts;  // empty: scripts load from the current directory
};

class ZyEngine {
 public:
  explicit ZyEngine(Clock& clock);
  virtual ~ZyEngine();
  ZyEngine(const ZyEngine&) = delete;
  ZyEngine& operator=(const ZyEngine&) = delete;

  // Builds the subsystems on the surface (null: no drawing, as in tests).
  bool Initialize(GLSurface* surface, uint32_t depth, const EngineFolders& folders);
  // One engine tick: commands, input, hand-over to rendering, the frame.
  void Tick();
  // Runs the close script's first command, then takes everything down.
  void Shutdown();

  ZyCommandProcessor& Commands() { return *m_commands; }
  FrameTiming& Timing() { return m_timing; }
  Clock& EngineClock() { return m_clock; }
  InputLayer& Input() { return *m_input; }
  void SetInputLayer(std::unique_ptr<InputLayer> input) { m_input = std::move(input); }
  bool QuitRequested() const { return m_commands && m_commands->QuitRequested(); }

  void SetSupportedResolutions(std::vector<SupportedResolution> list);
  std::vector<SupportedResolution> SupportedResolutions() const;
  void SetScreenMode(const DisplayMode& mode) { m_screen = mode; }
  const DisplayMode& ScreenMode() const { return m_screen; }
  const std::u16string& UserFolder() const { return m_folders.user; }

 private:
  void RenderFrame(std::unique_lock<std::recursive_mutex>& world_lock);

  Clock& m_clock;
  FrameTiming m_timing;
  GLSurface* m_surface = nullptr;
  EngineFolders m_folders;
  DisplayMode m_screen;
  ClearColor m_sceneClearColor;
  std::unique_ptr<InputLayer> m_input;
  std::unique_ptr<ZyCommandProcessor> m_commands;
  // The world lock: shared by the physics step and the tick, from before
  // command processing until drawing starts.
  std::recursive_mutex m_worldLock;
  mutable std::mutex m_resolutionsLock;
  std::vector<SupportedResolution> m_supportedResolutions;
  bool m_shutDown = false;
};

}  // namespace zy
