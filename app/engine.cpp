// Engine initialisation (in the order the subsystems depend on each other),
// the tick, and the logged shutdown.
#include "app/engine.hpp"

#include "app/app_commands.hpp"
#include "app/engine_input_layer.hpp"
#include "app/utility_commands.hpp"
#include "assets/asset_commands.hpp"
#include "assets/download/download_commands.hpp"
#include "assets/file_io.hpp"
#include "audio/music_commands.hpp"
#include "net/binary_commands.hpp"
#include "net/client_commands.hpp"
#include "platform/log.hpp"
#include "platform/paths.hpp"
#include "platform/pointer_control.hpp"
#include "platform/text.hpp"
#include "render/frame/scene_commands.hpp"
#include "render/gl/camera_view_apply.hpp"
#include "render/gl/render_commands.hpp"
#include "render/mesh/mesh_setup.hpp"
#include "render/particles/particle_commands.hpp"
#include "render/shader/shader_commands.hpp"
#include "render/texture/texture_setup.hpp"
#include "scene/animation/entity_animation.hpp"
#include "scene/animation/entity_pose.hpp"
#include "scene/entity/entity_commands.hpp"
#include "scene/world/scene_pick.hpp"
#include "scene/world/world_commands.hpp"
#include "scene/world/world_folder_commands.hpp"
#include "server/server_commands.hpp"
#include "sim/collision/collision_commands.hpp"
#include "sim/camera/camera_commands.hpp"
#include "sim/physics_commands.hpp"
#include "ui/font/font_commands.hpp"
#include "ui/font/sdl_glyph_painter.hpp"
#include "ui/menu/menu_commands.hpp"
#include "ui/theme/theme_commands.hpp"

