// Handlers of the light, fog and material-lock commands.
#include "render/gl/render_commands.hpp"

#include "render/gl/state_manager.hpp"
#include "script/command_processor.hpp"

namespace zy {
namespace {

// Arguments come in as numbers, and every light, fog and material value is narrowed to float here.
float F(const CommandCall& call, int i) { return static_cast<float>(call.Float(i)); }

void RegisterDefaultLight(ZyCommandProcessor& commands, LightParams& light,
                          std::u16string_view color_command, std::u16string_view position_command) {
  // The handlers keep this pointer, so the light must outlive the processor's handlers.
  LightParams* l = &light;
  commands.RegisterHandler(color_command, [l](const CommandCall& call) {
    if (!call.RequireArgs(3)) return;
    // The colour command takes r, g, b and forces alpha to 1. It marks the light changed.
    l->diffuse = {F(call, 0), F(call, 1), F(call, 2), 1.0f};
    l->changed = true;
  });
  commands.RegisterHandler(position_command, [l](const CommandCall& call) {
    if (!call.RequireArgs(3)) return;
    // w is kept from the old position, so a default light at w 0 stays directional. This handler
    // leaves changed as it was.
    l->position = {F(call, 0), F(call, 1), F(call, 2), l->position[3]};
  });
}

// EnableFog(ignored, start, end, r, g, b)
void EnableFog(const CommandCall& call, FogState& fog) {
  // With fewer than six arguments nothing changes and fog stays as it was.
  if (!call.RequireArgs(6)) return;
  // Arguments 3 to 5 are the colour and 1 and 2 the start and end, passed in SetParameters' order;
  // argument 0 is skipped.
  fog.SetParameters(F(call, 3), F(call, 4), F(call, 5), F(call, 1), F(call, 2));
  fog.On();
}

// LockMaterial(r, g, b, shininess): a new material with that diffuse colour.
void LockMaterial(const CommandCall& call, MaterialState& material) {
  if (!call.RequireArgs(4)) return;
  // Every colour apart from the diffuse keeps MaterialColors' defaults, with blend mode NONE and
  // alpha reference 1.
  MaterialColors colors;
  colors.diffuse = {F(call, 0), F(call, 1), F(call, 2), 1.0f};
  colors.shininess = F(call, 3);
  material.Lock(colors);
}

}  // namespace

void RegisterLightingCommands(ZyCommandProcessor& commands, ZyStateManager& state) {
  // The state's parts are captured as pointers by the handlers, so the state manager must outlive
  // the registered commands.
  LightingState* lighting = &state.Lighting();
  FogState* fog = &state.Fog();
  MaterialState* material = &state.Material();
  commands.RegisterHandler(u"SetMaxLights", [lighting](const CommandCall& call) {
    if (call.RequireArgs(1)) lighting->SetMaxLights(call.Int(0));
  });
  // DefaultLight(0) holds default light 1 and DefaultLight(1) default light 2, matching the script
  // names.
  RegisterDefaultLight(commands, lighting->DefaultLight(0), u"SetDefaultLight1Color",
                       u"SetDefaultLight1Position");
  RegisterDefaultLight(commands, lighting->DefaultLight(1), u"SetDefaultLight2Color",
                       u"SetDefaultLight2Position");
  commands.RegisterHandler(u"EnableFog", [fog](const CommandCall& call) { EnableFog(call, *fog); });
  commands.RegisterHandler(u"DisableFog", [fog](const CommandCall&) { fog->Off(); });
  commands.RegisterHandler(u"LockMaterial",
                           [material](const CommandCall& call) { LockMaterial(call, *material); });
  commands.RegisterHandler(u"UnLockMaterial", [material](const CommandCall&) { material->Unlock(); });
}

}  // namespace zy
