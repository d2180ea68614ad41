// ZIP archives in memory through libzip's buffer source.
#include "assets/compressed_bin.hpp"

#include <zip.h>

#include "assets/host_bytes.hpp"
#include "platform/log.hpp"
#include "platform/paths.hpp"
#include "platform/text.hpp"

namespace zy {

// Only ASCII letters are lowered, so other letters must match case exactly; "./Models\Ship.DVB"
// becomes "./models/ship.dvb" and then "models/ship.dvb".
std::u16string BinEntryKey(std::u16string_view path) {
  std::u16string key(path);
  for (char16_t& c : key) {
    if (c == u'\\') c = u'/';
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c + 32);
  }
  size_t start = 0;
  // Repeats so stacked prefixes such as ".//a" or "/./a" are all removed; it stops at the first
  // other character or at the end.
  while (true) {
    if (key.compare(start, 2, u"./") == 0) {
      start += 2;
    } else if (start < key.size() && key[start] == u'/') {
      start += 1;
    } else {
      break;
    }
  }
  return key.substr(start);
}

// Parsing happens here, so the bin is searchable from construction; bytes that fail to parse leave
// it with no entries.
CZyCompressedBin::CZyCompressedBin(std::u16string name, ByteBuffer bytes)
    : m_name(std::move(name)), m_bytes(std::move(bytes)) {
  Parse();
}

std::unique_ptr<CZyCompressedBin> CZyCompressedBin::FromFile(std::u16string name,
                                                             std::u16string_view engine_path) {
  auto data = ReadHostBytes(ToHostPath(engine_path));
  if (!data) return nullptr;
  return std::make_unique<CZyCompressedBin>(std::move(name), std::move(*data));
}

CZyCompressedBin::~CZyCompressedBin() {
  // On success libzip owns the buffer source; Parse frees it itself when opening fails.
  if (m_archive) zip_discard(m_archive);  // also frees the buffer source
}

void CZyCompressedBin::Parse() {
  LogLinePair(u"CZyCompressedBin reader diagnostic parsing:", m_name);
  zip_error_t error;
  zip_error_init(&error);
  // libzip takes no bytes for an empty archive; here it means no data came.
  zip_source_t* source =
      m_bytes.empty() ? nullptr
                      : zip_source_buffer_create(m_bytes.data(), m_bytes.size(), 0, &error);
  // The buffer source points into m_bytes without copying or freeing it, so m_bytes must stay
  // unchanged while the archive is open.
  if (source) {
    m_archive = zip_open_from_source(source, ZIP_RDONLY, &error);
    if (!m_archive) zip_source_free(source);  // not taken over on failure
  }
  // A failed open leaves count 0, so the loop below adds nothing.
  const zip_int64_t count = m_archive ? zip_get_num_entries(m_archive, 0) : 0;
  LogLineNumber(u"CZyCompressedBin reader diagnostic parsing count:", count);
  if (!m_archive) {
    const char* why = m_bytes.empty() ? "no data" : zip_error_strerror(&error);
    LogLinePair(u"CZyCompressedBin cannot read archive, no entries:",
                m_name + u" (" + Utf8ToUtf16(why) + u")");
  }
  zip_error_fini(&error);

  for (zip_int64_t i = 0; i < count; ++i) {
    zip_stat_t stat;
    // Entries libzip cannot stat, or whose stat lacks name, sizes or method, are left out of both
    // m_entries and the key map.
    if (zip_stat_index(m_archive, static_cast<zip_uint64_t>(i), 0, &stat) != 0) continue;
    constexpr zip_uint64_t kNeeded =
        ZIP_STAT_NAME | ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_COMP_METHOD;
    if ((stat.valid & kNeeded) != kNeeded) continue;
    Entry entry{Utf8ToUtf16(stat.name), static_cast<uint64_t>(i), stat.size, stat.comp_size,
                stat.comp_method};
    std::u16string key = BinEntryKey(entry.name);
    m_entries.push_back(std::move(entry));
    // Folder entries hold no data; of two entries with one key the first wins.
    if (!key.empty() && key.back() != u'/') m_byKey.emplace(std::move(key), m_entries.size() - 1);
  }
}

// Looks up the normalised form, so any spelling that BinEntryKey maps to the same key finds the
// entry.
const CZyCompressedBin::Entry* CZyCompressedBin::Find(std::u16string_view path) const {
  const auto it = m_byKey.find(BinEntryKey(path));
  return it == m_byKey.end() ? nullptr : &m_entries[it->second];
}

std::optional<ByteBuffer> CZyCompressedBin::Read(std::u16string_view path) {
  const Entry* entry = Find(path);
  if (!entry) return std::nullopt;
  // Both size checks come before taking the lock and before ReadEntry allocates entry.size bytes.
  if (entry->size > kMaxEntryBytes) {
    LogLinePair(u"CZyCompressedBin entry exceeds the size limit:", entry->name);
    return std::nullopt;
  }
  if (!SizeIsPlausible(*entry)) {
    LogLinePair(u"CZyCompressedBin entry size does not fit its compressed data:", entry->name);
    return std::nullopt;
  }
  // One reader at a time: the archive handle is shared by all entries.
  std::lock_guard<std::mutex> lock(m_readLock);
  return ReadEntry(*entry);
}

bool CZyCompressedBin::SizeIsPlausible(const Entry& entry) const {
  // Compressed data larger than the whole archive cannot be real.
  if (entry.compressedSize > m_bytes.size()) return false;
  // Stored data is copied as is, so it cannot be larger than its stored bytes.
  if (entry.method == ZIP_CM_STORE) return entry.size <= entry.compressedSize;
  if (entry.method == ZIP_CM_DEFLATE) {
    // For 1000 compressed bytes the claim may be at most 1032 × 1000 + 1024 = 1,033,024 bytes.
    return entry.size <= entry.compressedSize * kMaxDeflateRatio + 1024;
  }
  return true;  // other methods: the size limit alone
}

std::optional<ByteBuffer> CZyCompressedBin::ReadEntry(const Entry& entry) {
  zip_file_t* file = zip_fopen_index(m_archive, entry.index, 0);
  if (!file) {
    LogLinePair(u"CZyCompressedBin cannot open entry:", entry.name);
    return std::nullopt;
  }
  // Allocation uses the claimed size, already bounded by Read; ByteBuffer leaves it unfilled until
  // zip_fread writes it.
  ByteBuffer data(static_cast<size_t>(entry.size));
  size_t got = 0;
  zip_int64_t n = 0;
  // zip_fread can return fewer bytes than asked, so reading loops until the buffer is full, the
  // data ends (0) or an error comes (negative).
  while (got < data.size() && (n = zip_fread(file, data.data() + got, data.size() - got)) > 0) {
    got += static_cast<size_t>(n);
  }
  // One more byte must not exist: the directory's size has to be the truth.
  uint8_t extra = 0;
  // Exact only with no error, a full buffer and nothing left over, so an entry holding more bytes
  // than its directory claims is refused too.
  const bool exact = n >= 0 && got == data.size() && zip_fread(file, &extra, 1) == 0;
  zip_fclose(file);
  if (!exact) {
    LogLinePair(u"CZyCompressedBin entry is damaged or its size is wrong:", entry.name);
    return std::nullopt;
  }
  return data;
}

}  // namespace zy
