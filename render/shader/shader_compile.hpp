// Building a shader's GL program from its sources: the program and shader
// objects, compiling each source, attaching what compiled and linking, each
// step logged with the driver's info log. And taking the objects down again.
#pragma once

#include "render/gl/gl_api.hpp"
#include "render/shader/shader.hpp"

namespace zy {

// The longest info log kept from the driver.
inline constexpr GLsizei kShaderInfoLogMax = 999;

// Compiles and links; true (and `shader.compiled`) when the program linked.
// `available`: the device has shader objects; without them nothing is
// called and the failure is logged.
bool CompileShaderProgram(GlApi& gl, ZyShader& shader, bool available);

// Deletes the program and shader objects (those that exist) and marks the
// shader not compiled. The caller unbinds the program first.
void DeleteShaderObjects(GlApi& gl, ZyShader& shader);

}  // namespace zy
