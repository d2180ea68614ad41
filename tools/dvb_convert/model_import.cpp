// assimp set-up: which post-processing steps run and how a failed import is
// reported.
#include "tools/dvb_convert/model_import.hpp"

#include <assimp/postprocess.h>

#include <algorithm>
#include <cctype>
#include <system_error>

#include "platform/log.hpp"
#include "platform/text.hpp"
#include "tools/dvb_convert/path_text.hpp"

namespace zy {
namespace {

// Edges sharper than this keep separate normals when normals are made, so
// a box made without normals still gets flat faces.
constexpr float kSmoothingAngleDegrees = 80.0f;

// Triangulate splits polygons, and JoinIdenticalVertices makes indexed geometry. GenSmoothNormals
// adds normals only to meshes that lack them. SortByPType, together with the SBP_REMOVE property,
// drops point and line meshes. FlipUVs puts v = 0 at the top of the image. ValidateDataStructure
// and FindInvalidData reject or clean broken data.
constexpr unsigned kImportSteps =
    aiProcess_Triangulate | aiProcess_JoinIdenticalVertices | aiProcess_GenSmoothNormals |
    aiProcess_SortByPType | aiProcess_FlipUVs | aiProcess_ValidateDataStructure |
    aiProcess_FindInvalidData;


void LogImportFailure(const std::filesystem::path& file, const std::string& reason) {
  LogLinePair(u"ImportModel cannot import model", PathText(file) + u" (" + Utf8ToUtf16(reason) + u")");
}

// mPrimitiveTypes is a bit set, so a mesh that mixes primitive types still counts if it holds
// triangles.
bool HasTriangles(const aiScene& scene) {
  for (unsigned i = 0; i < scene.mNumMeshes; ++i) {
    if (scene.mMeshes[i]->mPrimitiveTypes & aiPrimitiveType_TRIANGLE) return true;
  }
  return false;
}

}  // namespace

// The extension is lower-cased before comparing, so ".GLB" matches.
std::optional<ModelFormat> ModelFormatOf(const std::filesystem::path& file) {
  std::string ext = file.extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return char(std::tolower(c)); });
  if (ext == ".gltf" || ext == ".glb") return ModelFormat::kGltf;
  if (ext == ".obj") return ModelFormat::kObj;
  return std::nullopt;
}

float DefaultScaleOf(ModelFormat format) {
  // 3.28084 is the number of feet in one metre.
  return format == ModelFormat::kGltf ? 3.28084f : 1.0f;
}

// Checks the format, then the file's existence, then reads it. The scene belongs to the importer,
// so it stays valid only while the returned ImportedModel lives.
std::unique_ptr<ImportedModel> ImportModel(const std::filesystem::path& file) {
  if (!ModelFormatOf(file)) {
    LogLinePair(u"ImportModel supports .gltf, .glb and .obj models only", PathText(file));
    return nullptr;
  }
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) {
    LogLinePair(u"ImportModel cannot find model", PathText(file));
    return nullptr;
  }
  auto model = std::make_unique<ImportedModel>();
  Assimp::Importer& importer = model->importer;
  // Both properties must be set before ReadFile, which is the call that runs the post-processing
  // steps.
  importer.SetPropertyFloat(AI_CONFIG_PP_GSN_MAX_SMOOTHING_ANGLE, kSmoothingAngleDegrees);
  importer.SetPropertyInteger(AI_CONFIG_PP_SBP_REMOVE, aiPrimitiveType_POINT | aiPrimitiveType_LINE);
  model->scene = importer.ReadFile(file.string(), kImportSteps);
  if (!model->scene) {
    LogImportFailure(file, importer.GetErrorString());
    return nullptr;
  }
  // A scene that is incomplete or has no root node is reported the same way as one with no
  // triangles.
  if ((model->scene->mFlags & AI_SCENE_FLAGS_INCOMPLETE) || !model->scene->mRootNode ||
      !HasTriangles(*model->scene)) {
    LogImportFailure(file, "the model has no triangles");
    return nullptr;
  }
  return model;
}

}  // namespace zy
