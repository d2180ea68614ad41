// The window's input layer over the engine's input system: translated key
// codes and the mouse go to the input handler, the untranslated code of a
// key press to its typed text, and the tick runs the deltas and bindings.
#pragma once

#include "app/input_layer.hpp"
#include "ui/input/input_system.hpp"

namespace zy {

class EngineInputLayer : public InputLayer {
 public:
  explicit EngineInputLayer(InputSystem& system) : m_system(system) {}

  void KeyDown(int code) override { m_system.Handler().KeyDown(code); }
  void KeyPress(int code) override { m_system.Handler().TypeKey(code); }
  void KeyUp(int code) override { m_system.Handler().KeyUp(code); }
  void MouseMove(int x, int y, int width, int height) override {
    m_system.Handler().PointerMoved(x, y, width, height);
  }
  void MouseButton(int button, bool down) override {
    if (down) {
      m_system.Handler().ButtonDown(button);
    } else {
      m_system.Handler().ButtonUp(button);
    }
  }
  void MouseWheel(int delta) override { m_system.Handler().Wheel(delta); }
  void Update() override { m_system.Tick(); }
  bool MouseLocked() const override { return m_system.Handler().PointerLocked(); }
  // The window's second lock flag: the system pointer is shown.
  bool SecondLockSet() const override { return m_system.Handler().PointerShown(); }

 private:
  InputSystem& m_system;
};

}  // namespace zy
