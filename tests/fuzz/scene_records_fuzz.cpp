// Fuzzes the scene records read from engine files: frames, nodes, visuals,
// materials, lights, channels, particle keys and whole visual lists. A read
// must end inside the data whatever the counts say, and what it builds must
// hold together: frames linked only to earlier nodes, and every visual of
// the database found again by its name and its uid.
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "assets/file_io.hpp"
#include "fuzz/fuzz_log.hpp"
#include "fuzz/scene_record_inputs.hpp"
#include "scene/records/animation_channel.hpp"
#include "scene/records/box.hpp"
#include "scene/records/light.hpp"
#include "scene/records/particle_key.hpp"
#include "scene/records/visual.hpp"
#include "scene/records/visual_db.hpp"

namespace {

using zy::fuzz::SceneRecordKind;

void Check(bool condition) {
  if (!condition) std::abort();
}

void CheckLinks(const zy::ZyVisual& visual) {
  for (size_t i = 0; i < visual.NodeCount(); ++i) {
    const zy::ZyFrame* parent = visual.NodeAt(i)->Frame().Parent();
    if (!parent) continue;
    Check(parent->Owner() && parent->Owner()->index < static_cast<int32_t>(i));
  }
}

void ReadVisualList(zy::ZyFileIO& file, bool replace) {
  zy::ZyVisualDB db;
  db.replaceOnLoad = replace;
  db.ReadVisualList(file, 0);
  // Uids are handed out from 1 and reused, so they stay dense.
  for (uint32_t uid = 1; uid <= db.Count(); ++uid) {
    const zy::ZyVisual* visual = db.FindByUid(uid);
    Check(visual && db.FindByName(visual->Name()) == visual);
    CheckLinks(*visual);
  }
}

template <typename Record>
void ReadOne(zy::ZyFileIO& file) {
  Record record;
  record.Serialize(file);
}

// The low four bits pick the kind; the top bit is the replace-on-load flag
// of a visual list.
void ReadKind(uint8_t selector, zy::ZyFileIO& file) {
  switch (static_cast<SceneRecordKind>(selector & 0x0F)) {
    case SceneRecordKind::kBox: ReadOne<zy::ZyBox>(file); break;
    case SceneRecordKind::kFrame: ReadOne<zy::ZyFrame>(file); break;
    case SceneRecordKind::kColor: ReadOne<zy::ZyMaterialColor>(file); break;
    case SceneRecordKind::kMaterial: ReadOne<zy::ZyMaterial>(file); break;
    case SceneRecordKind::kLight: ReadOne<zy::ZyLight>(file); break;
    case SceneRecordKind::kChannel: ReadOne<zy::ZyAnimationChannel>(file); break;
    case SceneRecordKind::kParticleKey: ReadOne<zy::ZyParticleKey>(file); break;
    case SceneRecordKind::kNode: ReadOne<zy::ZyNode>(file); break;
    case SceneRecordKind::kVisual: {
      zy::ZyVisual visual;
      visual.Serialize(file);
      CheckLinks(visual);
      break;
    }
    case SceneRecordKind::kVisualList: ReadVisualList(file, selector & 0x80); break;
    default: break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool silenced = (zy::fuzz::SilenceLog(), true);
  (void)silenced;
  if (size == 0) return 0;
  zy::ZyFileIO file;
  file.OpenMemory(zy::ByteBuffer(data + 1, data + size));
  ReadKind(data[0], file);
  return 0;
}
