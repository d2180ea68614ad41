// Node world matrices of bound visuals.
#include "scene/entity/entity_transforms.hpp"

#include "scene/records/node.hpp"

namespace zy {
namespace {

const Matrix4* LinkWorld(const ZyBoundVisual& bound) {
  if (!bound.linkFrame || !bound.linkFrame->Owner()) return nullptr;
  return &bound.linkFrame->Owner()->worldMatrix;
}

}  // namespace

Matrix4 AttachmentBase(const ZyEntity& entity, const ZyBoundVisual& bound, const Matrix4& camera) {
  const Matrix4* link = LinkWorld(bound);
  switch (bound.attachment) {
    case Attachment::kNode: return link ? *link : entity.Matrix();
    case Attachment::kCamera: return link ? *link : camera;
    case Attachment::kNone: break;
  }
  return entity.Matrix();
}

// Nodes come after the node they are linked to (visual records are read
// that way), so one pass in list order finds every parent already placed.
void UpdateVisualWorldMatrices(ZyEntity& entity, const Matrix4& camera) {
  for (const ZyBoundVisual& bound : entity.Visuals()) {
    if (!bound.instance) continue;
    const Matrix4 base = AttachmentBase(entity, bound, camera);
    for (const auto& node : bound.instance->Nodes()) {
      const ZyFrame* parent = node->Frame().Parent();
      const Matrix4& above =
          (parent && parent->Owner()) ? parent->Owner()->worldMatrix : base;
      node->worldMatrix = Multiply(node->Frame().matrix, above);
    }
  }
}

}  // namespace zy
