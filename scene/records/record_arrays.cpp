// Arrays move as whole blocks of bytes; only a big-endian host swaps them.
#include "scene/records/record_arrays.hpp"

#include <algorithm>
#include <bit>
#include <cstring>

namespace zy {
namespace {

template <typename T>
T SwapBytes(T value) {
  // Copied through bytes so a float is reversed without reading it through an integer type; four
  // bytes 01 02 03 04 become 04 03 02 01.
  uint8_t bytes[sizeof(T)];
  std::memcpy(bytes, &value, sizeof(T));
  for (size_t i = 0; i < sizeof(T) / 2; ++i) std::swap(bytes[i], bytes[sizeof(T) - 1 - i]);
  std::memcpy(&value, bytes, sizeof(T));
  return value;
}

// Through a small cache-resident block, so the array is written once
// (no zero fill first) and every value stays aligned.
template <typename T>
bool ReadValues(ZyFileIO& file, size_t count, std::vector<T>& out) {
  // Dividing the bytes left avoids overflow in count * sizeof(T): with 10 bytes left, 3 floats
  // fail (10 / 4 = 2) before anything is allocated.
  if (count > file.Remaining() / sizeof(T)) return false;
  constexpr size_t kBlockValues = 4096;
  // 4096 values on the stack: 16 KiB for float or uint32_t, 8 KiB for uint16_t.
  T block[kBlockValues];
  std::vector<T> values;
  // Reserved once, so the inserts below never reallocate.
  values.reserve(count);
  while (values.size() < count) {
    const size_t n = std::min(kBlockValues, count - values.size());
    // On failure `values` is simply discarded, so `out` keeps its old contents.
    if (!file.ReadBytes({reinterpret_cast<uint8_t*>(block), n * sizeof(T)})) return false;
    // Chosen at compile time; little-endian hosts have no swap code at all.
    if constexpr (std::endian::native == std::endian::big) {
      for (size_t i = 0; i < n; ++i) block[i] = SwapBytes(block[i]);
    }
    values.insert(values.end(), block, block + n);
  }
  out = std::move(values);
  return true;
}

template <typename T>
bool WriteValues(ZyFileIO& file, std::span<const T> values) {
  std::vector<T> swapped;
  // The caller's span is never modified: a swapped copy is made and the span is pointed at it.
  if constexpr (std::endian::native == std::endian::big) {
    swapped.assign(values.begin(), values.end());
    for (T& value : swapped) value = SwapBytes(value);
    values = swapped;
  }
  const auto* bytes = reinterpret_cast<const uint8_t*>(values.data());
  // One write for the whole array; an empty span writes zero bytes.
  return file.WriteBytes({bytes, values.size() * sizeof(T)});
}

}  // namespace

bool ReadArray(ZyFileIO& file, size_t count, std::vector<float>& out) {
  return ReadValues(file, count, out);
}
bool ReadArray(ZyFileIO& file, size_t count, std::vector<uint16_t>& out) {
  return ReadValues(file, count, out);
}
bool ReadArray(ZyFileIO& file, size_t count, std::vector<uint32_t>& out) {
  return ReadValues(file, count, out);
}

bool WriteArray(ZyFileIO& file, std::span<const float> values) { return WriteValues(file, values); }
bool WriteArray(ZyFileIO& file, std::span<const uint16_t> values) {
  return WriteValues(file, values);
}
bool WriteArray(ZyFileIO& file, std::span<const uint32_t> values) {
  return WriteValues(file, values);
}

}  // namespace zy
