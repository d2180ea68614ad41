// The thread-free half of a texture load: read the image and its alpha map
// from the texture source, decode both, apply the name rules and pack the
// pixels into a record ready for upload. Every failure is logged here.
#pragma once

#include <cstdint>
#include <memory>

#include "render/texture/texture_record.hpp"
#include "render/texture/texture_request.hpp"
#include "render/texture/texture_source.hpp"

namespace zy {

// Null when the image is missing, undecodable or over `max_bytes`.
// `compression` tells whether the driver offers texture compression.
std::unique_ptr<ZyTexture> DecodeTexture(const TextureSource& source,
                                         const TextureRequest& request, bool compression,
                                         uint64_t max_bytes);

}  // namespace zy
