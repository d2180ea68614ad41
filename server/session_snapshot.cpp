// Snapshot records and their header.
#include "server/session_snapshot.hpp"

#include "net/compressed_matrix.hpp"
#include "net/wire_bytes.hpp"
#include "server/session.hpp"

namespace zy {

bool WithinSnapshotRange(const Point3& center, const Point3& point, float range) {
  const float dx = point.x - center.x;
  const float dy = point.y - center.y;
  const float dz = point.z - center.z;
  // Squared lengths are compared, so no square root is needed, and a point exactly at the range
  // counts as inside. For example, centre (0,0,0), point (3,4,0) and range 5 give 25 <= 25, so the
  // point is in range.
  return dx * dx + dy * dy + dz * dz <= range * range;
}

SnapshotRecord AppendSnapshotRecord(const ZySession& session, const SnapshotLayout& layout,
                                    std::vector<uint8_t>& out, size_t limit,
                                    std::u16string& missing) {
  // The record is built apart from `out`, so a session that fails part way through (missing
  // matrix, out of range, or full) leaves `out` untouched.
  std::vector<uint8_t> record;
  bool first_matrix = true;
  for (const auto& [letter, attribute] : layout.fields) {
    if (letter == u'm') {
      Matrix4 matrix{};
      const AttributeAddress at{.name = attribute, .parent = layout.parent, .middle = layout.middle};
      if (session.m_attributes.GetMatrix(at, matrix) != kAttributeDone) {
        missing = attribute;
        return SnapshotRecord::kNoMatrix;
      }
      // Only the first "m" field is tested against the range. Later matrices are appended wherever
      // they are.
      if (first_matrix && layout.range > 0.0f &&
          !WithinSnapshotRange(layout.center, MatrixPosition(matrix), layout.range)) {
        return SnapshotRecord::kOutOfRange;
      }
      first_matrix = false;
      const CompressedMatrix bytes = CompressMatrix(matrix);
      record.insert(record.end(), bytes.begin(), bytes.end());
    } else if (letter == u'p') {
      uint8_t bytes[4];
      wire::PutU32(bytes, session.publicUid);
      record.insert(record.end(), bytes, bytes + 4);
    } else if (letter == u'f' || letter == u'i' || letter == u'u') {
      // Reserved letters take four zero bytes each; any other letter adds nothing to the record.
      record.insert(record.end(), 4, uint8_t{0});
    }
  }
  // The test is >=, so a record that would make `out` exactly `limit` bytes is refused. With 80
  // bytes in `out`, a 24-byte record and a limit of 104, the result is kFull.
  if (out.size() + record.size() >= limit) return SnapshotRecord::kFull;
  out.insert(out.end(), record.begin(), record.end());
  return SnapshotRecord::kAdded;
}

void WriteSnapshotHeader(std::vector<uint8_t>& message, uint32_t uid, std::u16string_view target) {
  // A shorter message is first grown to the header size, so a header can be written with no
  // payload; its length field is then 0.
  if (message.size() < kSnapshotHeaderSize) message.resize(kSnapshotHeaderSize);
  uint8_t* p = message.data();
  wire::PutU32(p, uid);
  wire::PutU16(p + 4, kSnapshotMessageType);
  p[6] = 0;
  p[7] = 0;
  for (size_t i = 0; i < 12; ++i) {
    // Each byte keeps only the low 8 bits of a UTF-16 unit. Names longer than 12 units are cut,
    // and shorter ones are zero-padded.
    p[8 + i] = i < target.size() ? static_cast<uint8_t>(target[i]) : 0;
  }
  wire::PutU32(p + 20, static_cast<uint32_t>(message.size() - kSnapshotHeaderSize));
}

}  // namespace zy
