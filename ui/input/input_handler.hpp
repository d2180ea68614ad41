// InputHandler: the keyboard and mouse as polled state. The window writes
// it (keys, buttons, pointer, wheel); the tick and the menus read it: one
// byte per key code and input channel (1 while down), pointer positions and
// per-tick deltas, the wheel, the first key pressed since the latch was
// cleared and the typed text that edit boxes take while game input is off.
// It also confines, warps and hides the system pointer. Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zy {

class Clock;
class PointerControl;

struct InputVector {
  float x = 0.0f, y = 0.0f, z = 0.0f;
};

class InputHandler {
 public:
  static constexpr int kChannels = 3;
  static constexpr int kKeyTableSize = 100064;
  static constexpr int kMouseBase = 100000;
  static constexpr int kShiftCode = 306;
  static constexpr int kCapsLockCode = 311;
  static constexpr int kLockMargin = 50;
  static constexpr uint32_t kWheelHoldMs = 100;
  static constexpr size_t kTypedTextLimit = 13;

  // `pointer` may be null (no system pointer to drive); not owned.
  InputHandler(Clock& clock, PointerControl* pointer, int width, int height);
  virtual ~InputHandler() = default;
  InputHandler(const InputHandler&) = delete;
  InputHandler& operator=(const InputHandler&) = delete;

  // Shift (16) reads as 306 and Caps Lock (20) as 311; codes outside the
  // tables are ignored.
  void KeyDown(int code);
  void KeyUp(int code);
  // The typed-text step of a key press (only while game input is off),
  // from the code the window reports before its own translations.
  void TypeKey(int code);
  void ButtonDown(int button);
  void ButtonUp(int button);
  uint8_t ButtonState(int button) const { return KeyState(kMouseBase + button); }
  // The current channel's entry; 0 for a code outside the table.
  uint8_t KeyState(int code) const;

  void PointerMoved(int x, int y, int width, int height);
  void Wheel(int delta);
  // 0 once the wheel has rested longer than the hold time; `consume` makes
  // the stored value 0 after reading it.
  int ReadWheel(bool consume);
  // Once per tick: the pointer delta of the current channel.
  void UpdateDeltas();

  void LockPointer(bool on);
  bool PointerLocked() const { return m_pointerLocked; }
  void ShowPointer(bool shown);
  bool PointerShown() const { return m_pointerShown; }
  void SetViewRotated(bool on) { m_viewRotated = on; }
  bool ViewRotated() const { return m_viewRotated; }
  void SetScreenSize(int width, int height);

  int LastInputKey() const { return m_lastInputKey; }
  void ClearLastInput() { m_lastInputKey = -1; }

  bool GameInputOn() const { return m_gameInputOn; }
  void SetGameInput(bool on) { m_gameInputOn = on; }
  const std::u16string& TypedText() const { return m_typedText; }
  // A new edit target starts afresh (text and backspaces cleared); returns
  // the typed text and clears it.
  std::u16string TakeTypedText(std::u16string_view edit_target);
  int BackspaceCount() const { return m_backspaceCount; }
  void SetBackspaceCount(int count) { m_backspaceCount = count; }
  bool CapsLockOn() const { return m_capsLock; }

  int Channel() const { return m_channel; }
  int X() const { return m_x[m_channel]; }
  int Y() const { return m_y[m_channel]; }
  int CentredX() const { return m_cx[m_channel]; }
  int CentredY() const { return m_cy[m_channel]; }
  int DeltaX() const { return m_dx[m_channel]; }
  int DeltaY() const { return m_dy[m_channel]; }
  int ScreenWidth() const { return m_width; }
  int ScreenHeight() const { return m_height; }

  // No accelerometer on this platform: the readings stay 0.
  const InputVector& AccelerometerCalibrated() const { return m_accelCalibrated; }
  const InputVector& AccelerometerDifference() const { return m_accelDifference; }
  void NeutraliseAccelerometer() { m_accelNeutral = m_accelRaw; }

 private:
  static int TranslateHandlerCode(int code);
  void SetKey(int code, uint8_t state);
  int EdgeCorrection(int& position, int& previous, int size) const;

  Clock& m_clock;
  PointerControl* m_pointer;
  std::array<int, kChannels> m_x{}, m_y{}, m_cx{}, m_cy{}, m_px{}, m_py{}, m_dx{}, m_dy{};
  std::array<std::vector<uint8_t>, kChannels> m_keys;
  int m_lastInputKey = -1;
  std::u16string m_typedText;
  std::u16string m_editTarget;
  bool m_gameInputOn = true;
  int m_backspaceCount = 0;
  bool m_capsLock = false;
  int m_wheel = 0;
  uint32_t m_wheelMs = 0;
  InputVector m_accelRaw, m_accelCalibrated, m_accelNeutral, m_accelDifference;
  int m_width;
  int m_height;
  bool m_pointerLocked = false;
  bool m_pointerShown = true;
  bool m_viewRotated = false;
  int m_channel = 0;
  int m_deltaMode = 2;
};

}  // namespace zy