namespace zy {
namespace {

// The range sound modifiers load their sounds with, as the loader does.
constexpr float kModifierSoundRange = 1000.0f;

// Appends '/' to a non-empty folder that lacks a final separator. An empty folder stays empty, so
// no path is made out of nothing.
std::u16string WithSeparator(std::u16string folder) {
  if (!folder.empty() && !EndsWithSeparator(folder)) folder += u'/';
  return folder;
}

}  // namespace

// The clock is held by reference and must outlive the engine. A plain InputLayer is used for input
// until CreateInputSystem replaces it.
ZyEngine::ZyEngine(Clock& clock)
    : m_clock(clock), m_input(std::make_unique<InputLayer>()) {}

// Shutdown returns at once when the engine was never initialised or is already shut down, so
// destroying the engine after an explicit Shutdown does nothing more.
ZyEngine::~ZyEngine() { Shutdown(); }

bool ZyEngine::Initialize(std::unique_ptr<RenderDevice> device, uint32_t depth,
                          const EngineFolders& folders) {
  // Without a device a headless one is made. It still has to report hardware acceleration, or
  // Initialize fails before any subsystem exists.
  if (!device) device = RenderDevice::Headless();
  if (!device->HardwareAccelerated()) {
    LogLine(u"No OpenGL hardware found, cannot initialize");
    return false;
  }
  // Only the stored copy of the folders gets the trailing separator. The argument is still read
  // unchanged for downloadBase below.
  m_folders = folders;
  m_folders.user = WithSeparator(m_folders.user);
  // The folders can only be handed down after this call, because the command processor that
  // receives them is created inside it.
  CreateSubsystems(std::move(device), depth);
  HandDownFolders();
  // The viewport and depth clear act on the state manager created just above.
  m_stateManager->Projection().ViewportFull();
  m_stateManager->Gl().ClearDepth(1.0);
  // Capabilities are posted as command texts, so they take effect when the queue is processed on
  // the first tick.
  PostCapabilities();
  if (!folders.downloadBase.empty()) m_assets->EnableStreaming(folders.downloadBase);
  // The physics thread is made only when none exists. Shutdown closes it down but keeps the
  // object, so a later Initialize does not create a second one.
  if (!m_physicsProcessor) {
    // Paced on the host clock: the physics thread keeps real time.
    m_physicsProcessor =
        std::make_unique<ZyPhysicsProcessor>(m_entityWorld, m_worldData, m_worldGate,
                                             ProcessClock());
    // Collision and camera steps run as hooks inside each physics step. Collision results reach
    // scripts only as posted command texts.
    m_collisionStep = std::make_unique<CollisionStep>(m_entityWorld, m_worldData,
                                                      CommandPoster());
    m_stepHooks =
        std::make_unique<EngineStepHooks>(*m_collisionStep, m_cameraStep, ModifierEffectsOf());
    // The hooks are set before Start, so the first physics step already runs them.
    m_physicsProcessor->SetStepHooks(m_stepHooks.get());
    m_physicsProcessor->Start();
  }
  // These registrations follow the physics processor's creation. PhysicsContext hands the
  // processor pointer to the physics commands, and that pointer is null before this point.
  RegisterEntityCommands(*m_commands, EntityContext());
  RegisterWorldCommands(*m_commands, m_worldData, &m_worldGate);
  RegisterWorldPickCommands(*m_commands, PickContext());
  RegisterWorldFolderCommands(*m_commands, {&m_worldData, &m_folders, m_assets.get(), &m_worldGate});
  RegisterPhysicsCommands(*m_commands, PhysicsContext());
  RegisterCollisionCommands(*m_commands, {&m_entityWorld, &m_worldData, &m_worldGate});
  RegisterCameraCommands(*m_commands, {&m_cameras, &m_worldGate});
  LogLineNumber(u"Unicode character size:", static_cast<long long>(sizeof(char16_t)));
  // This is set last: Tick and Shutdown do nothing until it is true.
  m_initialized = true;
  return true;
}

void ZyEngine::CreateSubsystems(std::unique_ptr<RenderDevice> device, uint32_t depth) {
  // The surface pointer is read before the device is moved into the state manager, since `device`
  // is empty after the move.
  const GLSurface* surface = device->Surface();
  // The frame timing is rebased on the current engine time, so the game clocks count from the
  // creation of the subsystems.
  m_timing = FrameTiming(m_clock.NowMs());  // the clocks start with the subsystems
  m_stateManager = std::make_unique<ZyStateManager>(std::move(device));
  m_stateManager->colorDepth = depth;
  // A headless device may have no surface. In that case the screen size and m_screen keep their
  // earlier values, such as one set by SetScreenMode.
  if (surface) {
    m_stateManager->SetScreenSize(surface->ClientWidth(), surface->ClientHeight());
    m_screen = {uint32_t(surface->ClientWidth()), uint32_t(surface->ClientHeight()), depth};
  }
  m_previewMatrix = kIdentity16;
  m_stateManager->SetCameraTransform(m_previewMatrix);

  m_clientDB = std::make_unique<ZyClientDB>();
  m_serverDB = std::make_unique<ZyServerDB>();
  m_particleSystemDB = std::make_unique<ZyParticleSystemDB>();
  m_visualDB = std::make_unique<ZyVisualDB>();
  m_musicInterface = std::make_unique<ZyMusic>();
  m_musicInterface->soundFolder = m_folders.sounds;
  m_musicInterface->userFolder = m_folders.user;
  // The command processor shares the frame timing and the clock. Every registration below needs
  // it, so it must exist before them.
  m_commands = std::make_unique<ZyCommandProcessor>(m_timing, m_clock);
  m_uiTheme = std::make_unique<UiTheme>();
  RegisterThemeCommands(*m_commands, *m_uiTheme);
  // Assets come before sound, because ConnectSound registers loader kinds on m_assets and reads
  // its file bin.
  CreateAssetSystem();
  ConnectSound();
  RegisterRenderCommands(*m_commands, *m_stateManager, m_folders);
  // The texture DB needs the state manager's GL, cache and capabilities. The font system, meshes,
  // particles and scene below all take it.
  m_textureDB = std::make_unique<ZyTextureDB>(m_stateManager->Gl(), m_stateManager->Cache(),
                                              m_stateManager->Device().Caps());
  ConnectTextureDB(*m_textureDB, *m_assets, *m_commands, m_stateManager->Cache());
  CreateFontSystem();
  ConnectMeshes({*m_commands, *m_assets, *m_stateManager, *m_textureDB, *m_visualDB, m_worldData,
                 m_clock, &m_worldGate, m_particleSystemDB.get()});
  m_scene = std::make_unique<ZyScene>(*m_stateManager, *m_textureDB);
  // The entity pass reads the frame start time through a lambda at draw time, so it always sees
  // the current frame rather than the value at construction.
  m_entityPass = std::make_unique<EntityPass>(
      m_entityWorld, [this] { return m_timing.FrameStartMs(); });
  m_entityPass->SetModifierEffects(ModifierEffectsOf());
  m_entityPass->SetParticles(m_particleSystemDB.get());
  RegisterParticleCommands(*m_commands, {std::make_shared<const EntityCommandContext>(EntityContext()),
                                         m_particleSystemDB.get(), m_textureDB.get()});
  // The scene draws entities and world through these passes and the shared world gate.
  m_scene->SetEntitySource(m_entityPass.get());
  m_worldPass = std::make_unique<WorldPass>(m_worldData, &m_worldGate);
  m_scene->SetWorldSource(m_worldPass.get());
  m_scene->SetWorldGate(&m_worldGate);
  RegisterSceneCommands(*m_commands, *m_scene, *m_visualDB);
  m_stateManager->Shaders().SetClock(m_clock);
  RegisterShaderCommands(*m_commands,
                         {&m_stateManager->Shaders(), m_visualDB.get(), &m_worldData, &m_worldGate});
  // Menus need the scene (which owns them), the theme, the textures and the font system's refresh
  // hook, all of which are made above.
  CreateMenuSystem();
  RegisterAppCommands(*this);
  RegisterUtilityCommands(*this);
  RegisterClientCommands(*m_commands, *m_clientDB, m_clock);
  RegisterServerCommands(*m_commands, *m_serverDB, m_clock);
  RegisterBinaryCommands(*m_commands);
  // Input comes last. A pointer control exists only when the device has a real surface.
  CreateInputSystem(surface != nullptr);
}

// After the render commands: its ViewSwap turns the pointer with the view.
void ZyEngine::CreateInputSystem(bool has_surface) {
  std::unique_ptr<PointerControl> pointer;
  if (has_surface) pointer = std::make_unique<SdlPointerControl>();
  m_inputSystem = std::make_unique<InputSystem>(m_clock, std::move(pointer), m_entityWorld,
                                                *m_stateManager);
  // Input scripts go into the command queue and run on a later ProcessPendingCommands, not at
  // once.
  m_inputSystem->Hooks().postScript = [this](std::u16string_view text) {
    m_commands->PostCommandText(text);
  };
  ConnectControlAnimations(m_inputSystem->Hooks());
  InputCommandContext context;
  context.gate = &m_worldGate;
  // Lookups go through m_menus at call time. Before menus exist, or after Shutdown clears the
  // pointer, they return an empty ControlListLookup.
  context.findList = [this](std::u16string_view id) {
    ControlListLookup found;
    MenuVisual* visual = m_menus ? m_menus->Find(id) : nullptr;
    if (visual) found = {true, visual->Kind(), visual->AsList()};
    return found;
  };
  // Returns false when no menu visual has the id, so the command can report an unknown control.
  context.bindChannel = [this](std::u16string_view id, int channel) {
    MenuVisual* visual = m_menus ? m_menus->Find(id) : nullptr;
    if (visual) visual->inputChannel = channel;
    return visual != nullptr;
  };
  m_inputSystem->RegisterCommands(*m_commands, std::move(context));
  // Replaces the plain input layer set by the constructor; Tick updates input through this layer.
  m_input = std::make_unique<EngineInputLayer>(*m_inputSystem);
}

// Fonts render with SDL2_ttf; imports read the file bin first and join
// their file names to the asset path.
void ZyEngine::CreateFontSystem() {
  m_fontSystem = std::make_unique<ZyFontSystem>(m_stateManager->Fonts(), *m_textureDB,
                                                m_stateManager->Device().Caps(),
                                                OpenSdlGlyphPainter);
  // The getter asks the asset system on every call, so a file bin that becomes available later is
  // still found.
  m_fontSystem->SetFileBinGetter([this]() -> const ZyFileBin* { return m_assets->FileBin(); });
  RegisterFontCommands(*m_commands, *m_fontSystem, [this] { return m_assets->AssetPath(); });
}

// The scene owns and draws the menus; the menus post their scripts to the
// command queue and rebuild their texts when a font is made or imported.
void ZyEngine::CreateMenuSystem() {
  MenuHost host;
  host.state = m_stateManager.get();
  host.textures = m_textureDB.get();
  host.meshes = &m_scene->Meshes();
  host.theme = m_uiTheme.get();
  host.now = [this] { return m_clock.NowMs(); };
  host.post = [this](std::u16string_view text) { m_commands->PostCommandText(text); };
  // The predicate always returns false, so nothing is removed. The call only walks the pending
  // commands to see whether an identical text is already queued.
  host.isQueued = [this](std::u16string_view text) {
    bool found = false;
    m_commands->Pending().RemoveIf([&](const PendingCommand& command) {
      found = found || command.text == text;
      return false;
    });
    return found;
  };
  auto menus = std::make_unique<MenuSystem>(std::move(host));
  // A raw pointer is kept while the scene owns the MenuSystem. Shutdown nulls it before resetting
  // the scene, and the lambdas check it before use.
  m_menus = menus.get();
  m_scene->SetMenuSystem(std::move(menus));
  m_fontSystem->SetRefreshHook([this] {
    if (m_menus) m_menus->RefreshFonts();
  });
  MenuCommandContext context;
  context.menus = m_menus;
  // Each call copies the resolution list under its lock. The screen row uses the current m_screen
  // with empty text.
  context.resolutions = [this] {
    ResolutionListing listing;
    for (const SupportedResolution& mode : SupportedResolutions()) {
      listing.rows.push_back({mode.text, mode.width, mode.height, mode.depth});
    }
    listing.screen = {u"", m_screen.width, m_screen.height, m_screen.depth};
    return listing;
  };
  RegisterMenuCommands(*m_commands, context);
}

// Scripts are read like any engine data: from the file bin when it holds
// them, else from the loose file.
void ZyEngine::CreateAssetSystem() {
  m_assets = std::make_unique<AssetSystem>(m_folders.assets);
  if (m_folders.useFileBins) m_assets->EnableFileBin();
  RegisterAssetCommands(*m_commands, *m_assets);
  CreateDownloadManager();
  // The reader checks m_assets at call time, so scripts read after the asset system is gone get
  // nullopt.
  m_commands->SetScriptFileReader(
      [this](std::u16string_view path) -> std::optional<std::vector<std::u16string>> {
        if (!m_assets) return std::nullopt;
        return m_assets->ReadScriptLines(path);
      });
}

// Sounds are read like any engine data (file bin first); the loader's
// "wav" and "ogg" kinds load them on its worker once the system exists.
void ZyEngine::ConnectSound() {
  SoundHostSettings settings;
  settings.soundsFolder = &m_folders.sounds;
  // The bin counts as active only while the asset system exists and holds a file bin.
  settings.fileBinActive = [this] { return m_assets && m_assets->FileBin(); };
  settings.reader = [this](std::u16string_view path) { return ReadSoundFile(path); };
  settings.clock = &m_clock;
  m_soundHost = std::make_unique<ZySoundHost>(std::move(settings));
  RegisterSoundCommands(*m_commands, *m_soundHost);
  m_musicInterface->readFromBin = [this](std::u16string_view name) {
    return ReadMusicFromBin(name);
  };
  RegisterMusicCommands(*m_commands, *m_musicInterface, *m_soundHost);
  AssetKindHandler sound;
  // The sound kinds create no asset object. They load the sound into the sound system, or do
  // nothing when it is not installed yet.
  sound.load = [this](const AssetLoadContext& context) -> std::unique_ptr<AssetObject> {
    ZySoundSystem* system = m_soundHost->System();
    if (!system) return nullptr;
    system->Load(context.name, 1000.0f);
    return nullptr;
  };
  // Both extensions share the same handler.
  m_assets->Kinds().Register(u"wav", sound);
  m_assets->Kinds().Register(u"ogg", sound);
}

// fromBin records whether a bin existed, even if opening the file fails. bytes stays nullopt on a
// failed open, so a failed read differs from an empty file.
SoundFileBytes ZyEngine::ReadSoundFile(std::u16string_view path) {
  SoundFileBytes read;
  const ZyFileBin* bin = m_assets ? m_assets->FileBin() : nullptr;
  read.fromBin = bin != nullptr;
  ZyFileIO file;
  if (!file.Open(bin, true, path, ZyFileIO::kRead)) return read;
  const std::span<const uint8_t> bytes = file.ReadWhole();
  read.bytes.emplace(bytes.begin(), bytes.end());
  return read;
}

// Null without a file bin; empty bytes when the bin lacks the file.
std::optional<std::vector<uint8_t>> ZyEngine::ReadMusicFromBin(std::u16string_view name) {
  const ZyFileBin* bin = m_assets ? m_assets->FileBin() : nullptr;
  if (!bin) return std::nullopt;
  std::optional<ByteBuffer> bytes = bin->Read(name);
  // A bin without the file gives an empty vector, unlike the nullopt returned when there is no bin
  // at all.
  if (!bytes) return std::vector<uint8_t>();
  return std::vector<uint8_t>(bytes->begin(), bytes->end());
}

// Downloads queue their scripts from their workers, publish into the file
// bin and answer the awaited bin's progress query.
void ZyEngine::CreateDownloadManager() {
  DownloadHost host;
  // Download scripts carry their payload bytes along with the posted text.
  host.post = [this](std::u16string_view text, std::span<const uint8_t> payload) {
    m_commands->PostCommandText(text, {.payload = payload});
  };
  host.fileBin = [this] { return m_assets ? m_assets->FileBin() : nullptr; };
  host.clock = &m_clock;
  m_downloadManager = std::make_unique<ZyDownloadManager>(std::move(host), m_assets.get());
  // The asset system asks the download manager for progress on an awaited file by name.
  m_assets->SetDownloadProgressQuery(
      [this](std::u16string_view name) { return m_downloadManager->BytesReceivedOrStart(name); });
  RegisterDownloadCommands(*m_commands, *m_downloadManager, *m_assets);
}

// Modifier scripts are queued like any posted text; their sounds play as 3D
// sounds at the node once the sound system is installed.
ModifierEffects ZyEngine::ModifierEffectsOf() {
  ModifierEffects effects;
  effects.postScript = [this](std::u16string_view text) { m_commands->PostCommandText(text); };
  effects.playSound = [this](std::u16string_view sound, Point3 at, bool loop) {
    ZySoundSystem* system = m_soundHost ? m_soundHost->System() : nullptr;
    // Returns false when no sound system is installed or when Play fails.
    return system && system->Play(sound, loop, at);
  };
  return effects;
}

// PlayAnimation plays on the named bound visual (the first one when the
// name is empty) with the event's fade; OvrdAnimManager overrides the
// visual's manager.
void ZyEngine::ConnectControlAnimations(ControlActionHooks& hooks) {
  // texts[1] names the visual, texts[3] the animation, and texts[5] becomes the animation played
  // next.
  hooks.playAnimation = [](ZyEntity& entity, const ControlEvent& event) {
    ZyBoundVisual* bound =
        event.texts[1].empty() ? (entity.Visuals().empty() ? nullptr : &entity.Visuals().front())
                               : entity.FindVisual(event.texts[1]);
    if (!bound || !bound->instance) return false;
    PlayOptions options;
    options.next = event.texts[5];
    return PlayOnVisual(*bound->instance, event.texts[3], options);
  };
  // texts[1] names the manager, texts[2] the animation, texts[3] the duration in ms and texts[4]
  // the weight. A missing manager or animation component is silently ignored.
  hooks.overrideAnimManager = [](ZyEntity& entity, const ControlEvent& event) {
    ZyAnimationManager* manager =
        entity.Animation() ? entity.Animation()->FindManager(event.texts[1]) : nullptr;
    if (!manager) return;
    AnimationOverride value;
    value.animation = event.texts[2];
    value.durationMs = ToUnsigned(event.texts[3]);
    value.weight = static_cast<float>(ToFloat(event.texts[4]));
    manager->SetOverride(std::move(value));
  };
}

// Entities are stamped on the engine clock and self-delete on the frame
// clock; DoProjectile launches from the camera; the handlers share the
// physics thread's world lock.
EntityCommandContext ZyEngine::EntityContext() {
  EntityCommandContext context;
  context.entities = &m_entityWorld;
  context.visuals = m_visualDB.get();
  // Two time bases: frameTimeMs is the start of the current frame, while nowMs reads the clock at
  // the moment of the call.
  context.frameTimeMs = [this] { return m_timing.FrameStartMs(); };
  context.nowMs = [this] { return m_clock.NowMs(); };
  context.camera = [this] { return m_stateManager->CameraTransform(); };
  context.gate = &m_worldGate;
  context.loadSound = [this](std::u16string_view sound) {
    ZySoundSystem* system = m_soundHost ? m_soundHost->System() : nullptr;
    return system && system->Load(sound, kModifierSoundRange);
  };
  // A hit reports the picked name and its kind; a pick that finds nothing becomes nullopt.
  context.rayCast = [this](const Point3& from, const Point3& to, uint32_t filter_uid,
                           uint32_t self_uid, float entity_reach) -> std::optional<ProjectileHit> {
    PickOptions options;
    options.entityReach = entity_reach;
    options.skipUid = filter_uid;
    options.selfUid = self_uid;
    const ScenePick pick = PickAlongSegment(m_worldData, &m_entityWorld, from, to, options);
    if (pick.kind == ScenePick::kNothing) return std::nullopt;
    return ProjectileHit{pick.name, pick.kind};
  };
  return context;
}

// Picks read the pointer the window last reported.
WorldPickContext ZyEngine::PickContext() {
  WorldPickContext context;
  context.state = m_stateManager.get();
  context.world = &m_worldData;
  context.entities = &m_entityWorld;
  context.gate = &m_worldGate;
  // The pointer is copied at call time, so a pick sees the latest position the window reported.
  context.pointer = [this] { return m_pointer; };
  context.cameraEntityUid = [this] { return m_cameras.BoundUid(); };
  return context;
}

PhysicsCommandContext ZyEngine::PhysicsContext() {
  PhysicsCommandContext context;
  context.processor = m_physicsProcessor.get();
  // Lets physics commands change the main thread's time scale, the same value SetWorldTimeRatio
  // sets.
  context.setMainTimeScale = [this](float ratio) { m_timing.SetTimeScale(ratio); };
  context.camera = [this] { return m_stateManager->CameraTransform(); };
  return context;
}

PostText ZyEngine::CommandPoster() {
  return [this](std::u16string_view text) { m_commands->PostCommandText(text); };
}

void ZyEngine::HandDownFolders() {
  m_commands->SetFolders(m_folders);
  // The dynamic values' file folder is the user folder, already given its trailing separator in
  // Initialize.
  m_commands->DynValues().SetFileFolder(m_folders.user);
}

// The capability values reach scripts on the first tick, before the
// start-up script. The vendor text is set directly: it may hold commas
// ("VMware, Inc.") that would split a command's arguments.
void ZyEngine::PostCapabilities() {
  const RenderDevice& device = m_stateManager->Device();
  const RenderCaps& caps = device.Caps();
  // The flag text includes the closing parenthesis, so a true flag completes
  // "AddDynInt(CAP_ShaderInterfaceAvail,1)".
  auto flag = [](bool on) { return on ? u"1)" : u"0)"; };
  ZyCommandProcessor& c = *m_commands;
  c.PostCommandText(std::u16string(u"AddDynInt(CAP_renderTargetSupport,") +
                    flag(caps.framebufferObjects));
  c.PostCommandText(std::u16string(u"AddDynInt(CAP_ShaderInterfaceAvail,") + flag(caps.shaders));
  c.PostCommandText(std::u16string(u"AddDynInt(CAP_multiSampleSupport,") +
                    flag(caps.multisampleRenderBuffers));
  c.PostCommandText(u"AddDynString(Hardware,Unknown)");
  // The same maximum texture size is posted under two names.
  const std::u16string size = FormatInt(caps.maxTextureSize);
  c.PostCommandText(u"AddDynString(CAP_TEXTURESIZE," + size + u")");
  c.PostCommandText(u"AddDynString(CAP_MaxTextureSize," + size + u")");
  c.DynValues().AddString(u"CAP_Vendor", device.Vendor());
  c.PostCommandText(
      u"UICreateText(UI_PROGRESSGLOBAL,NOPARENT,Initializing,0,0,350,0.0,1.0,1.0,1.0) "
      u"UISetPosition(UI_PROGRESSGLOBAL,BOTTOMRIGHT,0)");
}

void ZyEngine::Tick() {
  // Tick does nothing before a successful Initialize or after Shutdown.
  if (!m_initialized || m_shutDown) return;
  // A visual or particle preview switches the state manager to its preview clear colour.
  const bool previewing = m_visualDB->PreviewUid() > 0 || m_particleSystemDB->HasPreview();
  m_stateManager->ApplyClearColor(previewing);
  FrameTiming& timing = m_timing;
  m_assets->CheckAwaitedBin(CommandPoster(), timing.GameClockMs(), m_clock.NowMs());

  {
    // While the gate is held in the tick phase, the clocks, commands, input, sound and frame
    // queueing run. The hold is released at the end of the block, before drawing.
    const WorldGate::Hold tick = m_worldGate.Enter(WorldGate::Phase::kTick);
    // The clocks advance before the commands run, so the commands see this frame's time.
    timing.AdvanceClocks(m_clock.NowMs());
    // At most kTickCommandLimit pending commands run per tick; the rest wait for later ticks.
    m_commands->ProcessPendingCommands(ZyCommandProcessor::kTickCommandLimit);
    m_input->Update();
    m_stateManager->BeginFrame();
    timing.CountFrame();
    // The controlled entity's animations join here with the input handler.
    CopyCameraToRenderer();
    CopyWindToShaders();
    m_soundHost->Update(m_stateManager->CameraTransform(), m_clock.NowMs());
    QueueFrame();
  }
  // The physics thread may step while the frame is drawn.
  m_scene->DrawFrame();
}

void ZyEngine::CopyCameraToRenderer() {
  // Take hands over the camera view published for this frame and applies it to the renderer.
  ApplyCameraView(*m_stateManager, m_cameraHandOver.Take());
}

// The wind the shader hooks send: the physics wind as a vector in miles per
// hour, then its two parameters and its base speed.
void ZyEngine::CopyWindToShaders() {
  // Without a physics processor the shaders keep their previous wind.
  if (!m_physicsProcessor) return;
  const ZyEnvironment& e = m_physicsProcessor->Environment();
  ShaderWind& wind = m_stateManager->Shaders().wind;
  // The direction is scaled by the speed: a direction of (1,0,0) at 10 mph gives (10,0,0).
  wind.vector = {e.windDirection.x * e.windMph, e.windDirection.y * e.windMph,
                 e.windDirection.z * e.windMph};
  wind.parameters = {e.windParameter, e.windParameter2, e.windBaseMph};
}

void ZyEngine::QueueFrame() {
  m_assets->StepLoadBatch(CommandPoster());
  m_scene->QueueFrame();
}

void ZyEngine::SetSupportedResolutions(std::vector<SupportedResolution> list) {
  // The mutex guards the list between SetSupportedResolutions and the copies handed to the menu
  // commands.
  std::lock_guard<std::mutex> lock(m_resolutionsLock);
  m_supportedResolutions = std::move(list);
}

std::vector<SupportedResolution> ZyEngine::SupportedResolutions() const {
  std::lock_guard<std::mutex> lock(m_resolutionsLock);
  return m_supportedResolutions;
}

void ZyEngine::Shutdown() {
  // Running Shutdown twice, or before Initialize, does nothing.
  if (!m_initialized || m_shutDown) return;
  m_shutDown = true;
  LogLine(u"Processing close scripts");
  // The close script runs at once, while every subsystem still exists.
  if (!m_commands->CloseScript().empty()) m_commands->RunFirstCommand(m_commands->CloseScript());
  LogLine(u"deleting async loader is in process before other objects");
  // The loader and the download workers stop first, before the file bin and the objects they
  // publish into are destroyed.
  m_assets->CancelLoadBatch();
  m_downloadManager->Shutdown();  // the workers publish into the file bin
  LogLine(u"deleting supported resolutions");
  SetSupportedResolutions({});
  LogLine(u"deleting m_musicInterface");
  m_musicInterface.reset();
  m_soundHost->Shutdown();
  LogLine(u"client DB deletion");
  m_clientDB.reset();
  LogLine(u"server DB deletion");
  m_serverDB.reset();
  LogLine(u"m_physicsProcessor->CloseDown()");
  // The physics thread is closed down before the entity and world data it steps on are cleared.
  if (m_physicsProcessor) m_physicsProcessor->CloseDown();
  m_entityWorld.ClearObjects();
  LogLine(u"m_worldData.ClearAllObjects()");
  m_worldData.ClearAllObjects();
  LogLine(u"deleting m_scene");
  // The font refresh hook and m_menus are cleared before the scene destroys the MenuSystem, so
  // nothing reaches the menus afterwards.
  m_fontSystem->SetRefreshHook(nullptr);
  m_menus = nullptr;
  m_scene.reset();
  LogLine(u"deleting m_visualDB");
  m_visualDB.reset();
  LogLine(u"deleting m_uiTheme");
  m_uiTheme.reset();
  LogLine(u"deleting m_particleSystemDB");
  m_particleSystemDB.reset();
  LogLine(u"deleting m_stateManager");
  // A plain InputLayer replaces EngineInputLayer before the input system that layer refers to is
  // destroyed.
  m_input = std::make_unique<InputLayer>();
  m_inputSystem.reset();
  m_fontSystem.reset();
  // The texture DB is disconnected from the asset system before it is reset.
  DisconnectTextureDB(*m_assets);
  m_textureDB.reset();
  m_stateManager.reset();
  m_assets.reset();  // the file-bin store went with the state manager
  LogLine(u"deleting m_downloadManager");
  m_downloadManager.reset();
  LogLine(u"deleting m_commands");
  // The commands go last, because many of the lambdas above post to m_commands until their owners
  // are gone.
  m_commands.reset();
  LogLine(u"delete complete");
}

}  // namespace zy
