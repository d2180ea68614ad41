// An assimp material -> the colours of a ZyMaterial, and the reference of
// its base-colour texture. Fixed-function shading has no metal or
// roughness: the base colour becomes diffuse and ambient, a specular
// colour and shininess are taken when the model has them (OBJ does).
#pragma once

#include <optional>
#include <string>

#include <assimp/material.h>

#include "scene/records/material.hpp"

namespace zy {

void SetMaterialColours(const aiMaterial& source, ZyMaterial& target);

// The base-colour texture (glTF), else the diffuse one (OBJ), as written in
// the model: a path relative to the model, or "*n" for an embedded image.
std::optional<std::string> BaseColourTexture(const aiMaterial& source);

}  // namespace zy
