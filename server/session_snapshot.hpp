// Binary snapshots of a group of sessions (SendClientBinaryStream,
// BinaryStreamToDyn): one record per session, its fields in the order the
// script names them. Records are whole: a session whose fields cannot all
// be written (a matrix missing, or the package size reached) adds nothing.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/matrix4.hpp"

namespace zy {

class ZySession;

constexpr size_t kSnapshotHeaderSize = 24;
constexpr uint16_t kSnapshotMessageType = 102;
constexpr size_t kSnapshotTargetMax = 11;

struct SnapshotLayout {
  // (letter, attribute): "m" a compressed matrix (20 bytes), "p" the public
  // uid (4), "f", "i", "u" four reserved zero bytes; other letters nothing.
  std::vector<std::pair<char16_t, std::u16string>> fields;
  std::u16string parent;  // of the matrix attributes; empty: none
  std::u16string middle;
  // With a range above 0, sessions farther than it from `center` (by the
  // first "m" field) are left out.
  float range = 0.0f;
  Point3 center;
};

enum class SnapshotRecord { kAdded, kOutOfRange, kNoMatrix, kFull };

// Appends the session's record to `out` unless `out` would reach `limit`
// bytes. kNoMatrix names the missing attribute in `missing`. The caller
// holds the session's uid lock.
SnapshotRecord AppendSnapshotRecord(const ZySession& session, const SnapshotLayout& layout,
                                    std::vector<uint8_t>& out, size_t limit,
                                    std::u16string& missing);

// The 24-byte header at the start of `message`: the uid, type 102,
// sequence 0, the target name in 12 zero-filled 8-bit bytes and the
// payload's length.
void WriteSnapshotHeader(std::vector<uint8_t>& message, uint32_t uid, std::u16string_view target);

// Within `range` of `center` (a squared distance of at most range squared).
bool WithinSnapshotRange(const Point3& center, const Point3& point, float range);

}  // namespace zy
