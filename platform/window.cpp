// SDL2 window, OpenGL compatibility context, display modes and events.
#include "platform/window.hpp"

#include <SDL2/SDL.h>

#include "platform/keymap.hpp"
#include "platform/log.hpp"
#include "platform/text.hpp"

namespace zy {
namespace {

uint32_t BitsPerPixel(Uint32 format) {
  // Win32 reports 8-bit colour channels in 4-byte pixels as 32 bits.
  if (SDL_BYTESPERPIXEL(format) == 4) return 32;
  return SDL_BITSPERPIXEL(format);
}

DisplayMode FromSdl(const SDL_DisplayMode& m) {
  return {static_cast<uint32_t>(m.w), static_cast<uint32_t>(m.h), BitsPerPixel(m.format)};
}

// Shared state: display queries return nothing until InitVideo succeeds, and QuitVideo clears it
// so video can be started again.
bool g_videoStarted = false;

}  // namespace

bool InitVideo() {
  if (g_videoStarted) return true;
  // Thanks to the flag, repeated InitVideo calls reach SDL only once, so a single QuitVideo shuts
  // video down.
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    LogLinePair(u"Video initialisation failed", Utf8ToUtf16(SDL_GetError()));
    return false;
  }
  g_videoStarted = true;
  return true;
}

void QuitVideo() {
  if (!g_videoStarted) return;
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  g_videoStarted = false;
}

std::optional<DisplayMode> DesktopDisplayMode() {
  SDL_DisplayMode mode;
  // Only display 0 is queried, here and in the other display functions.
  if (!g_videoStarted || SDL_GetDesktopDisplayMode(0, &mode) != 0) return std::nullopt;
  return FromSdl(mode);
}

std::vector<DisplayMode> EnumerateDisplayModes() {
  std::vector<DisplayMode> modes;
  if (!g_videoStarted) return modes;
  // A negative count, which SDL returns on error, makes the loop run zero times.
  const int count = SDL_GetNumDisplayModes(0);
  for (int i = 0; i < count; ++i) {
    SDL_DisplayMode mode;
    if (SDL_GetDisplayMode(0, i, &mode) == 0) modes.push_back(FromSdl(mode));
  }
  return modes;
}

// Only width and height are compared; bits per pixel are ignored. Before InitVideo the list is
// empty and the answer is false.
bool FullscreenModeAvailable(const DisplayMode& wanted) {
  for (const DisplayMode& mode : EnumerateDisplayModes()) {
    if (mode.width == wanted.width && mode.height == wanted.height) return true;
  }
  return false;
}

PlatformWindow::~PlatformWindow() { Destroy(); }

bool PlatformWindow::Create(const std::u16string& title, const DisplayMode& mode, bool fullscreen) {
  // These attributes must be set before the window is created, since SDL uses them to pick the
  // window's pixel format.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN;
  if (fullscreen) flags |= SDL_WINDOW_FULLSCREEN;
  // The window is placed at screen position (0, 0), not centred.
  m_window = SDL_CreateWindow(Utf16ToUtf8(title).c_str(), 0, 0, static_cast<int>(mode.width),
                              static_cast<int>(mode.height), flags);
  if (!m_window) return false;
  if (fullscreen) {
    SDL_DisplayMode wanted{};
    wanted.w = static_cast<int>(mode.width);
    wanted.h = static_cast<int>(mode.height);
    SDL_DisplayMode closest;
    // In fullscreen, the closest mode the display offers is applied; if SDL finds none, the window
    // keeps the mode it was created with.
    if (SDL_GetClosestDisplayMode(0, &wanted, &closest)) SDL_SetWindowDisplayMode(m_window, &closest);
  }
  return true;
}

bool PlatformWindow::CreateGLContext() {
  if (!m_window) return false;
  // SDL_GL_CreateContext also makes the context current on this thread, which is how
  // SdlPointerControl finds the window.
  m_glContext = SDL_GL_CreateContext(m_window);
  if (!m_glContext) {
    LogLinePair(u"OpenGL context creation failed", Utf8ToUtf16(SDL_GetError()));
    return false;
  }
  SDL_GL_SetSwapInterval(0);  // the frame limiter paces frames
  return true;
}

void PlatformWindow::Destroy() {
  // The context is deleted before the window it belongs to; both pointers are cleared so Destroy
  // can run again, as the destructor does.
  if (m_glContext) {
    SDL_GL_DeleteContext(static_cast<SDL_GLContext>(m_glContext));
    m_glContext = nullptr;
  }
  if (m_window) {
    SDL_DestroyWindow(m_window);
    m_window = nullptr;
  }
}

void PlatformWindow::SwapBuffers() {
  if (m_window) SDL_GL_SwapWindow(m_window);
}

// Without a window, both sizes read as 0.
int PlatformWindow::ClientWidth() const {
  int w = 0;
  if (m_window) SDL_GetWindowSize(m_window, &w, nullptr);
  return w;
}

int PlatformWindow::ClientHeight() const {
  int h = 0;
  if (m_window) SDL_GetWindowSize(m_window, nullptr, &h);
  return h;
}

namespace {

// Left, right and middle map to 0, 1 and 2; other buttons give -1 and are dropped.
int MouseButtonIndex(Uint8 button) {
  switch (button) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    default: return -1;
  }
}

void Deliver(const SDL_Event& e, WindowEvents& events) {
  switch (e.type) {
    case SDL_QUIT:
      events.OnCloseRequested();
      break;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) events.OnFocusGained();
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) events.OnFocusLost();
      // A quit event and a window close both become OnCloseRequested, so one close may be reported
      // more than once.
      if (e.window.event == SDL_WINDOWEVENT_CLOSE) events.OnCloseRequested();
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      // Keys with no virtual-key mapping (0) are ignored both when pressed and when released.
      const int vk = SdlKeyToVirtualKey(e.key.keysym.sym);
      if (vk == 0) break;
      if (e.type == SDL_KEYDOWN) {
        events.OnKeyDown(vk);  // auto-repeat arrives as further key downs
      } else {
        events.OnKeyUp(vk);
      }
      break;
    }
    case SDL_MOUSEMOTION:
      events.OnMouseMove(e.motion.x, e.motion.y);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (const int b = MouseButtonIndex(e.button.button); b >= 0) {
        events.OnMouseButton(b, e.type == SDL_MOUSEBUTTONDOWN);
      }
      break;
    case SDL_MOUSEWHEEL: {
      // A flipped wheel reports inverted y, so the sign is restored; steps are scaled by 120, e.g.
      // one notch up gives OnMouseWheel(120).
      const int steps = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
      if (steps != 0) events.OnMouseWheel(steps * 120);
      break;
    }
    default:
      break;
  }
}

}  // namespace

// Every pending event is delivered in arrival order on the calling thread before this returns.
void PlatformWindow::PumpEvents(WindowEvents& events) {
  SDL_Event e;
  while (SDL_PollEvent(&e)) Deliver(e, events);
}

}  // namespace zy
