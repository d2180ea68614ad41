// ZyBinaryScript: a script pack, named script bodies shipped in one ".spk"
// file and searched by RunStartupScript before the live script files.
//
// File layout (all numbers little-endian, texts as UTF-16 code units):
//   4 bytes   magic "ZSPK"
//   uint32    format version, 1
//   uint32    script count
//   per script:
//     uint32  name length in code units, then the name
//     uint32  body length in code units, then the body, scrambled
// Every count is checked against the bytes left before it is used; bytes
// after the last script make the file malformed.
//
// The scrambling is obfuscation, not protection: it only keeps the bodies
// from being read or edited as plain text. The key is an ordinary setting
// with a default value, not a secret.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zy {

class ZyBinaryScript {
 public:
  static constexpr std::u16string_view kDefaultKey = u"ZyEngineScriptPack";
  static constexpr uint32_t kVersion = 1;

  explicit ZyBinaryScript(std::u16string key = std::u16string(kDefaultKey));
  virtual ~ZyBinaryScript();

  const std::u16string& Key() const { return m_key; }
  void SetKey(std::u16string key) { m_key = std::move(key); }

  // Replaces the scripts with those of a pack image. A malformed image
  // leaves the scripts as they were and gives false.
  bool LoadFromBytes(std::span<const uint8_t> bytes);
  // Engine path; false when the file cannot be read or is malformed.
  bool LoadFromFile(std::u16string_view path);

  // The body of that name (case-sensitive), or null.
  const std::u16string* GetScriptBody(std::u16string_view name) const;
  void SetScriptBody(std::u16string_view name, std::u16string_view body);
  size_t Count() const { return m_scripts.size(); }

  // The pack image, scripts in name order.
  std::vector<uint8_t> ToBytes() const;
  bool WriteToFile(std::u16string_view path) const;

 private:
  // Scrambling and unscrambling are the same step.
  std::u16string Scramble(std::u16string_view body) const;

  std::u16string m_key;
  std::map<std::u16string, std::u16string, std::less<>> m_scripts;
};

}  // namespace zy
