// Filing, replacing and binding shaders, and their constant hooks.
#include "render/shader/shader_db.hpp"

#include <algorithm>

#include "platform/log.hpp"
#include "platform/text.hpp"
#include "render/shader/shader_compile.hpp"
#include "scene/records/material.hpp"

namespace zy {

// Hooks read the process clock until SetClock points them elsewhere.
ZyShaderDB::ZyShaderDB(GlApi& gl, bool available)
    : m_gl(gl), m_available(available), m_clock(&ProcessClock()) {}

ZyShaderDB::~ZyShaderDB() = default;

bool ZyShaderDB::CreateOrReplace(std::u16string_view name, std::u16string vertex_source,
                                 std::u16string pixel_source) {
  // Replacing keeps the same ZyShader object, so its uid and pointers to it stay valid. If the
  // recompile fails, the shader stays filed with compiled false, and Bind treats it as unbound.
  if (ZyShader* shader = Find(name)) {
    LogLinePair(u"Shader Name Conflict, shader will replace the current one:", name);
    // Unbinding before the delete keeps m_boundProgram from naming a deleted program.
    if (shader->program != 0 && shader->program == m_boundProgram) Unbind();
    DeleteShaderObjects(m_gl, *shader);
    shader->hooks.clear();
    shader->renderStates.clear();
    shader->infoLog.clear();
    shader->vertexSource = std::move(vertex_source);
    shader->pixelSource = std::move(pixel_source);
    return CompileShaderProgram(m_gl, *shader, m_available);
  }
  // A new shader is filed only when it compiled, and only then takes a uid. Failures leave no
  // gaps: two successes around a failure get 1 and 2.
  auto shader = std::make_unique<ZyShader>();
  shader->name = std::u16string(name);
  shader->vertexSource = std::move(vertex_source);
  shader->pixelSource = std::move(pixel_source);
  if (!CompileShaderProgram(m_gl, *shader, m_available)) {
    DeleteShaderObjects(m_gl, *shader);
    return false;
  }
  shader->uid = m_nextUid++;
  m_shaders.emplace(shader->name, std::move(shader));
  return true;
}

ZyShader* ZyShaderDB::Find(std::u16string_view name) const {
  const auto it = m_shaders.find(name);
  return it == m_shaders.end() ? nullptr : it->second.get();
}

// An empty name skips the lookup and unbinds, like an unknown one.
int ZyShaderDB::Bind(std::u16string_view name) { return Bind(name.empty() ? nullptr : Find(name)); }

int ZyShaderDB::Bind(ZyShader* shader) {
  if (!shader || !shader->compiled || shader->program == 0) {
    Unbind();
    return kUnbound;
  }
  // Comparing with the cached program avoids a redundant UseProgramObject.
  if (shader->program == m_boundProgram) return kAlreadyBound;
  m_gl.UseProgramObject(shader->program);
  m_boundProgram = shader->program;
  return kBound;
}

void ZyShaderDB::Unbind() {
  if (m_boundProgram == 0) return;
  m_gl.UseProgramObject(0);
  m_boundProgram = 0;
}

GLint ZyShaderDB::UniformLocation(ZyShader& shader, std::u16string_view constant) {
  // The shader stays bound afterwards. If it is not compiled, Bind unbinds, and the query still
  // goes to its program handle.
  Bind(&shader);
  return m_gl.GetUniformLocation(shader.program, Utf16ToUtf8(constant).c_str());
}

ShaderResult ZyShaderDB::AddHook(std::u16string_view name, std::u16string_view constant,
                                 int32_t kind, int32_t flag) {
  ZyShader* shader = Find(name);
  if (!shader) {
    LogLinePair(u"Cannot find shader:", name);
    return ShaderResult::kNoShader;
  }
  if (!shader->compiled) {
    LogLinePair(u"AddConstant failed because Shader is not compiled:", name);
    return ShaderResult::kNotCompiled;
  }
  // Any hook on the same constant is removed before the lookup, so a failed lookup leaves that
  // constant with no hook at all.
  std::erase_if(shader->hooks, [constant](const ShaderHook& h) { return h.constant == constant; });
  ShaderHook hook{std::u16string(constant), kind, -1, flag};
  if (!constant.empty()) {
    hook.location = UniformLocation(*shader, constant);
    if (hook.location < 0) {
      // UniformLocation left this shader's program bound; the failure path unbinds it.
      Unbind();
      LogLinePair(u"glGetUniformLocationARB cannot find constant:", constant);
      return ShaderResult::kNoConstant;
    }
  }
  shader->hooks.push_back(std::move(hook));
  return ShaderResult::kOk;
}

const std::vector<std::u16string>* ZyShaderDB::ListFor(const ZyMaterial* material) const {
  // The pipeline's list overrides even a material's own list.
  if (!pipelineGlobalList.empty()) return &pipelineGlobalList;
  if (material && !material->shaders.empty()) return &material->shaders;
  if (!globalList.empty()) return &globalList;
  return nullptr;
}

}  // namespace zy
