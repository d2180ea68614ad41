// MeshRenderer: not drawing yet; the buffer and draw paths follow.
#include "render/mesh_renderer.hpp"

namespace zy {

MeshRenderer::MeshRenderer(ZyStateManager& state, ZyTextureDB& textures)
    : m_state(state), m_textures(textures) {}
MeshRenderer::~MeshRenderer() = default;
void MeshRenderer::Prepare(CZyMesh&) {}
void MeshRenderer::PrepareAll(CZyMesh&) {}
void MeshRenderer::Bind(CZyMesh&) {}
void MeshRenderer::Draw(CZyMesh&) {}

}  // namespace zy
