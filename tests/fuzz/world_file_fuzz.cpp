// Fuzzes world files (".zyx") and folder files: the same bytes are read as
// both. A read must end inside the data whatever the counts say and give
// nothing when it fails. A world that reads is put in place as the loader
// does (references then draw their base's mesh or none), rays and a sphere
// go through its octree, and it is written out and read again: what the
// engine writes it must read back, the same size when written once more.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "assets/file_io.hpp"
#include "fuzz/fuzz_log.hpp"
#include "platform/text.hpp"
#include "scene/world/world_data.hpp"
#include "scene/world/world_file.hpp"

namespace {

using ObjectList = std::vector<std::unique_ptr<zy::ZyWorldObject>>;

void Check(bool condition) {
  if (!condition) std::abort();
}

// The file the written worlds go through, one per fuzzing process; each
// write is removed once it was read back (a fuzzing run may end without
// running destructors).
class WorldScratchFile {
 public:
  WorldScratchFile()
      : m_path(std::filesystem::temp_directory_path() /
               ("zy_fuzz_world_file." + std::to_string(::getpid()))) {}
  std::u16string EnginePath() const { return zy::Utf8ToUtf16(m_path.string()); }
  void Remove() const {
    std::error_code ignored;
    std::filesystem::remove(m_path, ignored);
  }

 private:
  std::filesystem::path m_path;
};

const WorldScratchFile& Scratch() {
  static const WorldScratchFile scratch;
  return scratch;
}

// Writes with `write`, then reads the file back with `read`; the bytes
// written, or nothing when the file would not open.
template <typename Write, typename Read>
size_t WriteAndReadBack(Write write, Read read) {
  zy::ZyFileIO out;
  if (!out.Open(nullptr, true, Scratch().EnginePath(), zy::ZyFileIO::kWrite)) return 0;
  Check(write(out));
  Check(out.Close());
  zy::ZyFileIO in;
  Check(in.Open(nullptr, true, Scratch().EnginePath(), zy::ZyFileIO::kRead));
  const size_t size = in.ReadWhole().size();
  Scratch().Remove();
  read(in);
  return size;
}

void CastThrough(const zy::ZyOctTree& tree) {
  const zy::ZyBox& box = tree.Box();
  const zy::Point3 low = box.min;
  const zy::Point3 high = box.max;
  const zy::Point3 centre = {(low.x + high.x) * 0.5f, (low.y + high.y) * 0.5f,
                             (low.z + high.z) * 0.5f};
  const zy::Point3 rays[][2] = {
      {low, high},
      {high, low},
      {{centre.x, high.y + 1.0f, centre.z}, {centre.x, low.y - 1.0f, centre.z}},
      {{low.x - 1.0f, centre.y, centre.z}, {high.x + 1.0f, centre.y, centre.z}},
      {{centre.x, centre.y, high.z}, {centre.x, centre.y, low.z}},
  };
  for (const auto& ray : rays) {
    tree.RayCast(ray[0], ray[1]);
    tree.LineOfSight(ray[0], ray[1]);
  }
  tree.ObjectsAt(centre);
  tree.SpherePushOut(low, centre, 0.25f * (high.x - low.x));
  // Straight down through the middle of the first triangle of the centre leaf.
  const zy::OctNode& leaf = tree.LeafAt(centre);
  if (leaf.triangles.empty()) return;
  const auto& v = leaf.triangles.front().vertex;
  const zy::Point3 middle = {(v[0].x + v[1].x + v[2].x) / 3.0f, (v[0].y + v[1].y + v[2].y) / 3.0f,
                             (v[0].z + v[1].z + v[2].z) / 3.0f};
  tree.RayCast({middle.x, high.y, middle.z}, {middle.x, low.y, middle.z});
}

// References draw their base's mesh or none.
void CheckReferences(const zy::ZyWorldData& world) {
  for (const zy::ZyWorldObject* object : world.Objects()) {
    if (!object->IsReference() || !object->mesh) continue;
    const zy::ZyWorldObject* base = world.FindById(object->referenceBase);
    Check(base && base->mesh == object->mesh);
  }
}

void ExerciseWorld(zy::ZyWorldFile& read) {
  zy::ZyWorldData world;
  world.Replace(std::move(read.objects), std::move(read.tree));
  CheckReferences(world);
  if (world.Tree()) CastThrough(*world.Tree());
  const auto write = [&world](zy::ZyFileIO& file) { return zy::WriteWorldFile(file, world); };
  zy::ZyWorldFile again;
  const size_t first = WriteAndReadBack(
      write, [&again](zy::ZyFileIO& file) { Check(zy::ReadWorldFile(file, again)); });
  if (first == 0) return;
  Check(again.objects.size() == world.Count() &&
        (again.tree != nullptr) == (world.Tree() != nullptr));
  // Written again from what was read back: the same objects, the same size.
  zy::ZyWorldData copy;
  copy.Replace(std::move(again.objects), std::move(again.tree));
  const auto write_copy = [&copy](zy::ZyFileIO& file) { return zy::WriteWorldFile(file, copy); };
  Check(WriteAndReadBack(write_copy, [](zy::ZyFileIO&) {}) == first);
  // Deleting an object of what was read: its references, the links to it
  // and its entries in the tree go with it.
  const std::vector<zy::ZyWorldObject*> objects = copy.Objects();
  if (!objects.empty()) copy.Delete(objects.front()->Name());
}

void ReadAsWorld(const uint8_t* data, size_t size) {
  zy::ZyFileIO file;
  file.OpenMemory(zy::ByteBuffer(data, data + size));
  zy::ZyWorldFile world;
  if (!zy::ReadWorldFile(file, world)) {
    Check(world.objects.empty() && !world.tree);
    return;
  }
  ExerciseWorld(world);
}

void ReadAsFolder(const uint8_t* data, size_t size) {
  zy::ZyFileIO file;
  file.OpenMemory(zy::ByteBuffer(data, data + size));
  ObjectList objects;
  if (!zy::ReadObjectList(file, objects)) {
    Check(objects.empty());
    return;
  }
  std::vector<zy::ZyWorldObject*> pointers;
  for (const auto& object : objects) pointers.push_back(object.get());
  const size_t count = objects.size();
  WriteAndReadBack([&pointers](zy::ZyFileIO& out) { return zy::WriteObjectList(out, pointers); },
                   [count](zy::ZyFileIO& in) {
                     ObjectList again;
                     Check(zy::ReadObjectList(in, again) && again.size() == count);
                   });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool silenced = (zy::fuzz::SilenceLog(), true);
  (void)silenced;
  ReadAsWorld(data, size);
  ReadAsFolder(data, size);
  return 0;
}
