// What the window reports to the application: keys as Win32 virtual-key
// codes, mouse buttons 0 left / 1 right / 2 middle, the wheel in steps of
// 120, focus changes and a close request.
#pragma once

namespace zy {

class WindowEvents {
 public:
  virtual ~WindowEvents() = default;
  virtual void OnKeyDown(int virtual_key) = 0;
  virtual void OnKeyUp(int virtual_key) = 0;
  virtual void OnMouseMove(int x, int y) = 0;
  virtual void OnMouseButton(int button, bool down) = 0;
  virtual void OnMouseWheel(int delta) = 0;
  virtual void OnFocusGained() = 0;
  virtual void OnFocusLost() = 0;
  virtual void OnCloseRequested() = 0;
};

}  // namespace zy
