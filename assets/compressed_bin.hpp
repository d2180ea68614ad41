// CZyCompressedBin: one ZIP archive held whole in memory and read with
// libzip, never extracted to disk. Entries are found by a normalised key, so
// "Models\Ship.DVB" finds "models/ship.dvb"; reads are serialised because a
// libzip archive is not safe for concurrent use. ZyFileBin collects these.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "assets/byte_buffer.hpp"

struct zip;

namespace zy {

// The lookup form of an entry path: "\" becomes "/", ASCII letters lower
// case, and a leading "./" or "/" is dropped.
std::u16string BinEntryKey(std::u16string_view path);

class CZyCompressedBin {
 public:
  // Entries claiming more than this are refused before anything is
  // allocated: a hostile directory can claim any size.
  static constexpr uint64_t kMaxEntryBytes = uint64_t{512} << 20;
  // Deflate cannot expand data more than about 1032 to 1, so a claimed size
  // beyond that of the compressed bytes is a lie found before allocating.
  static constexpr uint64_t kMaxDeflateRatio = 1032;

  struct Entry {
    std::u16string name;  // as stored in the archive
    uint64_t index = 0;   // libzip's entry index
    uint64_t size = 0;    // inflated size according to the directory
    uint64_t compressedSize = 0;
    int32_t method = 0;   // libzip's compression method
  };

  // Parses the archive (logging what it found). Bytes that are not a
  // readable ZIP archive give a bin with no entries.
  CZyCompressedBin(std::u16string name, ByteBuffer bytes);
  // Reads the whole file first; null when it cannot be read.
  static std::unique_ptr<CZyCompressedBin> FromFile(std::u16string name,
                                                    std::u16string_view engine_path);
  virtual ~CZyCompressedBin();
  CZyCompressedBin(const CZyCompressedBin&) = delete;
  CZyCompressedBin& operator=(const CZyCompressedBin&) = delete;

  const std::u16string& Name() const { return m_name; }
  // Archive order.
  const std::vector<Entry>& Entries() const { return m_entries; }
  const Entry* Find(std::u16string_view path) const;
  // The inflated bytes of an entry; nullopt when it is missing, too large,
  // damaged, or inflates to another size than its directory claims.
  std::optional<ByteBuffer> Read(std::u16string_view path);

 private:
  void Parse();
  bool SizeIsPlausible(const Entry& entry) const;
  std::optional<ByteBuffer> ReadEntry(const Entry& entry);

  std::u16string m_name;
  ByteBuffer m_bytes;  // libzip reads straight from here
  zip* m_archive = nullptr;
  std::vector<Entry> m_entries;
  std::unordered_map<std::u16string, size_t> m_byKey;  // key -> m_entries index
  std::mutex m_readLock;
};

}  // namespace zy
