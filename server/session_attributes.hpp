// The attributes of one session ("Username", "publicUID", one per top-level
// attribute definition, and whatever server scripts add below them): an
// attribute tree whose update times come from the server's clock.
#pragma once

#include "server/attribute_tree.hpp"

namespace zy {

class ZySessionAttributes : public ZyAttributeTree {
 public:
  using ZyAttributeTree::ZyAttributeTree;
};

}  // namespace zy
