// Drawing one mesh with a shader list: for each shader, bind it, apply its
// hooks and render states, load the model-view (view x world) and draw.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "render/shader/shader_apply.hpp"

namespace zy {

class GlStateCache;
class ZyShaderDB;

// `draw` issues the mesh's geometry; its argument says whether a program
// is bound (without one the caller commits the material first). A shader
// that cannot be bound draws the mesh with the program unbound; a tangent hook that had to build
// the mesh's tangents ends the mesh's drawing for this frame. The modelview holds the view on entry
// and again on return.
void DrawWithShaderList(ZyShaderDB& shaders, GlStateCache& cache,
                        const std::vector<std::u16string>& list, const ShaderDrawInputs& in,
                        const std::function<void(bool program)>& draw);

}  // namespace zy
