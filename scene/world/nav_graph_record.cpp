// The navigation graph record: version 2, the graph settings, the node
// records, then the routing table when present. Entries are 1, 2 or 4 bytes
// wide; in the narrow forms the widest value (255, 65535) stands for -1.
// Node records of version 1 are read with the version 2 layout; a graph of
// version 1 ends after its nodes.
#include "scene/world/nav_graph_record.hpp"

#include "scene/records/record_stream.hpp"

namespace zy {
namespace {

// Writing always stores version 2; reading accepts 1 or 2, and a version 1 graph stops after its
// nodes.
constexpr int32_t kNavGraphVersion = 2;
constexpr int32_t kNavNodeVersion = 2;
// version, uid, x, y, z, name count, link count
constexpr uint64_t kSmallestNavNodeBytes = 28;
// Each link is an int target and a float distance, so the count check multiplies by 8: 3 links
// need 24 bytes left.
constexpr uint64_t kNavLinkBytes = 8;
constexpr int32_t kNavOneByteEntries = 1;
constexpr int32_t kNavTwoByteEntries = 2;
// Code 3, not 4, marks four-byte entries; NavEntryBytes maps each code to its width.
constexpr int32_t kNavFourByteEntries = 3;
constexpr size_t kMostNavNodesForOneByte = 249;
constexpr size_t kMostNavNodesForTwoBytes = 31999;

// Writes or reads the link count and then each link; on reading, a negative count or one whose
// links cannot fit in the bytes left fails before the vector is resized.
bool SerializeNavLinks(RecordStream& s, std::vector<NavLinkRecord>& links) {
  int32_t count = static_cast<int32_t>(links.size());
  if (!s.Int(count).Ok()) return false;
  if (s.Reading()) {
    if (count < 0 || uint64_t(count) * kNavLinkBytes > s.File().Remaining()) return false;
    links.resize(size_t(count));
  }
  // Failures inside the loop are not checked one by one; the stream's state is tested once after
  // it.
  for (NavLinkRecord& link : links) s.Int(link.target).Float(link.distance);
  return s.Ok();
}

// On reading, node versions 1 and 2 share one layout and any other version fails before the uid is
// read.
bool SerializeNavNode(RecordStream& s, NavNodeRecord& node) {
  int32_t version = kNavNodeVersion;
  s.Int(version);
  if (!s.Ok() || (s.Reading() && version != 1 && version != kNavNodeVersion)) return false;
  s.Int(node.uid).Float(node.position.x).Float(node.position.y).Float(node.position.z);
  s.Text(node.name);
  return s.Ok() && SerializeNavLinks(s, node.links);
}

// 0 marks an unknown code, which ReadNavTable refuses.
int NavEntryBytes(int32_t code) {
  switch (code) {
    case kNavOneByteEntries:
      return 1;
    case kNavTwoByteEntries:
      return 2;
    case kNavFourByteEntries:
      return 4;
    default:
      return 0;
  }
}

// The casts keep the low bits, so -1 is stored as 0xFF or 0xFFFF in the narrow forms, the values
// ReadNavEntry turns back into -1; any code other than 1 or 2 writes four bytes.
bool WriteNavEntry(ZyFileIO& file, int32_t code, int32_t value) {
  if (code == kNavOneByteEntries) return file.WriteByte(static_cast<uint8_t>(value));
  if (code == kNavTwoByteEntries) return file.WriteInt16(static_cast<int16_t>(value));
  return file.WriteInt32(value);
}

bool ReadNavEntry(ZyFileIO& file, int32_t code, int32_t& value) {
  if (code == kNavOneByteEntries) {
    uint8_t narrow = 0;
    if (!file.ReadByte(narrow)) return false;
    value = narrow == 0xFF ? -1 : narrow;
    return true;
  }
  if (code == kNavTwoByteEntries) {
    int16_t narrow = 0;
    if (!file.ReadInt16(narrow)) return false;
    // The signed read is taken as unsigned, so entries from 32768 to 65534 come back positive:
    // 40000 stays 40000.
    const uint16_t bits = static_cast<uint16_t>(narrow);
    value = bits == 0xFFFF ? -1 : bits;
    return true;
  }
  return file.ReadInt32(value);
}

// A table whose size is not node_count squared fails before anything is written; the width code
// precedes the entries.
bool WriteNavTable(ZyFileIO& file, size_t node_count, const std::vector<int32_t>& table) {
  if (table.size() != node_count * node_count) return false;
  const int32_t code = NavGraphRecord::EntryWidthCode(node_count);
  if (!file.WriteInt32(code)) return false;
  for (int32_t value : table) {
    if (!WriteNavEntry(file, code, value)) return false;
  }
  return true;
}

bool ReadNavTable(ZyFileIO& file, size_t node_count, std::vector<int32_t>& table) {
  int32_t code = 0;
  // The width comes from the stored code, not from the node count.
  if (!file.ReadInt32(code) || NavEntryBytes(code) == 0) return false;
  const uint64_t entries = uint64_t(node_count) * uint64_t(node_count);
  // Worked in 64 bits before the check: 300 nodes at two bytes need 180000 bytes left before the
  // table is resized.
  if (entries * uint64_t(NavEntryBytes(code)) > file.Remaining()) return false;
  table.resize(size_t(entries));
  for (int32_t& value : table) {
    if (!ReadNavEntry(file, code, value)) return false;
  }
  return true;
}

}  // namespace

NavGraphRecord::~NavGraphRecord() = default;

// Example: 249 nodes give code 1, 250 to 31999 give 2, and 32000 or more give 3.
int32_t NavGraphRecord::EntryWidthCode(size_t node_count) {
  if (node_count <= kMostNavNodesForOneByte) return kNavOneByteEntries;
  if (node_count > kMostNavNodesForTwoBytes) return kNavFourByteEntries;
  return kNavTwoByteEntries;
}

bool NavGraphRecord::Serialize(ZyFileIO& file) {
  RecordStream s(file);
  int32_t version = kNavGraphVersion;
  int32_t node_count = static_cast<int32_t>(nodes.size());
  s.Int(version);
  // The version is checked before any other field, so an unknown version reads nothing more.
  if (!s.Ok() || (s.Reading() && version != 1 && version != kNavGraphVersion)) return false;
  // node_count is written from nodes.size() and, on reading, receives the stored count.
  s.Int(nextUid).Float(linkDistance).Int(treeDepth).Int(treeSize).Int(node_count);
  if (!s.Ok()) return false;
  if (s.Reading()) {
    // Each node takes at least 28 bytes, so a count whose smallest size exceeds the bytes left
    // fails before nodes are allocated.
    if (node_count < 0 || uint64_t(node_count) * kSmallestNavNodeBytes > file.Remaining()) {
      return false;
    }
    nodes.assign(size_t(node_count), NavNodeRecord{});
  }
  for (NavNodeRecord& node : nodes) {
    if (!SerializeNavNode(s, node)) return false;
  }
  // A version 1 record has no presence flag or table, so reading one ends here with the table
  // cleared.
  if (s.Reading() && version != kNavGraphVersion) {
    hasTable = false;
    table.clear();
    return true;
  }
  int32_t present = hasTable ? 1 : 0;
  if (!s.Int(present).Ok()) return false;
  if (s.Reading()) {
    // Only a stored 1 counts as present; any other value reads as no table.
    hasTable = present == 1;
    table.clear();
  }
  // With no nodes nothing follows the flag even when it is set, so a read leaves the table empty.
  if (!hasTable || nodes.empty()) return true;
  return s.Writing() ? WriteNavTable(file, nodes.size(), table)
                     : ReadNavTable(file, nodes.size(), table);
}

}  // namespace zy
