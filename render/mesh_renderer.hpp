// MeshRenderer: prepares, binds and draws CZyMesh geometry on the main
// thread: textures from the texture database, static vertex/index buffer
// pairs filed in the vertex-buffer database, client arrays, the draw call
// and the triangle counter.
#pragma once

namespace zy {

class CZyMesh;
class ZyStateManager;
class ZyTextureDB;

class MeshRenderer {
 public:
  MeshRenderer(ZyStateManager& state, ZyTextureDB& textures);
  ~MeshRenderer();
  MeshRenderer(const MeshRenderer&) = delete;
  MeshRenderer& operator=(const MeshRenderer&) = delete;

  // Once per mesh (and again after its buffers were dropped): textures into
  // the material's slots, then the buffer pair for GPU meshes.
  void Prepare(CZyMesh& mesh);
  // Prepare for the mesh and every sub-mesh.
  void PrepareAll(CZyMesh& mesh);
  // Buffers (through the state manager's cached binding) and client arrays.
  void Bind(CZyMesh& mesh);
  // The draw call for the mesh's primitive kind; counts triangles.
  void Draw(CZyMesh& mesh);

 private:
  ZyStateManager& m_state;
  ZyTextureDB& m_textures;
};

}  // namespace zy
