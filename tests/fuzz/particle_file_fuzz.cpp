// Fuzzes particle system files (".psy"). A read must stay inside the data
// whatever its counts say and give nothing when it fails. Systems that read
// go into a database; a copy of each runs a few frames (emission, ageing,
// frames, the batch, whose indices must stay inside its vertices), and the
// file is written and read back: what the engine writes it must read.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "assets/file_io.hpp"
#include "base/rotation.hpp"
#include "fuzz/fuzz_log.hpp"
#include "platform/random.hpp"
#include "platform/text.hpp"
#include "scene/particles/particle_file.hpp"
#include "scene/particles/particle_system_db.hpp"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

void CheckBatch(const zy::ZyParticleSystemCopy& copy) {
  const zy::CZyMesh* batch = copy.Batch();
  Check(batch != nullptr);
  const size_t vertices = size_t(batch->vertexCount);
  Check(batch->vertices.size() >= vertices * size_t(batch->format->stride));
  for (uint32_t index : batch->indices.indices32) Check(index < vertices);
}

void RunCopies(zy::ZyParticleSystemDB& db) {
  const zy::Matrix4 camera = zy::RotationY(30.0f);
  for (const zy::ZyParticleSystem* system : db.Systems()) {
    auto copy = db.MakeCopy(system->settings.name, 0);
    Check(copy != nullptr);
    copy->SetEmitterMatrix(zy::TranslationMatrix({1, 2, 3}));
    for (uint32_t frame = 1; frame <= 40; ++frame) {
      copy->UpdateAndDraw(db, frame * 7, camera);
      CheckBatch(*copy);
    }
  }
}

std::filesystem::path ScratchPath() {
  return std::filesystem::temp_directory_path() /
         ("zy_fuzz_particle_file." + std::to_string(::getpid()));
}

void WriteAndReadBack(zy::ZyParticleSystemDB& db) {
  const std::u16string path = zy::Utf8ToUtf16(ScratchPath().string());
  zy::ZyFileIO out;
  if (!out.Open(nullptr, true, path, zy::ZyFileIO::kWrite)) return;
  Check(zy::WriteParticleSystemFile(out, db.Systems()));
  Check(out.Close());
  zy::ZyFileIO in;
  Check(in.Open(nullptr, true, path, zy::ZyFileIO::kRead));
  std::error_code ignored;
  std::filesystem::remove(ScratchPath(), ignored);
  zy::ZyRandom random(1);
  zy::ParticleSystemList again;
  Check(zy::ReadParticleSystemFile(in, random, again));
  Check(again.size() == db.Count());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool silenced = (zy::fuzz::SilenceLog(), true);
  (void)silenced;
  zy::ZyFileIO file;
  file.OpenMemory(zy::ByteBuffer(data, data + size));
  zy::ZyRandom random(1);
  zy::ParticleSystemList systems;
  if (!zy::ReadParticleSystemFile(file, random, systems)) {
    Check(systems.empty());
    return 0;
  }
  zy::ZyParticleSystemDB db;
  db.Replace(std::move(systems));
  RunCopies(db);
  WriteAndReadBack(db);
  return 0;
}
