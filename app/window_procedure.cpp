// Window events -> engine.
#include "app/window_procedure.hpp"

namespace zy {
namespace {
constexpr int kEscape = 27;
}

int TranslateKeyCode(int virtual_key) {
  // Example: left arrow 37 becomes 314, down arrow 40 becomes 317, and F5 (116) becomes 344.
  if (virtual_key >= 37 && virtual_key <= 40) return virtual_key - 37 + 314;  // arrows
  if (virtual_key >= 112 && virtual_key <= 123) return virtual_key - 112 + 340;  // F1 ... F12
  switch (virtual_key) {
    case 17: return 308;
    case 187: return 43;
    case 189: return 45;
    default: return virtual_key;
  }
}

void ClientWindowEvents::OnKeyDown(int virtual_key) {
  if (!m_engine) return;
  m_engine->Input().KeyDown(TranslateKeyCode(virtual_key));
  m_engine->Input().KeyPress(virtual_key);  // typed text reads the key itself
}

void ClientWindowEvents::OnKeyUp(int virtual_key) {
  // When escape quits, the Esc release is consumed here and never reaches the input layer as a key
  // up.
  if (m_escapeQuits && virtual_key == kEscape) {
    m_closeRequested = true;
    return;
  }
  if (m_engine) m_engine->Input().KeyUp(TranslateKeyCode(virtual_key));
}

void ClientWindowEvents::OnMouseMove(int x, int y) {
  if (!m_engine) return;
  // Without a surface, the size is reported as 0 × 0.
  const int w = m_surface ? m_surface->ClientWidth() : 0;
  const int h = m_surface ? m_surface->ClientHeight() : 0;
  m_engine->Input().MouseMove(x, y, w, h);
  m_engine->NotePointer(x, y);
}

void ClientWindowEvents::OnMouseButton(int button, bool down) {
  if (m_engine) m_engine->Input().MouseButton(button, down);
}

void ClientWindowEvents::OnMouseWheel(int delta) {
  if (m_engine) m_engine->Input().MouseWheel(delta);
}

void ClientWindowEvents::OnFocusGained() {
  // Relocks only once, after a loss that found the mouse locked; the commands go through the
  // script queue, not straight to the input layer.
  if (!m_engine || !m_relockOnFocus) return;
  m_engine->Commands().PostCommandText(u"LockMouse(true) ShowSysMouse(false)");
  m_relockOnFocus = false;
}

void ClientWindowEvents::OnFocusLost() {
  if (!m_engine) return;
  // A relock is remembered only when the mouse is locked and the system pointer is hidden; the
  // unlock is posted on every focus loss either way.
  if (m_engine->Input().MouseLocked() && !m_engine->Input().SecondLockSet()) m_relockOnFocus = true;
  m_engine->Commands().PostCommandText(u"LockMouse(false) ShowSysMouse(true)");
}

}  // namespace zy
