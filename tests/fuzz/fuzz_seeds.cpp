// Writes the seed inputs of the fuzz targets into a folder: small ZIP
// archives made with libzip (stored, deflated, folders, mixed case, empty
// entries), record streams, world files and small images, so short runs
// start from valid data; script texts for the script targets.
#include <filesystem>
#include <fstream>
#include <string>

#include "assets/byte_writer.hpp"
#include "assets/zip_writer.hpp"
#include "fuzz/scene_record_inputs.hpp"
#include "fuzz/font_file_inputs.hpp"
#include "fuzz/net_inputs.hpp"
#include "fuzz/particle_file_inputs.hpp"
#include "fuzz/script_inputs.hpp"
#include "fuzz/server_inputs.hpp"
#include "fuzz/sound_inputs.hpp"
#include "fuzz/texture_inputs.hpp"
#include "fuzz/visual_file_inputs.hpp"
#include "fuzz/world_file_inputs.hpp"

namespace {

void Write(const std::filesystem::path& file, const std::string& bytes) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << bytes;
}

std::string Records() {
  zy::ByteWriter w;
  w.WriteByte(4);
  w.WriteText(u"Node");
  w.WriteByte(0);
  w.WriteInt32(-7);
  w.WriteByte(3);
  w.WriteFloat(0.5f);
  w.WriteByte(1);
  w.WriteInt16(12);
  return {w.Bytes().begin(), w.Bytes().end()};
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  const std::filesystem::path out = argv[1];
  using zy::testing::MakeZip;
  Write(out / "zip_bin" / "mixed.zip",
        MakeZip({{"Models/Ship.DVB", std::string(300, 's')},
                 {"scripts/", ""},
                 {"scripts/start.scp", "Log(x)\r\n", false},
                 {"empty.bin", ""}}));
  Write(out / "zip_bin" / "one.zip", MakeZip({{"a", "abcabcabcabc"}}));
  Write(out / "file_io" / "records.bin", Records());
  Write(out / "file_io" / "lines.txt", "\xEF\xBB\xBFline one\r\nline two\rthree\n");
  zy::fuzz::WriteSceneRecordSeeds(out / "scene_records");
  zy::fuzz::WriteTextureSeeds(out / "texture");
  zy::fuzz::WriteVisualFileSeeds(out / "visual_file");
  zy::fuzz::WriteWorldFileSeeds(out / "world_file");
  zy::fuzz::WriteParticleFileSeeds(out / "particle_file");
  zy::fuzz::WriteFontFileSeeds(out / "font_file");
  zy::fuzz::WriteNetSeeds(out);
  zy::fuzz::WriteServerSeeds(out);
  zy::fuzz::WriteScriptSeeds(out);
  zy::fuzz::WriteSoundSeeds(out);
  return 0;
}
