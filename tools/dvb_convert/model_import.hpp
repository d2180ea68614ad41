// Reading a glTF 2.0 or OBJ model with assimp into a triangulated scene:
// indexed triangles only (points and lines are dropped), normals on every
// mesh, texture coordinates with v = 0 at the top of the image (the engine
// uploads image rows top first).
#pragma once

#include <filesystem>
#include <memory>
#include <optional>

#include <assimp/Importer.hpp>
#include <assimp/scene.h>

namespace zy {

enum class ModelFormat { kGltf, kObj };

// The format named by the file extension (".gltf", ".glb", ".obj", any
// letter case); nullopt for anything else.
std::optional<ModelFormat> ModelFormatOf(const std::filesystem::path& file);

// World feet per unit of the format: glTF is in metres, OBJ has no unit
// and is taken as feet.
float DefaultScaleOf(ModelFormat format);

struct ImportedModel {
  Assimp::Importer importer;  // owns the scene
  const aiScene* scene = nullptr;
};

// Logs one line and returns nullptr when the file is missing, of another
// format, does not import, or holds no triangles.
std::unique_ptr<ImportedModel> ImportModel(const std::filesystem::path& file);

}  // namespace zy
