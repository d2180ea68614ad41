// World matrices of the nodes of an entity's bound visuals, the way the
// renderer places them: a node's local matrix under its parent node's world
// matrix; a root node under its instance's base: the entity's matrix, the
// world matrix of the node it is attached to, or the camera.
#pragma once

#include "scene/entity/entity.hpp"

namespace zy {

// Instances are placed in bind order; one attached to a node of an instance
// bound after it uses that node's matrix of the previous update.
void UpdateVisualWorldMatrices(ZyEntity& entity, const Matrix4& camera);

// The base transform of one bound instance (before its nodes' own matrices).
Matrix4 AttachmentBase(const ZyEntity& entity, const ZyBoundVisual& bound, const Matrix4& camera);

}  // namespace zy
