// How the client answers its window: keys and mouse go to the input layer,
// releasing Esc closes the window when escape quits, focus loss unlocks the
// mouse and focus gain locks it again when it was locked before.
#pragma once

#include "app/engine.hpp"
#include "platform/gl_surface.hpp"
#include "platform/window_events.hpp"

namespace zy {

// Control (17) -> 308, OEM plus (187) -> 43, OEM minus (189) -> 45, the
// arrows (37-40) -> 314-317 and F1-F12 (112-123) -> 340-351.
int TranslateKeyCode(int virtual_key);

class ClientWindowEvents : public WindowEvents {
 public:
  ClientWindowEvents(ZyEngine* engine, const GLSurface* surface, bool escape_quits)
      : m_engine(engine), m_surface(surface), m_escapeQuits(escape_quits) {}

  void OnKeyDown(int virtual_key) override;
  void OnKeyUp(int virtual_key) override;
  void OnMouseMove(int x, int y) override;
  void OnMouseButton(int button, bool down) override;
  void OnMouseWheel(int delta) override;
  void OnFocusGained() override;
  void OnFocusLost() override;
  void OnCloseRequested() override { m_closeRequested = true; }

  bool CloseRequested() const { return m_closeRequested; }

 private:
  ZyEngine* m_engine;
  const GLSurface* m_surface;
  bool m_escapeQuits;
  bool m_closeRequested = false;
  bool m_relockOnFocus = false;
};

}  // namespace zy
