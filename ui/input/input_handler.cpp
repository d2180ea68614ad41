// Key tables, pointer, wheel and typed text of the input handler.
#include "ui/input/input_handler.hpp"

#include "platform/clock.hpp"
#include "platform/pointer_control.hpp"
#include "ui/input/typed_character.hpp"

namespace zy {

// Each channel gets a zeroed table: keyboard codes below kMouseBase, mouse buttons from kMouseBase
// up.
InputHandler::InputHandler(Clock& clock, PointerControl* pointer, int width, int height)
    : m_clock(clock), m_pointer(pointer), m_width(width), m_height(height) {
  for (std::vector<uint8_t>& table : m_keys) table.assign(kKeyTableSize, 0);
}

int InputHandler::TranslateHandlerCode(int code) {
  if (code == 16) return kShiftCode;
  if (code == 20) return kCapsLockCode;
  return code;
}

// Only a press sets the latch, and only the first one since ClearLastInput; the write goes to the
// current channel alone.
void InputHandler::SetKey(int code, uint8_t state) {
  if (code < 0 || code >= kKeyTableSize) return;
  if (state && m_lastInputKey == -1) m_lastInputKey = code;
  m_keys[m_channel][size_t(code)] = state;
}

uint8_t InputHandler::KeyState(int code) const {
  if (code < 0 || code >= kKeyTableSize) return 0;
  return m_keys[m_channel][size_t(code)];
}

void InputHandler::KeyDown(int code) { SetKey(TranslateHandlerCode(code), 1); }

void InputHandler::KeyUp(int code) { SetKey(TranslateHandlerCode(code), 0); }

// Backspace (8) is counted rather than typed, and Caps Lock toggles instead of typing. Shift is
// read from the current channel's table, so its KeyDown must come before this call.
void InputHandler::TypeKey(int code) {
  if (m_gameInputOn) return;
  code = TranslateHandlerCode(code);
  if (code == 8) {
    ++m_backspaceCount;
    return;
  }
  if (code == kCapsLockCode) {
    m_capsLock = !m_capsLock;
    return;
  }
  const char16_t c = TypedCharacter(code, KeyState(kShiftCode) != 0, m_capsLock);
  if (c == 0) return;
  // A full buffer restarts: with 13 characters stored, the 14th press leaves just that character.
  if (m_typedText.size() >= kTypedTextLimit) m_typedText.clear();
  m_typedText += c;
}

void InputHandler::ButtonDown(int button) {
  // Button 0 becomes code 100000, the table's "Left MS"; negative buttons are dropped.
  if (button >= 0) SetKey(kMouseBase + button, 1);
}

void InputHandler::ButtonUp(int button) {
  if (button >= 0) SetKey(kMouseBase + button, 0);
}

// Within the margin of an edge, the pointer and its previous position jump
// back by the same amount, so the next delta holds only the real motion.
int InputHandler::EdgeCorrection(int& position, int& previous, int size) const {
  const int m = kLockMargin;
  int correction = 0;
  // With size 800 and margin 50, position 760 moves by 150 - 800 = -650 to 110, and position 40
  // moves by +650 to 690.
  if (position >= size - m) {
    correction = 3 * m - size;
  } else if (position <= m) {
    correction = size - 3 * m;
  }
  position += correction;
  previous += correction;
  return correction;
}

void InputHandler::PointerMoved(int x, int y, int width, int height) {
  m_width = width;
  m_height = height;
  const int c = m_channel;
  if (m_pointerLocked) {
    const int cx = EdgeCorrection(x, m_px[c], width);
    const int cy = EdgeCorrection(y, m_py[c], height);
    // The system pointer is warped only when an edge correction happened.
    if ((cx != 0 || cy != 0) && m_pointer) m_pointer->Warp(x, y);
  }
  if (!m_viewRotated) {
    m_x[c] = x;
    m_y[c] = y;
    // Centred coordinates count from the middle: width 800 and x 500 give 100.
    m_cx[c] = x - width / 2;
    m_cy[c] = y - height / 2;
  } else {
    // When the view is rotated, the axes swap, and centred y is the negated centred x offset.
    m_x[c] = y;
    m_y[c] = x;
    m_cx[c] = y - height / 2;
    m_cy[c] = -(x - width / 2);
  }
}

void InputHandler::Wheel(int delta) {
  m_wheel = delta;
  m_wheelMs = m_clock.NowMs();
}

int InputHandler::ReadWheel(bool consume) {
  // After 100 ms of rest this reads 0 even when unconsumed, though the stored value remains.
  if (m_clock.NowMs() - m_wheelMs > kWheelHoldMs) return 0;
  const int value = m_wheel;
  if (consume) m_wheel = 0;
  return value;
}

// Only delta mode 2 updates: the delta is the movement since the previous tick, then the previous
// position moves up.
void InputHandler::UpdateDeltas() {
  if (m_deltaMode != 2) return;
  const int c = m_channel;
  m_dx[c] = m_x[c] - m_px[c];
  m_dy[c] = m_y[c] - m_py[c];
  m_px[c] = m_x[c];
  m_py[c] = m_y[c];
}

void InputHandler::LockPointer(bool on) {
  // Only changes reach the platform pointer; without one, only the flag changes.
  if (on == m_pointerLocked) return;
  m_pointerLocked = on;
  if (m_pointer) m_pointer->Confine(on);
}

void InputHandler::ShowPointer(bool shown) {
  if (shown == m_pointerShown) return;
  m_pointerShown = shown;
  if (m_pointer) m_pointer->Show(shown);
}

void InputHandler::SetScreenSize(int width, int height) {
  m_width = width;
  m_height = height;
}

std::u16string InputHandler::TakeTypedText(std::u16string_view edit_target) {
  // With the same target the backspace count carries over; only a new target resets it.
  if (edit_target != m_editTarget) {
    m_typedText.clear();
    m_backspaceCount = 0;
    m_editTarget = std::u16string(edit_target);
  }
  std::u16string text;
  // The swap hands over the buffer and leaves it empty.
  text.swap(m_typedText);
  return text;
}

}  // namespace zy
