// ZyShaderDB: the shaders scripts created, by name, with the program bound
// now. Every bind and unbind goes through it, so the bound-program cache
// follows each change (binding, deleting and replacing a shader). It also
// holds the shader lists that are not per material (the global list and
// the pipeline's global list) and the values hooks read that the frame
// sets (lights committed, wind). Owned by the state manager; main thread
// only. It makes no GL call when destroyed: the context is gone by then.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/clock.hpp"
#include "render/gl/gl_api.hpp"
#include "render/shader/shader.hpp"

namespace zy {

class ZyMaterial;

// Wind as the hooks send it: the vector and three further parameters.
struct ShaderWind {
  std::array<float, 3> vector{};
  std::array<float, 3> parameters{};
};

enum class ShaderResult { kOk, kNoShader, kNotCompiled, kNoConstant };

class ZyShaderDB {
 public:
  // Bind statuses.
  static constexpr int kUnbound = 0;
  static constexpr int kBound = 1;
  static constexpr int kAlreadyBound = 2;

  ZyShaderDB(GlApi& gl, bool available);
  virtual ~ZyShaderDB();
  ZyShaderDB(const ZyShaderDB&) = delete;
  ZyShaderDB& operator=(const ZyShaderDB&) = delete;

  bool Available() const { return m_available; }

  // Creates the shader and files it when it compiled (a failed new shader
  // is discarded), or replaces the one of that name in place: its GL
  // objects, hooks and render states go, the sources are compiled again.
  // True when the shader compiled and linked.
  bool CreateOrReplace(std::u16string_view name, std::u16string vertex_source,
                       std::u16string pixel_source);
  ZyShader* Find(std::u16string_view name) const;
  size_t Count() const { return m_shaders.size(); }

  // kUnbound for an empty or unknown name or an uncompiled shader (the
  // program is unbound then), kAlreadyBound when its program is the bound
  // one, else binds it: kBound.
  int Bind(std::u16string_view name);
  int Bind(ZyShader* shader);
  void Unbind();
  GLuint BoundProgram() const { return m_boundProgram; }

  // The uniform's location in the shader's program (bound first); -1 when
  // the program has no such active uniform.
  GLint UniformLocation(ZyShader& shader, std::u16string_view constant);

  // Appends a hook (one with the same constant name goes first). A named
  // constant must be found in the program; an empty name is added as it is,
  // with location -1. Logs its failures.
  ShaderResult AddHook(std::u16string_view name, std::u16string_view constant, int32_t kind,
                       int32_t flag);

  // The first non-empty list of: the pipeline's global list, the
  // material's list, the global list; null when all are empty.
  const std::vector<std::u16string>* ListFor(const ZyMaterial* material) const;

  GlApi& Gl() { return m_gl; }
  Clock& HookClock() { return *m_clock; }
  void SetClock(Clock& clock) { m_clock = &clock; }

  // Replaced by the SetGlobalShader command and the SetShader pipeline event.
  std::vector<std::u16string> globalList;
  // Set by the SetGlobalShader pipeline event, emptied by ClearGlobalShader.
  std::vector<std::u16string> pipelineGlobalList;
  int lightCount = 0;  // lights committed in this frame
  ShaderWind wind;

 private:
  GlApi& m_gl;
  const bool m_available;
  Clock* m_clock;
  std::map<std::u16string, std::unique_ptr<ZyShader>, std::less<>> m_shaders;
  uint32_t m_nextUid = 1;
  GLuint m_boundProgram = 0;
};

}  // namespace zy
