// Handlers of the shader commands: arguments in, the shader database and
// the material lists changed, failures logged.
#include "render/shader/shader_commands.hpp"

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/log.hpp"
#include "platform/text.hpp"
#include "render/shader/shader_db.hpp"
#include "scene/mesh/mesh_processing.hpp"
#include "scene/mesh/visual_file.hpp"
#include "scene/records/material.hpp"
#include "scene/records/visual_db.hpp"
#include "scene/world/world_data.hpp"
#include "scene/world/world_mesh_settings.hpp"
#include "scene/world_gate.hpp"
#include "script/command_processor.hpp"

namespace zy {
namespace {

// Sources beyond this many bytes (as the driver receives them) are refused.
constexpr size_t kShaderSourceLimit = 64 * 1024;

// UTF-8 never takes fewer bytes than the UTF-16 code units it comes from, so the first test
// rejects long sources without converting. For example, 30000 copies of U+00E9 pass at 60000
// bytes, while 40000 copies make 80000 bytes and are refused.
bool ShaderSourceFits(const std::u16string& source) {
  return source.size() <= kShaderSourceLimit && Utf16ToUtf8(source).size() <= kShaderSourceLimit;
}

void CreateShader(ZyShaderDB& shaders, const CommandCall& call) {
  // Fewer than three arguments (name, vertex source, pixel source) logs and sets no dynamic value.
  if (call.Count() < 3) {
    LogLineNumber(u"ProcessPendingCommands CreateShader incorrect parameter count:", call.Count());
    return;
  }
  const std::u16string& name = call.Arg(0);
  bool compiled = false;
  if (!ShaderSourceFits(call.Arg(1)) || !ShaderSourceFits(call.Arg(2))) {
    LogLinePair(u"CreateShader source longer than 64 KiB, refused", name);
  } else {
    compiled = shaders.CreateOrReplace(name, call.Arg(1), call.Arg(2));
  }
  // The shader's name becomes a dynamic integer: 1 when it compiled, and 0 when it failed or was
  // refused, so scripts can test it.
  call.Processor().DynValues().AddInt(name, compiled ? 1 : 0);
}

// The shader of a constant command, bound, and the constant's location;
// nullopt (logged) when any is missing.
std::optional<GLint> ShaderConstantOf(ZyShaderDB& shaders, const CommandCall& call) {
  // Log messages begin with the calling command's name, so one helper serves both constant
  // commands.
  const std::u16string prefix(call.Name());
  ZyShader* shader = shaders.Find(call.Arg(0));
  if (!shader) {
    LogLinePair(prefix + u" cannot find shader:", call.Arg(0));
    return std::nullopt;
  }
  if (!shader->compiled) {
    LogLinePair(prefix + u" shader wasnt able to be compiled:", call.Arg(0));
    return std::nullopt;
  }
  const GLint location = shaders.UniformLocation(*shader, call.Arg(1));
  if (location < 0) {
    // The program is unbound before a missing constant is reported, so a failed call does not
    // leave it bound.
    shaders.Unbind();
    LogLinePair(prefix + u" shader wasnt able to find constant:", call.Arg(0) + u":" + call.Arg(1));
    return std::nullopt;
  }
  return location;
}

// 3 arguments: one float; 5: a vector with w 0; 6: a vector. The program
// stays bound.
void SetShaderConstantF(ZyShaderDB& shaders, const CommandCall& call) {
  const int n = call.Count();
  if (n < 3) {
    LogLineNumber(u"SetShaderConstantF incorrect parameter count:", n);
    return;
  }
  // Counts of 4, or above 6, get a separate message from counts below 3.
  if (n != 3 && n != 5 && n != 6) {
    LogLineNumber(u"SetShaderConstantF incorrect parameter count**:", n);
    return;
  }
  const auto location = ShaderConstantOf(shaders, call);
  if (!location) return;
  GlApi& gl = shaders.Gl();
  const auto f = [&call](int i) { return float(call.Float(i)); };
  if (n == 3) {
    gl.Uniform1f(*location, f(2));
  } else {
    // Five arguments give a vector with w 0: SetShaderConstantF(s, c, 1, 2, 3) sends (1, 2, 3, 0).
    gl.Uniform4f(*location, f(2), f(3), f(4), n == 6 ? f(5) : 0.0f);
  }
}

void SetShaderConstantI(ZyShaderDB& shaders, const CommandCall& call) {
  const int n = call.Count();
  if (n != 3) {
    LogLineNumber(n < 3 ? u"SetShaderConstantI incorrect parameter count:"
                        : u"SetShaderConstantI incorrect parameter count**:",
                  n);
    return;
  }
  const auto location = ShaderConstantOf(shaders, call);
  if (!location) return;
  shaders.Gl().Uniform1i(*location, call.Int(2));
  // Unlike the float form, the integer form unbinds the program after setting its uniform.
  shaders.Unbind();
}

// A keyword of `map`, else the text as an integer.
int32_t ShaderKeywordOrInt(const CommandCall& call, KeywordMap map, int i) {
  // An id of 0 is taken as no match, so text that maps to no keyword, such as "7", is read as an
  // integer instead.
  const int id = call.Processor().LookupKeyword(map, call.Arg(i));
  return id != 0 ? id : call.Int(i);
}

void AddShaderConstantHook(ZyShaderDB& shaders, const CommandCall& call) {
  const int n = call.Count();
  if (n != 3 && n != 4) {
    LogLineNumber(u"ProcessPendingCommands-CMD_AddShaderConstantHook incorrect parameter count**:",
                  n);
    return;
  }
  // The kind may be given as a keyword or as its number; either way it must fall in
  // ShaderHookKind's range of 1 to 19.
  const int32_t kind = ShaderKeywordOrInt(call, KeywordMap::kShaderConstantKind, 2);
  if (kind < int32_t(ShaderHookKind::kTime) ||
      kind > int32_t(ShaderHookKind::kShadowTextureMatrix)) {
    LogLinePair(u"AddShaderConstantHook unknown constant kind", call.Arg(2));
    return;
  }
  // The optional fourth argument is the hook's flag, 0 when absent.
  shaders.AddHook(call.Arg(0), call.Arg(1), kind, n == 4 ? call.Int(3) : 0);
}

void AddShaderRenderState(ZyShaderDB& shaders, const CommandCall& call) {
  if (!call.RequireArgsOld(3)) return;
  ZyShader* shader = shaders.Find(call.Arg(0));
  if (!shader) {
    LogLinePair(u"ProcessPendingCommands-CMD_AddShaderRenderState cannot find shader:",
                call.Arg(0));
    return;
  }
  if (!shader->compiled) {
    LogLinePair(
        u"ProcessPendingCommands-CMD_AddShaderRenderState shader wasnt able to be compiled:",
        call.Arg(0));
    return;
  }
  // The state name must fall in 1 to 6; DepthEnable and LineSmooth pass this check and are stored,
  // although applying does nothing with them.
  const int32_t state = ShaderKeywordOrInt(call, KeywordMap::kGlStateName, 1);
  if (state < int32_t(ShaderStateName::kCullMode) ||
      state > int32_t(ShaderStateName::kPolyBackMode)) {
    LogLinePair(u"AddShaderRenderState unknown state", call.Arg(1));
    return;
  }
  const int keyword = call.Processor().LookupKeyword(KeywordMap::kGlStateValue, call.Arg(2));
  // A value keyword fills both the integer and the float field with its id. Otherwise the text is
  // parsed both ways, so a line width such as 1.5 reaches valueF while the integer field takes
  // call.Int of the same text.
  ShaderRenderState entry{state, keyword != 0 ? keyword : call.Int(2),
                          keyword != 0 ? float(keyword) : float(call.Float(2))};
  shader->renderStates.push_back(entry);
}

// The shader names from argument `first` on; empty ones are left out, so
// "SetGlobalShader()" empties the list.
std::vector<std::u16string> ShaderNamesFrom(const CommandCall& call, int first) {
  // Order is kept, so the materials receive the names in the order the script gave them.
  std::vector<std::u16string> names;
  for (int i = first; i < call.Count(); ++i) {
    if (!call.Arg(i).empty()) names.push_back(call.Arg(i));
  }
  return names;
}

void SetMeshTreeShaders(CZyMesh& mesh, const std::vector<std::u16string>& names) {
  // Every material of the mesh tree gets the same list, replacing what it held.
  for (ZyMaterial* material : MaterialsOfMeshTree(mesh)) material->shaders = names;
}

// Every node mesh (and its sub-meshes) of the visual whose node name starts
// with `prefix` (all of them for an empty prefix).
void SetVisualShaders(const ZyVisual& visual, std::u16string_view prefix,
                      const std::vector<std::u16string>& names) {
  for (const auto& node : visual.Nodes()) {
    // Null entries and nodes without a mesh are skipped.
    if (!node || !node->Mesh()) continue;
    // starts_with with an empty prefix is true for every name, which is how SetShaderToDynVisual
    // covers all nodes.
    if (!node->Frame().name.starts_with(prefix)) continue;
    SetMeshTreeShaders(*node->Mesh(), names);
  }
}

void SetShaderToDynVisual(ZyVisualDB& visuals, const CommandCall& call) {
  if (!call.RequireArgs(2)) return;
  const ZyVisual* visual = visuals.FindByName(call.Arg(0));
  if (!visual) {
    LogLinePair(u"SetShaderToDynVisual cannot find visual:", call.Arg(0));
    return;
  }
  SetVisualShaders(*visual, u"", ShaderNamesFrom(call, 1));
}

void SetShaderToDynNode(ZyVisualDB& visuals, const CommandCall& call) {
  // This needs a visual name, a node prefix and at least one further argument.
  if (call.Count() < 3) {
    LogLineNumber(u"ProcessPendingCommands- SetShaderToDynNode incorrect parameter count:",
                  call.Count());
    return;
  }
  const ZyVisual* visual = visuals.FindByName(call.Arg(0));
  if (!visual) {
    LogLinePair(u"SetShaderToDynNode cannot find visual:", call.Arg(0));
    return;
  }
  SetVisualShaders(*visual, call.Arg(1), ShaderNamesFrom(call, 2));
}

// World objects that are references draw their base's mesh: only primary
// objects are walked.
void ApplyShaderByTextureName(const ShaderCommandContext& context, const CommandCall& call) {
  if (!call.RequireArgs(2)) return;
  const std::vector<std::u16string> names = ShaderNamesFrom(call, 1);
  std::optional<WorldGate::Hold> hold;
  // The world is walked under the world gate, held until the handler ends; the other shader
  // commands here take no hold.
  if (context.gate) hold.emplace(*context.gate, WorldGate::Phase::kCommand);
  for (CZyMesh* mesh : context.world->PrimaryObjectMeshes()) {
    // Meshes without a material are passed over; for a matching mesh, its whole tree gets the
    // list.
    if (mesh->material && MaterialNamesTexture(*mesh->material, call.Arg(0))) {
      SetMeshTreeShaders(*mesh, names);
    }
  }
}

}  // namespace

void RegisterShaderCommands(ZyCommandProcessor& commands, const ShaderCommandContext& context) {
  // The handlers keep a reference to the shader database, so it must outlive the command
  // processor's handlers.
  ZyShaderDB& s = *context.shaders;
  commands.RegisterHandler(
      u"CreateShader", [&s](const CommandCall& call) { CreateShader(s, call); }, kTrustedOnly);
  commands.RegisterHandler(u"SetShaderConstantF",
                           [&s](const CommandCall& call) { SetShaderConstantF(s, call); });
  commands.RegisterHandler(u"SetShaderConstantI",
                           [&s](const CommandCall& call) { SetShaderConstantI(s, call); });
  commands.RegisterHandler(u"AddShaderConstantHook",
                           [&s](const CommandCall& call) { AddShaderConstantHook(s, call); });
  commands.RegisterHandler(u"AddShaderRenderState",
                           [&s](const CommandCall& call) { AddShaderRenderState(s, call); });
  commands.RegisterHandler(u"SetGlobalShader", [&s](const CommandCall& call) {
    // The global list is replaced outright, not appended to.
    s.globalList = ShaderNamesFrom(call, 0);
  });
  // The visual and world commands are registered only when their databases are given.
  if (context.visuals) {
    ZyVisualDB& v = *context.visuals;
    commands.RegisterHandler(u"SetShaderToDynVisual",
                             [&v](const CommandCall& call) { SetShaderToDynVisual(v, call); });
    commands.RegisterHandler(u"SetShaderToDynNode",
                             [&v](const CommandCall& call) { SetShaderToDynNode(v, call); });
  }
  if (context.world) {
    // The context is copied into the lambda, so the handler later uses the copied pointers, not
    // the struct passed in.
    commands.RegisterHandler(u"ApplyShaderByTextureName", [context](const CommandCall& call) {
      ApplyShaderByTextureName(context, call);
    });
  }
}

}  // namespace zy
