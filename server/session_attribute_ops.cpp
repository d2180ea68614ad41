// Session lookups by public uid and by attribute value.
#include "server/session_attribute_ops.hpp"

#include "server/channel_key.hpp"

namespace zy {

// Text that does not parse as an unsigned number ends the lookup with no uid, and the server is
// not asked at all.
std::optional<uint32_t> UidOfPublicUidText(ZyServer& server, std::u16string_view text) {
  const std::optional<uint32_t> public_uid = ParseUnsignedText(text);
  if (!public_uid) return std::nullopt;
  return server.UidByPublicUid(*public_uid);
}

std::optional<uint32_t> SessionByAttributeValue(ZyServer& server, std::u16string_view attribute,
                                                std::u16string_view value) {
  // The channel's uids are only candidates. Each one is checked again under its own uid lock,
  // because the session's attribute may no longer hold the value it was filed under.
  const auto uids = server.ChannelUids(attribute, value);
  if (!uids) return std::nullopt;
  for (uint32_t uid : *uids) {
    const int code = OnSession(server, uid, [&](ZySession& session) {
      return session.m_attributes.ValueEquals({.name = attribute}, value) ? 1 : 0;
    });
    // Any other code moves on to the next candidate, including the no-session code for a session
    // that left after the channel was read.
    if (code == 1) return uid;
  }
  return std::nullopt;
}

}  // namespace zy
