// The system pointer as the input handler drives it: confined to the
// window, moved inside it and shown or hidden. The host implementation
// works on the window that holds the current GL context; tests use a fake.
#pragma once

namespace zy {

class PointerControl {
 public:
  virtual ~PointerControl() = default;
  // On: keep the pointer inside the window; off: free it.
  virtual void Confine(bool on) = 0;
  // Moves the pointer to (x, y) in window pixels.
  virtual void Warp(int x, int y) = 0;
  virtual void Show(bool shown) = 0;
};

// Through SDL's window grab, warp and cursor visibility; without a window
// (no GL context current) each call does nothing.
class SdlPointerControl : public PointerControl {
 public:
  void Confine(bool on) override;
  void Warp(int x, int y) override;
  void Show(bool shown) override;
};

}  // namespace zy
