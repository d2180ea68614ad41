// Creating GL textures on the main thread: a loaded texture from its pixels
// (mip levels, filters, compression, anisotropy, wrap), and the empty colour
// and depth textures that render targets draw into. Binding goes through
// the state cache, so its idea of what each unit holds stays true.
#pragma once

#include "render/gl/gl_api.hpp"
#include "render/texture/texture_record.hpp"

namespace zy {

class GlStateCache;

// The highest mip level for `requested` levels: the halvings of the smaller
// side down to 1, at most requested - 1 of them (256 x 256 and 10 give 8).
// Requests of 1 or fewer give the request itself.
int MipLevelCount(int width, int height, int requested);

// Uploads the record's pixels and frees them. `compression` tells whether
// the driver offers texture compression.
void CreateGlTexture(GlApi& gl, GlStateCache& cache, ZyTexture& texture, bool compression);

enum class RenderTextureKind { kColor, kDepth };

// An RGBA8 (colour) or depth texture without data, for a render target.
void CreateRenderTargetTexture(GlApi& gl, GlStateCache& cache, ZyTexture& texture,
                               RenderTextureKind kind, GLint filter);

}  // namespace zy
