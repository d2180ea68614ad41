// Start-up: per-user folder, configuration, display mode, window, engine,
// the start-up script; then the loop (events, one tick, the frame limiter)
// until the window closes; then the engine shuts down.
#include "app/client_main.hpp"

#include "app/autostart_config.hpp"
#include "app/display_mode_choice.hpp"
#include "app/engine.hpp"
#include "app/frame_limiter.hpp"
#include "app/window_procedure.hpp"
#include "platform/log.hpp"
#include "platform/message_box.hpp"
#include "platform/paths.hpp"
#include "platform/window.hpp"
#include "render/gl/epoxy_gl_api.hpp"
#include "render/gl/render_device.hpp"
#include "render/gl/sdl_swap_interval.hpp"

namespace zy {
namespace {

constexpr char16_t kTitle[] = u"ZyWinClient";
constexpr char16_t kNoOpenGl[] = u"No OpenGL hardware found, please try updating your video card driver.";

std::u16string PrepareUserFolder() {
  std::u16string folder = UserFolderPath();
  if (folder.empty() || !CreateFolder(folder)) {
    LogLine(u"Cannot aquire app data directory path and establish a folder");
    return {};
  }
  return folder;
}

// Chooses the mode (when the width is 0) and records the supported list.
DisplayMode ChooseMode(const StartupSettings& settings, ZyEngine& engine) {
  const DisplayMode configured{settings.width, settings.height, settings.depth};
  const DisplayMode desktop = DesktopDisplayMode().value_or(DisplayMode{1024, 768, 32});
  ModeChoice choice = ChooseDisplayMode(configured, desktop, EnumerateDisplayModes());
  engine.SetSupportedResolutions(std::move(choice.resolutions));
  return choice.mode;
}

// False when the user declines to go on windowed.
bool ConfirmFullscreen(StartupSettings& settings, const DisplayMode& mode) {
  if (!settings.fullscreen || FullscreenModeAvailable(mode)) return true;
  const bool windowed = AskYesNo(
      u"Pell Studios Platform",
      u"The Requested Fullscreen Mode Is Not Supported By\nYour Video Card. Use Windowed Mode Instead?",
      MessageIcon::kWarning, true);
  if (!windowed) {
    ShowMessage(u"ERROR", u"Program Will Now Close.", MessageIcon::kError);
    return false;
  }
  settings.fullscreen = false;
  return true;
}

// The window's GL context, probed by the render device; null when there is
// none or it renders in software.
std::unique_ptr<RenderDevice> CreateRenderDevice(PlatformWindow& window) {
  if (!window.CreateGLContext()) return nullptr;
  auto device = std::make_unique<RenderDevice>(std::make_unique<EpoxyGlApi>(), SdlSetSwapInterval);
  if (!device->InitRenderSurface(window)) return nullptr;
  return device;
}

bool StartEngine(ZyEngine& engine, PlatformWindow& window, const StartupSettings& settings,
                 const std::u16string& user_folder) {
  std::unique_ptr<RenderDevice> device = CreateRenderDevice(window);
  if (!device) {
    LogLine(u"InitRenderSurface failed");
    ShowMessage(u"ERROR", kNoOpenGl, MessageIcon::kWarning);
    return false;
  }
  EngineFolders folders;
  folders.user = user_folder;
  if (!engine.Initialize(std::move(device), settings.depth, folders)) {
    LogLine(u"Cannot initialize openGL hardware");
    ShowMessage(u"ERROR", kNoOpenGl, MessageIcon::kWarning);
    return false;
  }
  engine.Tick();
  engine.Commands().RunFirstCommand(u"RunStartupScript(" + settings.startupScript + u")");
  return true;
}

void RunLoop(ZyEngine& engine, PlatformWindow& window, ClientWindowEvents& events) {
  Clock& clock = engine.EngineClock();
  while (true) {
    window.PumpEvents(events);
    if (events.CloseRequested()) return;
    engine.Timing().SetFrameStartMs(clock.NowMs());
    engine.Tick();
    RunFrameLimiter(clock, engine.Timing());
    if (engine.QuitRequested()) return;
  }
}

}  // namespace

int RunClient() {
  // The log is emptied before anything can be written to it.
  EmptyLog();
  const std::u16string user_folder = PrepareUserFolder();
  StartupSettings settings = LoadStartupSettings(user_folder);
  ZyEngine engine(ProcessClock());

  if (!InitVideo()) {
    ShowMessage(u"ERROR", u"Window Creation Error.", MessageIcon::kWarning);
    return 0;
  }
  DisplayMode mode = ChooseMode(settings, engine);
  if (!ConfirmFullscreen(settings, mode)) {
    QuitVideo();
    return 0;
  }
  PlatformWindow window;
  if (!window.Create(kTitle, mode, settings.fullscreen)) {
    ShowMessage(u"ERROR", u"Window Creation Error.", MessageIcon::kWarning);
    QuitVideo();
    return 0;
  }
  engine.SetScreenMode(mode);
  ClientWindowEvents events(&engine, &window, settings.escapeQuits);
  if (StartEngine(engine, window, settings, user_folder)) RunLoop(engine, window, events);

  // Closing: the display mode comes back with the window, then the engine goes.
  window.Destroy();
  engine.Shutdown();
  QuitVideo();
  return 0;
}

}  // namespace zy
