// ZyShader: one GLSL program a script created, with its sources, the GL
// objects built from them, the constant hooks that feed engine values into
// its uniforms when a mesh is drawn with it, and its render states.
#pragma once

#include <epoxy/gl.h>

#include <cstdint>
#include <string>
#include <vector>

namespace zy {

// The shader constant kinds (the keyword map's identifiers).
enum class ShaderHookKind : int32_t {
  kTime = 1,
  kLight = 2,
  kLightCount = 3,
  kViewPosition = 4,
  kEyeVector = 5,
  kAmbient = 6,
  kDiffuse = 7,
  kSpecular = 8,
  kEmissive = 9,
  kEnsureTangents = 10,
  kEnsureTangentsUv2 = 11,
  kEnsureTangentsUv3 = 12,
  kTangentsBinormals = 13,
  kTangentsBinormalsUv2 = 14,
  kWindVector = 15,
  kWorldMatrix = 16,
  kViewMatrix = 17,
  kWindComponents = 18,
  kShadowTextureMatrix = 19,
};

struct ShaderHook {
  std::u16string constant;  // empty: the hook sends no uniform
  int32_t kind = 0;
  GLint location = -1;  // -1 until a constant's location is known
  int32_t flag = 0;
};

// The GL state names of render states (the keyword map's identifiers).
enum class ShaderStateName : int32_t {
  kCullMode = 1,
  kDepthEnable = 2,
  kDepthFunction = 3,
  kLineSmooth = 4,
  kLineWidth = 5,
  kPolyBackMode = 6,
};

struct ShaderRenderState {
  int32_t state = 0;
  int32_t value = 0;
  float valueF = 0.0f;
};

struct ZyShader {
  uint32_t uid = 0;
  std::u16string name;
  std::u16string vertexSource;
  std::u16string pixelSource;
  std::u16string infoLog;  // the last compile or link log
  bool compiled = false;
  GLuint program = 0;
  GLuint vertexObject = 0;
  GLuint pixelObject = 0;
  std::vector<ShaderHook> hooks;
  std::vector<ShaderRenderState> renderStates;
};

}  // namespace zy
