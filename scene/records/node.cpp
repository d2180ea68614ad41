// ZyNode record (frame, scale, optional mesh, channels, bind matrix),
// channel lookup and instancing.
#include "scene/records/node.hpp"

#include "scene/animation/node_animation.hpp"
#include "scene/records/record_stream.hpp"

namespace zy {
namespace {
constexpr int32_t kNodeVersion = 1;
}

// The channel list exists from construction, so every method may dereference m_channels without a
// null check.
ZyNode::ZyNode() : m_channels(std::make_shared<ChannelList>()) { m_frame.SetOwner(this); }

ZyNode::~ZyNode() = default;

ZyNodeAnimation& ZyNode::EnsureAnimation() {
  // Made on first use only; an instance from MakeInstance starts without one.
  if (!m_animation) m_animation = std::make_unique<ZyNodeAnimation>();
  return *m_animation;
}

bool ZyNode::Serialize(ZyFileIO& file) {
  RecordStream s(file);
  int32_t version = kNodeVersion;
  // Writing: a mesh without a record is written as no mesh. Reading: overwritten by the stored
  // flag.
  int32_t has_mesh = (m_mesh && m_mesh->HasRecord()) ? 1 : 0;
  int32_t channel_count = static_cast<int32_t>(m_channels->size());
  s.Int(version).Int(has_mesh).Count(channel_count).Record(m_frame).Float(scaleFactor);
  // A read drops any mesh the node held (even one shared with instances) and makes a fresh one
  // only when the flag is set.
  if (s.Ok() && s.Reading()) m_mesh = has_mesh != 0 ? std::make_shared<CZyMesh>() : nullptr;
  if (s.Ok() && m_mesh && has_mesh != 0) s.Record(*m_mesh);
  // The channels are read only when the header succeeded, and the bind matrix only when the
  // channels did.
  const bool ok = s.Ok() && SerializeChannels(file, channel_count) && s.Floats(m_bind).Ok();
  // Recomputed after any read, even one that stopped short, so the inverse always matches whatever
  // m_bind now holds.
  if (s.Reading()) m_inverseBind = InverseMatrix4(m_bind);
  return ok;
}

// A read gives the node a list of its own (it stops being an instance).
bool ZyNode::SerializeChannels(ZyFileIO& file, int32_t count) {
  RecordStream s(file);
  if (s.Writing()) {
    for (const auto& channel : *m_channels) s.Record(*channel);
    return s.Ok();
  }
  auto list = std::make_shared<ChannelList>();
  // Stops at the first channel that fails; that channel is not added.
  for (int32_t i = 0; i < count && s.Ok(); ++i) {
    auto channel = std::make_unique<ZyAnimationChannel>();
    if (s.Record(*channel).Ok()) list->push_back(std::move(channel));
  }
  // Instances made earlier keep the old list through their own shared pointer.
  m_channels = std::move(list);
  m_shared = false;
  return s.Ok();
}

void ZyNode::AddChannel(std::unique_ptr<ZyAnimationChannel> channel) {
  if (channel) m_channels->push_back(std::move(channel));
}

ZyAnimationChannel* ZyNode::FindChannel(std::u16string_view name) const {
  for (const auto& channel : *m_channels) {
    if (channel->name == name) return channel.get();
  }
  return nullptr;
}

std::unique_ptr<ZyNode> ZyNode::MakeInstance() const {
  auto instance = std::make_unique<ZyNode>();
  instance->m_frame.CopyDataFrom(m_frame);
  instance->m_mesh = m_mesh;
  // The same shared list, so a channel added through either node is seen by both until one of them
  // reads.
  instance->m_channels = m_channels;
  instance->m_shared = true;
  instance->m_bind = m_bind;
  instance->m_inverseBind = m_inverseBind;
  instance->worldMatrix = worldMatrix;
  instance->scaleFactor = scaleFactor;
  return instance;
}

void ZyNode::SetBindMatrix(const Matrix4& bind) {
  m_bind = bind;
  // Kept in step with the bind matrix so users never invert it themselves.
  m_inverseBind = InverseMatrix4(bind);
}

}  // namespace zy
