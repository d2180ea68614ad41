// NavGraphRecord: the data of one navigation graph as the octree record
// carries it (nodes with their links, the search tree settings and the
// routing table), read and written byte for byte. Data only: the graph
// that routes and searches is built from it elsewhere.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "assets/file_io.hpp"
#include "base/matrix4.hpp"

namespace zy {

struct NavLinkRecord {
  int32_t target = 0;  // uid of the node linked to
  float distance = 0.0f;
};

struct NavNodeRecord {
  int32_t uid = 0;
  Point3 position;
  std::u16string name;
  std::vector<NavLinkRecord> links;
};

class NavGraphRecord : public ZyFileIO {
 public:
  ~NavGraphRecord() override;
  bool Serialize(ZyFileIO& file) override;

  // Bytes per routing table entry as written for `node_count` nodes:
  // code 1 = 1 byte, 2 = 2 bytes, 3 = 4 bytes.
  static int32_t EntryWidthCode(size_t node_count);

  int32_t nextUid = 0;
  float linkDistance = 0.0f;
  int32_t treeDepth = 20;
  int32_t treeSize = 0;
  std::vector<NavNodeRecord> nodes;
  // The table is written when present: node count x node count entries,
  // row by row, entry [i][j] the index of the next node from i toward j,
  // -1 when there is no way.
  bool hasTable = false;
  std::vector<int32_t> table;
};

}  // namespace zy
