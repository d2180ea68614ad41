// Script pack reading, writing and scrambling.
#include "script/script_pack.hpp"

#include <algorithm>
#include <fstream>
#include <optional>

#include "platform/paths.hpp"
#include "platform/text_file.hpp"

namespace zy {
namespace {

constexpr uint8_t kMagic[4] = {'Z', 'S', 'P', 'K'};

// Reads little-endian fields, refusing any that would run past the end.
class PackReader {
 public:
  explicit PackReader(std::span<const uint8_t> bytes) : m_bytes(bytes) {}

  // These are the bytes not yet consumed; each read checks them first, so m_pos never passes the
  // end.
  size_t Left() const { return m_bytes.size() - m_pos; }

  std::optional<uint32_t> U32() {
    if (Left() < 4) return std::nullopt;
    uint32_t v = 0;
    // Builds the value from the highest byte down, so bytes 01 00 00 00 read as 1.
    for (int i = 3; i >= 0; --i) v = (v << 8) | m_bytes[m_pos + i];
    m_pos += 4;
    return v;
  }

  std::optional<std::u16string> Text() {
    const auto units = U32();
    // Each unit needs two bytes, so a length above Left()/2 is refused before allocating; with 5
    // bytes left, 3 units are refused.
    if (!units || *units > Left() / 2) return std::nullopt;
    std::u16string text(*units, u'\0');
    for (auto& unit : text) {
      unit = static_cast<char16_t>(m_bytes[m_pos] | (m_bytes[m_pos + 1] << 8));
      m_pos += 2;
    }
    return text;
  }

  bool Magic() {
    // Compares against the image's first bytes, so it must be the first read.
    if (Left() < sizeof kMagic || !std::equal(kMagic, kMagic + 4, m_bytes.begin())) return false;
    m_pos += sizeof kMagic;
    return true;
  }

 private:
  std::span<const uint8_t> m_bytes;
  size_t m_pos = 0;
};

void PutU32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

void PutText(std::vector<uint8_t>& out, std::u16string_view text) {
  PutU32(out, static_cast<uint32_t>(text.size()));
  for (char16_t unit : text) {
    out.push_back(static_cast<uint8_t>(unit & 0xFF));
    out.push_back(static_cast<uint8_t>(unit >> 8));
  }
}

// The smallest script entry: two empty texts.
constexpr size_t kMinEntryBytes = 8;

}  // namespace

ZyBinaryScript::ZyBinaryScript(std::u16string key) : m_key(std::move(key)) {}
ZyBinaryScript::~ZyBinaryScript() = default;

std::u16string ZyBinaryScript::Scramble(std::u16string_view body) const {
  std::u16string out(body);
  for (size_t i = 0; i < out.size(); ++i) {
    // An empty key contributes 0, so only the index-derived mask changes each unit; a non-empty
    // key repeats every m_key.size() units.
    const char16_t key = m_key.empty() ? 0 : m_key[i % m_key.size()];
    const auto mask = static_cast<char16_t>(0x5A17u + 0x9E37u * static_cast<uint32_t>(i));
    out[i] = static_cast<char16_t>(out[i] ^ key ^ mask);
  }
  return out;
}

bool ZyBinaryScript::LoadFromBytes(std::span<const uint8_t> bytes) {
  PackReader in(bytes);
  if (!in.Magic()) return false;
  const auto version = in.U32();
  const auto count = in.U32();
  // A short image leaves version empty, which compares unequal to kVersion. Each entry takes at
  // least 8 bytes, so with 20 bytes left a count of 3 is refused.
  if (version != kVersion || !count || *count > in.Left() / kMinEntryBytes) return false;
  // Entries go into a local map and replace m_scripts only at the end, so any failure below keeps
  // the old scripts.
  std::map<std::u16string, std::u16string, std::less<>> scripts;
  for (uint32_t i = 0; i < *count; ++i) {
    auto name = in.Text();
    auto body = name ? in.Text() : std::nullopt;
    if (!body) return false;
    // A repeated name keeps the body of its last entry, and bodies are stored unscrambled.
    scripts[std::move(*name)] = Scramble(*body);
  }
  if (in.Left() != 0) return false;
  m_scripts = std::move(scripts);
  return true;
}

bool ZyBinaryScript::LoadFromFile(std::u16string_view path) {
  const auto content = ReadHostFile(ToHostPath(path));
  if (!content) return false;
  // The span views content's storage, which lives until this call returns.
  const auto* data = reinterpret_cast<const uint8_t*>(content->data());
  return LoadFromBytes({data, content->size()});
}

const std::u16string* ZyBinaryScript::GetScriptBody(std::u16string_view name) const {
  const auto it = m_scripts.find(name);
  return it == m_scripts.end() ? nullptr : &it->second;
}

void ZyBinaryScript::SetScriptBody(std::u16string_view name, std::u16string_view body) {
  m_scripts[std::u16string(name)] = std::u16string(body);
}

std::vector<uint8_t> ZyBinaryScript::ToBytes() const {
  // std::map iterates in name order, so equal script sets give equal images.
  std::vector<uint8_t> out(std::begin(kMagic), std::end(kMagic));
  PutU32(out, kVersion);
  PutU32(out, static_cast<uint32_t>(m_scripts.size()));
  for (const auto& [name, body] : m_scripts) {
    PutText(out, name);
    PutText(out, Scramble(body));
  }
  return out;
}

bool ZyBinaryScript::WriteToFile(std::u16string_view path) const {
  // trunc discards any old content, and a failed open returns before the image is built.
  std::ofstream file(ToHostPath(path), std::ios::binary | std::ios::trunc);
  if (!file) return false;
  const auto bytes = ToBytes();
  file.write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
  // The stream state after the write reports a short or failed write as false.
  return static_cast<bool>(file);
}

}  // namespace zy
