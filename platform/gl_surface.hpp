// A surface OpenGL draws into: the window's back buffer.
#pragma once

namespace zy {

class GLSurface {
 public:
  virtual ~GLSurface() = default;
  virtual void SwapBuffers() = 0;
  virtual int ClientWidth() const = 0;
  virtual int ClientHeight() const = 0;
};

}  // namespace zy
