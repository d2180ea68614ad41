// Attribute operations on a server's sessions, by uid or by public uid:
// each finds the session under its uid lock (the attribute tree's lock is
// taken inside, after it) and answers with the tree's result code, or 9
// when no session has the uid.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "server/attribute_tree.hpp"
#include "server/server.hpp"

namespace zy {

// `op(ZySession&)` returns a result code.
template <class Op>
int OnSession(ZyServer& server, uint32_t uid, Op op) {
  ZyLockedSession session = server.FindSession(uid);
  if (!session) return kAttributeNoSession;
  return op(*session);
}

// The uid of the session whose public uid is `text` (an unsigned number).
std::optional<uint32_t> UidOfPublicUidText(ZyServer& server, std::u16string_view text);

template <class Op>
int OnPublicUid(ZyServer& server, std::u16string_view public_uid, Op op) {
  const std::optional<uint32_t> uid = UidOfPublicUidText(server, public_uid);
  return uid ? OnSession(server, *uid, op) : int(kAttributeNoSession);
}

// The first session filed in the channel named `attribute` under `value`
// whose attribute of that name still has that value.
std::optional<uint32_t> SessionByAttributeValue(ZyServer& server, std::u16string_view attribute,
                                                std::u16string_view value);

}  // namespace zy
