// MeshRenderer: prepares, binds and draws CZyMesh geometry on the main
// thread: textures from the texture database, static vertex/index buffer
// pairs filed in the state manager's vertex-buffer database, client arrays,
// the draw call and the triangle counter. Any number of renderers may share
// one state manager: what a mesh has been given lives on the mesh.
#pragma once

#include <cstdint>

namespace zy {

class CZyMesh;
class VertexBufferDB;
class ZyStateManager;
class ZyTextureDB;

class MeshRenderer {
 public:
  MeshRenderer(ZyStateManager& state, ZyTextureDB& textures);
  ~MeshRenderer();
  MeshRenderer(const MeshRenderer&) = delete;
  MeshRenderer& operator=(const MeshRenderer&) = delete;

  // Once per mesh (and again after its buffers were dropped): textures into
  // the material's slots, then the buffer pair for GPU meshes. A GPU mesh
  // whose buffers fail stays unprepared, drawn from memory, and is retried.
  void Prepare(CZyMesh& mesh);
  // Prepare for the mesh and every sub-mesh.
  void PrepareAll(CZyMesh& mesh);
  // Buffers (through the state manager's cached binding) and client arrays.
  // Prepares a mesh that is not prepared yet.
  void Bind(CZyMesh& mesh);
  // The draw call for the mesh's primitive kind; counts triangles. Binds
  // first when the mesh is not the one bound.
  void Draw(CZyMesh& mesh);

  // The mesh's own buffer pair from its vertex array and index list (a pair
  // it had is let go first). False when the device has no buffer objects,
  // the arrays do not hold what the counts say, or a generation failed.
  bool CreateBufferPair(CZyMesh& mesh);

  // Whether the mesh's counts fit its arrays, so binding and drawing stay
  // inside them.
  static bool Drawable(const CZyMesh& mesh);

 private:
  VertexBufferDB& VertexBuffers();
  bool IsBound(const CZyMesh& mesh);
  void SetClientArrays(const CZyMesh& mesh, const uint8_t* base);
  void SetTexCoordArrays(const CZyMesh& mesh, const uint8_t* base);
  void SetMultiTexCoordArrays(const CZyMesh& mesh, const uint8_t* base);
  void PointTexCoords(int unit, int size, const void* pointer, int stride);
  void DrawTriangles(const CZyMesh& mesh);
  void DrawStrip(const CZyMesh& mesh);

  ZyStateManager& m_state;
  ZyTextureDB& m_textures;
  const CZyMesh* m_clientMesh = nullptr;  // the mesh whose memory the client arrays point into
  int m_texCoordUnits;                    // units whose coordinate arrays may be enabled
};

}  // namespace zy
