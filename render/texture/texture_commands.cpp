// Handlers of the texture commands: argument checks and conversions here,
// the work in the texture database and its users.
#include "render/texture/texture_commands.hpp"

#include "platform/log.hpp"
#include "render/gl/gl_state_cache.hpp"
#include "render/texture/texture_db.hpp"
#include "render/texture/texture_name.hpp"
#include "render/texture/texture_users.hpp"
#include "script/command_processor.hpp"

namespace zy {
namespace {

// Materials load the same way: ten mip levels, the device's anisotropy.
void PreloadTexture(const CommandCall& call, ZyTextureDB& textures) {
  // Only the name is required. Mip levels and compression keep TextureRequest's defaults unless
  // given.
  if (!call.RequireArgs(1)) return;
  TextureRequest request;
  request.name = call.Arg(0);
  if (call.Count() >= 2) request.mipLevels = call.Int(1);
  if (call.Count() >= 3) request.compress = call.Flag(2);
  // Anisotropy always comes from the device, never from the arguments.
  request.anisotropy = textures.DeviceAnisotropy();
  // The GL name is dropped. Whether the texture is created now or queued depends on the request's
  // createNow default and the calling thread.
  textures.LoadTexture(request);
}

void DeleteTexture(const CommandCall& call, ZyTextureDB& textures) {
  if (!call.RequireArgs(1)) return;
  // Only filed textures are found; a queued one not yet created gives this log.
  if (!textures.DeleteTexture(call.Arg(0))) {
    LogLinePair(u"DeleteTexture cannot find texture", call.Arg(0));
  }
}

// Scripts may come from a server: the path stays inside the working folder.
void SetTexturePath(const CommandCall& call, ZyTextureDB& textures) {
  if (!call.RequireArgs(1)) return;
  const std::u16string& path = call.Arg(0);
  // An empty path is passed on without the check.
  if (!path.empty() && !IsConfinedTextureName(path)) {
    LogLinePair(u"SetTexturePath refused a path outside the working folder", path);
    return;
  }
  textures.Source().SetTexturePath(path);
}

void SwapTextureOnWorldObject(const CommandCall& call, ZyTextureDB& textures) {
  if (!call.RequireArgs(2)) return;
  // Without a TextureUsers the command does nothing and logs nothing.
  if (TextureUsers* users = textures.Users()) users->SwapWorldObjectTexture(call.Arg(0), call.Arg(1));
}

void SetTextureOnWorldObject(const CommandCall& call, ZyTextureDB& textures) {
  if (!call.RequireArgs(2)) return;
  if (TextureUsers* users = textures.Users()) {
    // The first argument names the object; every remaining argument is passed as a texture.
    users->SetWorldObjectTextures(call.Arg(0), call.Args().subspan(1));
  }
}

void SetMipMapBiasWorldObj(const CommandCall& call, ZyTextureDB& textures) {
  if (!call.RequireArgs(3)) return;
  TextureUsers* users = textures.Users();
  // A database without TextureUsers is reported like a missing world object.
  const auto result =
      users ? users->SetWorldObjectMipBias(call.Arg(0), call.Int(1), float(call.Float(2)))
            : TextureUsers::BiasResult::kNoObject;
  if (result == TextureUsers::BiasResult::kNoObject) {
    LogLinePair(u"SetMipMapBiasWorldObj Cant find world object:", call.Arg(0));
  } else if (result == TextureUsers::BiasResult::kNoMesh) {
    LogLinePair(u"SetMipMapBiasWorldObj mesh null, if reference apply to primary instead:",
                call.Arg(0));
  }
}

}  // namespace

void RegisterTextureCommands(ZyCommandProcessor& commands, ZyTextureDB& textures,
                             GlStateCache& cache) {
  // The handlers keep raw pointers, so the database and the cache must outlive the processor's
  // handlers.
  ZyTextureDB* t = &textures;
  commands.RegisterHandler(u"PreloadTexture",
                           [t](const CommandCall& call) { PreloadTexture(call, *t); });
  commands.RegisterHandler(u"DeleteTexture",
                           [t](const CommandCall& call) { DeleteTexture(call, *t); });
  // ReinitAllTextures ignores any arguments.
  commands.RegisterHandler(u"ReinitAllTextures", [t](const CommandCall&) { t->ReinitAll(); });
  commands.RegisterHandler(u"SetTexturePath",
                           [t](const CommandCall& call) { SetTexturePath(call, *t); });
  commands.RegisterHandler(u"SwapTextureOnWorldObject",
                           [t](const CommandCall& call) { SwapTextureOnWorldObject(call, *t); });
  commands.RegisterHandler(u"SetTextureOnWorldObject",
                           [t](const CommandCall& call) { SetTextureOnWorldObject(call, *t); });
  commands.RegisterHandler(u"SetMipMapBiasWorldObj",
                           [t](const CommandCall& call) { SetMipMapBiasWorldObj(call, *t); });
  GlStateCache* c = &cache;
  commands.RegisterHandler(u"SetMipMapBiasOffsetOverall", [c](const CommandCall& call) {
    // Both arguments are converted without range checks; only a short argument list is refused.
    if (call.RequireArgs(2)) c->SetLodBiasOffset(call.Int(0), float(call.Float(1)));
  });
}

}  // namespace zy
