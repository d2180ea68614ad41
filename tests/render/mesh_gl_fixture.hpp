// A state manager, texture database and mesh renderer over a recording GL
// that answers the probe like a described driver; the GL can be told to
// hand out 0 from a chosen buffer generation. Meshes come from the scene
// tests' hand-built records.
#pragma once

#include <memory>

#include "assets/file_io.hpp"
#include "render/gl/state_manager.hpp"
#include "render/mesh/mesh_renderer.hpp"
#include "render/texture/texture_db.hpp"
#include "render_test_support.hpp"
#include "scene/mesh/mesh.hpp"
#include "scene/mesh_bytes.hpp"

namespace zy::testing {

class BufferFailGl : public RecordingGlApi {
 public:
  int zeroOnGeneration = 0;  // 1-based; 0: never

  void GenBuffers(GLsizei n, GLuint* buffers) override {
    if (++m_generations == zeroOnGeneration) {
      for (GLsizei i = 0; i < n; ++i) buffers[i] = 0;
      calls.push_back({"GenBuffers", {double(n), 0.0}});
      return;
    }
    RecordingGlApi::GenBuffers(n, buffers);
  }

 private:
  int m_generations = 0;
};

struct MeshGl {
  explicit MeshGl(const FakeDriver& driver = {}) {
    auto owned = std::make_unique<BufferFailGl>();
    const auto answers = MakeDriverGl(driver);
    owned->strings = answers->strings;
    owned->integers = answers->integers;
    owned->floats = answers->floats;
    gl = owned.get();
    auto device = std::make_unique<RenderDevice>(std::move(owned), [](int) { return false; });
    device->InitRenderSurface(surface);
    state = std::make_unique<ZyStateManager>(std::move(device));
    textures = std::make_unique<ZyTextureDB>(state->Gl(), state->Cache(), state->Device().Caps());
    renderer = std::make_unique<MeshRenderer>(*state, *textures);
    gl->calls.clear();
  }

  VertexBufferDB& Buffers() { return state->VertexBuffers(); }

  BufferFailGl* gl = nullptr;
  FakeSurface surface;
  std::unique_ptr<ZyStateManager> state;
  std::unique_ptr<ZyTextureDB> textures;
  std::unique_ptr<MeshRenderer> renderer;
};

inline FakeDriver DriverWithout(const std::string& extension) {
  FakeDriver driver;
  const size_t at = driver.extensions.find(extension);
  if (at != std::string::npos) driver.extensions.erase(at, extension.size());
  return driver;
}

inline std::shared_ptr<CZyMesh> MeshFrom(const MeshFixture& fixture) {
  auto mesh = std::make_shared<CZyMesh>();
  ZyFileIO file;
  file.OpenMemory(MeshRecordV4(fixture).Buffer());
  if (!mesh->Serialize(file)) ADD_FAILURE() << "the mesh fixture does not read";
  return mesh;
}

}  // namespace zy::testing
