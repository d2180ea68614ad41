// Reading and writing world and folder files. Every count is bounded by the
// bytes left, and an object whose matrix is not finite refuses the file.
#include "scene/world/world_file.hpp"

#include "scene/entity/command_numbers.hpp"
#include "scene/records/record_stream.hpp"

namespace zy {
namespace {

// The fewest bytes an object record takes (empty texts, no mesh, light or
// links; the frame counted as nothing): a count above the bytes left over
// this is a damaged file.
constexpr size_t kMinObjectBytes = 4 + 4 + 4 + 4 + 24 + 24 + 1 + 1 + 1 + 4;

bool ReadObjects(ZyFileIO& file, int32_t count,
                 std::vector<std::unique_ptr<ZyWorldObject>>& out) {
  out.clear();
  if (static_cast<size_t>(count) > file.Remaining() / kMinObjectBytes) return false;
  out.reserve(static_cast<size_t>(count));
  for (int32_t i = 0; i < count; ++i) {
    auto object = std::make_unique<ZyWorldObject>();
    if (!object->Serialize(file) || !IsFiniteMatrix(object->Matrix())) {
      out.clear();
      return false;
    }
    out.push_back(std::move(object));
  }
  return true;
}

bool WriteObjects(ZyFileIO& file, const std::vector<ZyWorldObject*>& objects) {
  for (ZyWorldObject* object : objects) {
    if (!object->Serialize(file)) return false;
  }
  return true;
}

}  // namespace

bool ReadWorldFile(ZyFileIO& file, ZyWorldFile& out) {
  RecordStream s(file);
  int32_t version = 0;
  int32_t count = 0;
  uint8_t has_tree = 0;
  s.Int(version).Count(count).Byte(has_tree);
  if (!s.Ok()) return false;
  auto tree = has_tree != 0 ? std::make_unique<ZyOctTree>() : nullptr;
  if (tree && !tree->Serialize(file)) return false;
  if (!ReadObjects(file, count, out.objects)) return false;
  out.tree = std::move(tree);
  return true;
}

bool WriteWorldFile(ZyFileIO& file, const ZyWorldData& world) {
  RecordStream s(file);
  const std::vector<ZyWorldObject*> objects = world.Objects();
  int32_t version = ZyWorldFile::kVersion;
  int32_t count = static_cast<int32_t>(objects.size());
  uint8_t has_tree = world.Tree() ? 1 : 0;
  s.Int(version).Count(count).Byte(has_tree);
  if (s.Ok() && world.Tree()) s.Record(*world.Tree());
  return s.Ok() && WriteObjects(file, objects);
}

bool ReadObjectList(ZyFileIO& file, std::vector<std::unique_ptr<ZyWorldObject>>& out) {
  RecordStream s(file);
  int32_t count = 0;
  s.Count(count);
  return s.Ok() && ReadObjects(file, count, out);
}

bool WriteObjectList(ZyFileIO& file, const std::vector<ZyWorldObject*>& objects) {
  RecordStream s(file);
  int32_t count = static_cast<int32_t>(objects.size());
  s.Count(count);
  return s.Ok() && WriteObjects(file, objects);
}

}  // namespace zy
