// ZyNode: one part of a visual: a frame, an optional mesh and the animation
// channels that move it. An instance node (for an entity's copy of a visual)
// shares the mesh and the channel list of the node it was made from; both
// are reference counted, so neither side can free what the other draws.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "assets/file_io.hpp"
#include "base/matrix4.hpp"
#include "scene/mesh/mesh.hpp"
#include "scene/records/animation_channel.hpp"
#include "scene/records/frame.hpp"

namespace zy {

class ZyNodeAnimation;  // scene/animation/node_animation.hpp

using ChannelList = std::vector<std::unique_ptr<ZyAnimationChannel>>;

class ZyNode : public ZyFileIO {
 public:
  ZyNode();
  ~ZyNode() override;
  bool Serialize(ZyFileIO& file) override;

  ZyFrame& Frame() { return m_frame; }
  const ZyFrame& Frame() const { return m_frame; }
  const std::shared_ptr<CZyMesh>& Mesh() const { return m_mesh; }
  void SetMesh(std::shared_ptr<CZyMesh> mesh) { m_mesh = std::move(mesh); }

  const ChannelList& Channels() const { return *m_channels; }
  // Appends to the list this node shares with its instances.
  void AddChannel(std::unique_ptr<ZyAnimationChannel> channel);
  ZyAnimationChannel* FindChannel(std::u16string_view name) const;

  // A node that shares this one's mesh and channels, with a copy of its
  // frame data, matrices and scale factor.
  std::unique_ptr<ZyNode> MakeInstance() const;
  bool IsShared() const { return m_shared; }

  // What this node plays and carries; made on first use, never shared
  // with the database node.
  ZyNodeAnimation* Animation() const { return m_animation.get(); }
  ZyNodeAnimation& EnsureAnimation();

  const Matrix4& BindMatrix() const { return m_bind; }
  const Matrix4& InverseBindMatrix() const { return m_inverseBind; }
  void SetBindMatrix(const Matrix4& bind);

  Matrix4 worldMatrix = kIdentityMatrix4;
  float scaleFactor = 1.0f;
  uint32_t createdMs = 0;
  int32_t index = -1;  // position in its visual

 private:
  bool SerializeChannels(ZyFileIO& file, int32_t count);

  ZyFrame m_frame;
  std::shared_ptr<CZyMesh> m_mesh;
  std::shared_ptr<ChannelList> m_channels;
  bool m_shared = false;
  Matrix4 m_bind = kIdentityMatrix4;
  Matrix4 m_inverseBind = kIdentityMatrix4;
  std::unique_ptr<ZyNodeAnimation> m_animation;
};

}  // namespace zy
