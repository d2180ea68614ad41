// Encoding and decoding of text list files.
#include "script/dyn/dyn_list_file.hpp"

#include <string>

namespace zy {
namespace {

class Writer {
 public:
  void U8(uint8_t v) { m_bytes.push_back(v); }
  // Little-endian: 0x01020304 is written as 04 03 02 01, the order Reader::U32 expects.
  void U32(uint32_t v) {
    for (int shift = 0; shift < 32; shift += 8) m_bytes.push_back(static_cast<uint8_t>(v >> shift));
  }
  // The count is in UTF-16 code units, not bytes; each unit follows with its low byte first.
  void Text(const std::u16string& text) {
    U32(static_cast<uint32_t>(text.size()));
    for (char16_t unit : text) {
      m_bytes.push_back(static_cast<uint8_t>(unit & 0xFF));
      m_bytes.push_back(static_cast<uint8_t>(unit >> 8));
    }
  }
  // Moves the buffer out, leaving the writer empty.
  std::vector<uint8_t> Take() { return std::move(m_bytes); }

 private:
  std::vector<uint8_t> m_bytes;
};

class Reader {
 public:
  explicit Reader(std::span<const uint8_t> bytes) : m_bytes(bytes) {}
  size_t Remaining() const { return m_bytes.size() - m_pos; }
  bool U8(uint8_t& v) {
    if (Remaining() < 1) return false;
    v = m_bytes[m_pos++];
    return true;
  }
  bool U32(uint32_t& v) {
    if (Remaining() < 4) return false;
    v = 0;
    for (int i = 0; i < 4; ++i) v |= uint32_t{m_bytes[m_pos++]} << (8 * i);
    return true;
  }
  // A count of items that each take at least `min_size` bytes.
  bool Count(uint32_t& n, size_t min_size) { return U32(n) && n <= Remaining() / min_size; }
  bool Text(std::u16string& text) {
    uint32_t units = 0;
    // A minimum size of 2 proves that units * 2 bytes remain, so the loop below reads m_pos and
    // m_pos + 1 without further checks, and resize never asks for more than the file could hold.
    if (!Count(units, 2)) return false;
    text.resize(units);
    for (char16_t& unit : text) {
      unit = static_cast<char16_t>(m_bytes[m_pos] | (m_bytes[m_pos + 1] << 8));
      m_pos += 2;
    }
    return true;
  }

 private:
  std::span<const uint8_t> m_bytes;
  size_t m_pos = 0;
};

// Counts are checked against these minimums: with 11 bytes remaining, at most 2 elements are
// allowed, so a damaged count cannot force a huge allocation.
constexpr size_t kMinElementSize = 5;   // empty text and the flag byte
constexpr size_t kMinPropertySize = 8;  // two empty texts

bool ReadProperties(Reader& in, CZyDynListEle& element) {
  uint8_t flag = 0;
  // Only 0 and 1 are accepted; any other flag byte marks the file damaged.
  if (!in.U8(flag) || flag > 1) return false;
  element.hasProperties = flag == 1;
  if (!element.hasProperties) return true;
  uint32_t count = 0;
  if (!in.Count(count, kMinPropertySize)) return false;
  element.properties.resize(count);
  for (ZyProperty& property : element.properties) {
    if (!in.Text(property.name) || !in.Text(property.value)) return false;
  }
  return true;
}

}  // namespace

std::vector<uint8_t> EncodeListFile(const CZyDynList& list, size_t max_elements) {
  const auto& elements = list.Elements();
  size_t count = elements.size();
  // Zero means no limit. For example, 10 elements with a limit of 3 write 3, and a limit of 12
  // writes all 10.
  if (max_elements > 0 && max_elements < count) count = max_elements;
  Writer out;
  out.U32(static_cast<uint32_t>(count));
  for (size_t i = 0; i < count; ++i) {
    const CZyDynListEle& element = elements[i];
    out.Text(element.text);
    out.U8(element.hasProperties ? 1 : 0);
    // An element without a property set writes only its flag; one with an empty set writes a count
    // of 0, so the flag survives a round trip.
    if (!element.hasProperties) continue;
    out.U32(static_cast<uint32_t>(element.properties.size()));
    for (const ZyProperty& property : element.properties) {
      out.Text(property.name);
      out.Text(property.value);
    }
  }
  return out.Take();
}

std::optional<std::vector<CZyDynListEle>> DecodeListFile(std::span<const uint8_t> bytes) {
  Reader in(bytes);
  uint32_t count = 0;
  if (!in.Count(count, kMinElementSize)) return std::nullopt;
  // Default-constructed elements are filled in order; any short read drops the whole result.
  std::vector<CZyDynListEle> elements(count);
  for (CZyDynListEle& element : elements) {
    if (!in.Text(element.text) || !ReadProperties(in, element)) return std::nullopt;
  }
  // Trailing bytes after the last element also count as damage.
  if (in.Remaining() != 0) return std::nullopt;
  return elements;
}

}  // namespace zy
