// One hook at a time; a hook without a constant (location -1) sends nothing.
#include "render/shader/shader_apply.hpp"

#include "render/gl/gl_state_cache.hpp"
#include "render/shader/mesh_tangents.hpp"
#include "render/shader/shader_db.hpp"
#include "scene/mesh/mesh.hpp"

namespace zy {
namespace {

using HookKind = ShaderHookKind;

// Each colour goes out as one vec4 in its stored channel order.
void SendHookColor(GlApi& gl, GLint location, const Rgba& c) {
  gl.Uniform4f(location, c[0], c[1], c[2], c[3]);
}

void SendWindComponents(ZyShaderDB& shaders, GLint location, int32_t time_offset) {
  const ShaderWind& w = shaders.wind;
  // The phase is the hook clock minus the object's offset, in unsigned arithmetic: now 5000 and
  // offset 1200 give 3800, and an offset ahead of the clock wraps around.
  const uint32_t phase = shaders.HookClock().NowMs() - uint32_t(time_offset);
  const GLfloat v[8] = {w.vector[0],     w.vector[1],     w.vector[2],     0.0f,
                        w.parameters[0], w.parameters[1], w.parameters[2], float(phase)};
  // Eight floats are sent as two vec4 values: the wind vector with w 0, then the three parameters
  // with the phase as w.
  shaders.Gl().Uniform4fv(location, 2, v);
}

// False when the mesh's tangents were built now.
bool EnsureTangentHook(CZyMesh* mesh, HookKind kind) {
  // With no mesh there is nothing to build, so drawing goes on.
  if (!mesh) return true;
  int set = 0;
  if (kind == HookKind::kEnsureTangentsUv2 || kind == HookKind::kTangentsBinormalsUv2) set = 1;
  if (kind == HookKind::kEnsureTangentsUv3) set = 2;
  const bool binormals =
      kind == HookKind::kTangentsBinormals || kind == HookKind::kTangentsBinormalsUv2;
  // A mesh whose tangents cannot be built (kUnable) still counts as ready, as does one that
  // already had them.
  return EnsureMeshTangents(*mesh, set, binormals) != TangentResult::kBuiltNow;
}

// The kinds that send a uniform (WORLDMATRIX decides for itself: it also
// ends the hooks of a program bound for the previous draw).
bool HookSendsUniform(HookKind kind) {
  // The kinds not listed here (tangent hooks, light, shadow matrix, world matrix) run even without
  // a location, since they either do work besides sending a uniform or do nothing.
  switch (kind) {
    case HookKind::kTime:
    case HookKind::kLightCount:
    case HookKind::kViewPosition:
    case HookKind::kEyeVector:
    case HookKind::kAmbient:
    case HookKind::kDiffuse:
    case HookKind::kSpecular:
    case HookKind::kEmissive:
    case HookKind::kWindVector:
    case HookKind::kViewMatrix:
    case HookKind::kWindComponents:
      return true;
    default:
      return false;
  }
}

void ApplyShaderRenderStates(GlStateCache& cache, const ZyShader& shader) {
  for (const ShaderRenderState& state : shader.renderStates) {
    // States outside the enum match no case and are passed over.
    switch (ShaderStateName(state.state)) {
      case ShaderStateName::kCullMode:
        cache.SetCullFace(state.value);
        break;
      case ShaderStateName::kDepthFunction:
        cache.SetDepthFunction(state.value);
        break;
      case ShaderStateName::kLineWidth:
        cache.SetLineWidth(state.valueF);
        break;
      case ShaderStateName::kPolyBackMode:
        cache.SetBackPolygonMode(state.value);
        break;
      case ShaderStateName::kDepthEnable:
      case ShaderStateName::kLineSmooth:
        break;  // kept, no effect
    }
  }
}

}  // namespace

bool ApplyShader(ZyShaderDB& shaders, GlStateCache& cache, const ZyShader& shader,
                 const ShaderDrawInputs& in, int status) {
  GlApi& gl = shaders.Gl();
  for (const ShaderHook& hook : shader.hooks) {
    const GLint at = hook.location;
    const HookKind kind = HookKind(hook.kind);
    // A uniform-sending hook whose constant has no location is skipped, so no call goes to
    // location -1.
    if (at < 0 && HookSendsUniform(kind)) continue;
    switch (kind) {
      case HookKind::kTime:
        gl.Uniform1i(at, GLint(shaders.HookClock().NowMs()));
        break;
      case HookKind::kLightCount:
        gl.Uniform1i(at, shaders.lightCount);
        break;
      case HookKind::kViewPosition:
        gl.Uniform3f(at, in.cameraPosition.x, in.cameraPosition.y, in.cameraPosition.z);
        break;
      case HookKind::kEyeVector:
        // The eye vector is a fixed -Z direction, not taken from the view.
        gl.Uniform3f(at, 0.0f, 0.0f, -1.0f);
        break;
      case HookKind::kAmbient:
        SendHookColor(gl, at, in.color.ambient);
        break;
      case HookKind::kDiffuse:
        SendHookColor(gl, at, in.color.diffuse);
        break;
      case HookKind::kSpecular:
        SendHookColor(gl, at, in.color.specular);
        break;
      case HookKind::kEmissive:
        SendHookColor(gl, at, in.color.emission);
        break;
      case HookKind::kEnsureTangents:
      case HookKind::kEnsureTangentsUv2:
      case HookKind::kEnsureTangentsUv3:
      case HookKind::kTangentsBinormals:
      case HookKind::kTangentsBinormalsUv2:
        // This leaves before the remaining hooks and the render states when tangents were just
        // built.
        if (!EnsureTangentHook(in.mesh, kind)) return false;
        break;
      case HookKind::kWindVector:
        gl.Uniform4f(at, shaders.wind.vector[0], shaders.wind.vector[1], shaders.wind.vector[2],
                     0.0f);
        break;
      case HookKind::kWorldMatrix:
        if (at >= 0) gl.UniformMatrix4fv(at, 1, GL_FALSE, in.world.data());
        // The world matrix is sent before this check, so it changes even when everything after it
        // is skipped.
        if (status == ZyShaderDB::kAlreadyBound) return true;
        break;
      case HookKind::kViewMatrix:
        gl.UniformMatrix4fv(at, 1, GL_FALSE, in.view.data());
        break;
      case HookKind::kWindComponents:
        SendWindComponents(shaders, at, in.timeOffset);
        break;
      case HookKind::kLight:
      case HookKind::kShadowTextureMatrix:
        break;  // nothing in this pass
    }
  }
  // Render states are reached only when no hook returned early.
  ApplyShaderRenderStates(cache, shader);
  return true;
}

}  // namespace zy
