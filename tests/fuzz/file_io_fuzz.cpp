// Fuzzes the record reads of ZyFileIO: the input is both the data and the
// sequence of reads (each step's kind is taken from the data itself), so
// reads land at every offset. A failed read must leave the destination and
// the position alone; line reads must end.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "assets/byte_reader.hpp"
#include "assets/file_io.hpp"
#include "fuzz/fuzz_log.hpp"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

template <typename T>
void ReadOrKeep(zy::ByteReader& reader, bool (zy::ByteReader::*read)(T&), T sentinel) {
  const size_t before = reader.Position();
  T value = sentinel;
  if (!(reader.*read)(value)) {
    Check(reader.Position() == before);
    Check(std::memcmp(&value, &sentinel, sizeof(T)) == 0);
  }
}

void ReadRecords(const uint8_t* data, size_t size) {
  zy::ByteReader reader({data, size});
  uint8_t kind = 0;
  while (reader.ReadByte(kind)) {
    switch (kind % 5) {
      case 0: ReadOrKeep<int32_t>(reader, &zy::ByteReader::ReadInt32, 0x5A5A5A5A); break;
      case 1: ReadOrKeep<int16_t>(reader, &zy::ByteReader::ReadInt16, 0x5A5A); break;
      case 2: ReadOrKeep<uint8_t>(reader, &zy::ByteReader::ReadByte, 0x5A); break;
      case 3: ReadOrKeep<float>(reader, &zy::ByteReader::ReadFloat, 1.5f); break;
      case 4: {
        const size_t before = reader.Position();
        std::u16string text = u"kept";
        if (reader.ReadText(text)) {
          Check(reader.Position() == before + 4 + 2 * text.size());
        } else {
          Check(reader.Position() == before && text == u"kept");
        }
        break;
      }
    }
  }
}

void ReadLines(const uint8_t* data, size_t size) {
  zy::ZyFileIO file;
  file.OpenMemory(zy::ByteBuffer(data, data + size), size % 2 == 0);
  std::u16string line;
  size_t lines = 0;
  while (file.ReadLine(line)) Check(++lines <= size);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool silenced = (zy::fuzz::SilenceLog(), true);
  (void)silenced;
  ReadRecords(data, size);
  ReadLines(data, size);
  return 0;
}
