// What the window hands to the input layer: translated key codes, the mouse
// and the wheel, and the mouse-lock flags the focus handling reads. The base
// class ignores everything; the input handler overrides it.
#pragma once

namespace zy {

class InputLayer {
 public:
  virtual ~InputLayer() = default;
  virtual void KeyDown(int /*code*/) {}
  // The same key press with the code before the window's translations,
  // for the typed text.
  virtual void KeyPress(int /*code*/) {}
  virtual void KeyUp(int /*code*/) {}
  virtual void MouseMove(int /*x*/, int /*y*/, int /*width*/, int /*height*/) {}
  virtual void MouseButton(int /*button*/, bool /*down*/) {}
  virtual void MouseWheel(int /*delta*/) {}
  virtual void Update() {}  // once per tick
  virtual bool MouseLocked() const { return false; }
  virtual bool SecondLockSet() const { return false; }
};

}  // namespace zy
