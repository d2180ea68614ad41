// The application window with its OpenGL compatibility context, the host's
// display modes and the event pump. The only code that knows SDL's video
// side; the rest of the engine sees display modes, Win32 key codes and a
// surface to swap.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/display_mode.hpp"
#include "platform/gl_surface.hpp"
#include "platform/window_events.hpp"

struct SDL_Window;

namespace zy {

// Starts the host video system once; false when there is no display.
bool InitVideo();
void QuitVideo();

std::optional<DisplayMode> DesktopDisplayMode();
std::vector<DisplayMode> EnumerateDisplayModes();
// True when the display offers exactly this size (the depth is advisory).
bool FullscreenModeAvailable(const DisplayMode& mode);

class PlatformWindow : public GLSurface {
 public:
  PlatformWindow() = default;
  ~PlatformWindow() override;
  PlatformWindow(const PlatformWindow&) = delete;
  PlatformWindow& operator=(const PlatformWindow&) = delete;

  // Creates and shows the window. Fullscreen switches the display to the
  // mode; destroying the window restores the desktop mode.
  bool Create(const std::u16string& title, const DisplayMode& mode, bool fullscreen);
  // Creates the OpenGL context and makes it current.
  bool CreateGLContext();
  void Destroy();
  bool IsOpen() const { return m_window != nullptr; }

  // Drains the host's event queue into `events`.
  void PumpEvents(WindowEvents& events);
  void SwapBuffers() override;
  int ClientWidth() const override;
  int ClientHeight() const override;

 private:
  SDL_Window* m_window = nullptr;
  void* m_glContext = nullptr;
};

}  // namespace zy
