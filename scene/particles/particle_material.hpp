// The material of the particle sprites and of a copy's batch: black in all
// four colours (the vertex colours carry the key colour), the atlas texture
// in slot 0 modulated, the system's blend mode, both faces drawn.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "scene/records/material.hpp"

namespace zy {

std::unique_ptr<ZyMaterial> MakeParticleMaterial(const std::u16string& texture, int32_t blend_mode);

}  // namespace zy
