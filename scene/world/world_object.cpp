// The world object record: reference base, folder, identifier, name, frame,
// bounds, region, class, the mesh (primary objects only), the light, the
// link identifiers. Every count is bounded by the bytes left.
#include "scene/world/world_object.hpp"

#include "scene/records/record_stream.hpp"
#include "scene/records/upper_key.hpp"

namespace zy {

ZyWorldObject::~ZyWorldObject() = default;

void ZyWorldObject::SetName(std::u16string text) {
  m_name = std::move(text);
  m_key = UpperKey(m_name);
}

bool ZyWorldObject::FiledAsAlwaysDrawn() const {
  if (alwaysDrawnClass == 0) return false;
  return mesh ? mesh->hidden == 0 : light != nullptr;
}

bool ZyWorldObject::Serialize(ZyFileIO& file) {
  RecordStream s(file);
  uint8_t has_mesh = mesh && !IsReference() && mesh->HasRecord() ? 1 : 0;
  uint8_t has_light = light ? 1 : 0;
  s.Int(referenceBase).Text(folder).Int(id).Text(m_name).Record(frame).Record(bounds);
  s.Record(region).Byte(alwaysDrawnClass).Byte(has_mesh);
  if (s.Reading()) {
    m_key = UpperKey(m_name);
    mesh = has_mesh != 0 ? std::make_shared<CZyMesh>() : nullptr;
  }
  if (s.Ok() && has_mesh != 0) s.Record(*mesh);
  // A reference draws its base's mesh: one its record carries anyway is
  // read past and dropped (it would be neither prepared, released nor
  // written again).
  if (s.Reading() && IsReference()) mesh.reset();
  s.Byte(has_light);
  if (s.Ok() && s.Reading()) light = has_light != 0 ? std::make_unique<ZyLight>() : nullptr;
  if (s.Ok() && has_light != 0) s.Record(*light);
  int32_t link_count = static_cast<int32_t>(links.size());
  s.Count(link_count);
  if (!s.Ok()) return false;
  if (s.Reading()) {
    if (static_cast<size_t>(link_count) > file.Remaining() / sizeof(int32_t)) return false;
    links.assign(static_cast<size_t>(link_count), 0);
  }
  for (int32_t& link : links) s.Int(link);
  return s.Ok();
}

bool RegionIsEmpty(const ZyBox& region) {
  return !(region.max.x - region.min.x > 0.0f) && !(region.max.y - region.min.y > 0.0f);
}

}  // namespace zy
