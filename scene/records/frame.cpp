// ZyFrame record and the parent/linked-frames bookkeeping.
#include "scene/records/frame.hpp"

#include <algorithm>

#include "scene/records/record_stream.hpp"

namespace zy {
namespace {
constexpr int32_t kFrameVersion = 1;
}

ZyFrame::~ZyFrame() {
  Unlink();
  for (ZyFrame* child : m_linked) child->m_parent = nullptr;
}

bool ZyFrame::Serialize(ZyFileIO& file) {
  RecordStream s(file);
  int32_t version = kFrameVersion;
  s.Int(version).Text(baseName).Text(name).Floats(matrix);
  return s.Ok();
}

void ZyFrame::CopyDataFrom(const ZyFrame& other) {
  name = other.name;
  baseName = other.baseName;
  matrix = other.matrix;
  fovDegrees = other.fovDegrees;
  fovRadians = other.fovRadians;
  cameraRatios = other.cameraRatios;
}

// A link that would close a loop is refused: parent chains are walked to
// build world matrices and must end.
void ZyFrame::LinkTo(ZyFrame& parent) {
  for (const ZyFrame* up = &parent; up; up = up->m_parent) {
    if (up == this) return;
  }
  Unlink();
  m_parent = &parent;
  parent.m_linked.push_back(this);
  baseName = parent.name;
}

void ZyFrame::Unlink() {
  if (!m_parent) return;
  auto& siblings = m_parent->m_linked;
  siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  m_parent = nullptr;
}

}  // namespace zy
