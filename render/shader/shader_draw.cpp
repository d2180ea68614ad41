// The shader loop of one mesh.
#include "render/shader/shader_draw.hpp"

#include "render/shader/shader_db.hpp"

namespace zy {

void DrawWithShaderList(ZyShaderDB& shaders, GlStateCache& cache,
                        const std::vector<std::u16string>& list, const ShaderDrawInputs& in,
                        const std::function<void(bool program)>& draw) {
  GlApi& gl = shaders.Gl();
  for (const std::u16string& name : list) {
    ZyShader* shader = shaders.Find(name);
    const int status = shaders.Bind(shader);
    // ApplyShader runs only for a bound shader. Its false return abandons the remaining shaders
    // and also skips this shader's draw.
    if (status != ZyShaderDB::kUnbound && !ApplyShader(shaders, cache, *shader, in, status)) {
      return;
    }
    // Push and pop return the modelview to the view after each pass; a list of three shaders draws
    // the mesh three times.
    gl.PushMatrix();
    gl.MultMatrixf(in.world.data());
    draw(status != ZyShaderDB::kUnbound);
    gl.PopMatrix();
  }
}

}  // namespace zy
