// CZyIndecie: the index list record and the conversion of old 32-bit lists.
#include <algorithm>

#include "scene/mesh/mesh.hpp"
#include "scene/records/record_arrays.hpp"
#include "scene/records/record_stream.hpp"

namespace zy {
namespace {
constexpr int32_t kIndexListVersion = 1;
// Old records keep lists longer than this at 32 bits.
constexpr size_t kLongestShortList = 65533;
constexpr uint32_t kLargest16BitIndex = 0xFFFF;
}  // namespace

CZyIndecie::CZyIndecie(const CZyIndecie& other) : ZyFileIO() { *this = other; }

CZyIndecie& CZyIndecie::operator=(const CZyIndecie& other) {
  type = other.type;
  indices16 = other.indices16;
  indices32 = other.indices32;
  return *this;
}

CZyIndecie::~CZyIndecie() = default;

// A type other than the two index types is refused: the count would say
// nothing about how many bytes follow.
bool CZyIndecie::Serialize(ZyFileIO& file) {
  RecordStream s(file);
  if (s.Writing() && type != kIndexType16 && type != kIndexType32) return false;
  int32_t version = kIndexListVersion;
  int32_t stored_type = type;
  int32_t count = Count();
  s.Int(version).Int(stored_type).Int(count);
  if (!s.Ok() || (stored_type != kIndexType16 && stored_type != kIndexType32)) return false;
  if (s.Writing()) {
    return type == kIndexType16 ? WriteArray(file, indices16) : WriteArray(file, indices32);
  }
  if (count < 0) return false;
  std::vector<uint16_t> short_list;
  std::vector<uint32_t> long_list;
  const bool ok = stored_type == kIndexType16 ? ReadArray(file, size_t(count), short_list)
                                              : ReadArray(file, size_t(count), long_list);
  if (!ok) return false;
  type = stored_type;
  indices16 = std::move(short_list);
  indices32 = std::move(long_list);
  return true;
}

// Cutting values above 65535 to 16 bits would point them at other vertices,
// so the largest value decides as well as the count.
void CZyIndecie::SetFrom32(std::vector<uint32_t> values) {
  const bool fits_16 =
      values.size() <= kLongestShortList &&
      std::all_of(values.begin(), values.end(), [](uint32_t v) { return v <= kLargest16BitIndex; });
  indices16.clear();
  indices32.clear();
  if (!fits_16) {
    type = kIndexType32;
    indices32 = std::move(values);
    return;
  }
  type = kIndexType16;
  indices16.assign(values.begin(), values.end());
}

}  // namespace zy
