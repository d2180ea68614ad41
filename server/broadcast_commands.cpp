// The server commands that reach groups of sessions: BroadcastText and
// BroadcastScript send scripts to the sessions filed in a channel under a
// value, SendClientBinaryStream and BinaryStreamToDyn build a binary
// snapshot of such a group. The group's uids are copied out of the bucket
// first; each session is then read under its own uid lock (the session
// table's lock order), and scripts are queued after that lock is released.
#include <optional>
#include <vector>

#include "base/conversions.hpp"
#include "base/escape.hpp"
#include "platform/log.hpp"
#include "server/server.hpp"
#include "server/server_command_support.hpp"
#include "server/session_attribute_ops.hpp"
#include "server/session_snapshot.hpp"

namespace zy {
namespace {

// The group's uids; logs `missing` with the value when the channel is not
// there.
std::optional<std::vector<uint32_t>> GroupUids(const ServerCall& call, std::u16string_view channel,
                                               std::u16string_view value,
                                               std::u16string_view missing) {
  auto uids = call.Server().ChannelUids(channel, value);
  if (!uids) LogLinePair(missing, value);
  return uids;
}

bool GroupMemberMatches(ZySession& session, std::u16string_view channel,
                        std::u16string_view parent, std::u16string_view value) {
  return session.m_attributes.ValueEquals({.name = channel, .parent = parent}, value);
}

// channel, value, parent or empty, prefix, text [, target]
void BroadcastText(const ServerCall& call) {
  if (!call.Require(5, u"SVR_BROADCASTTEXT incorrect parameter count:")) return;
  const std::u16string script =
      u"AddTextToList(" + call.Arg(5) + u"," + call.Arg(3) + EscapeEncode(call.Arg(4)) + u")";
  const auto uids = GroupUids(call, call.Arg(0), call.Arg(1),
                              u"SVR_BROADCASTTEXT GetAllOnIndex_LOS failed to aquire collection:");
  if (!uids) return;
  for (uint32_t uid : *uids) {
    const int match = OnSession(call.Server(), uid, [&](ZySession& session) {
      return GroupMemberMatches(session, call.Arg(0), call.Arg(2), call.Arg(1)) ? 1 : 0;
    });
    if (match == 1) call.Server().SendScriptToSession(uid, script, true);
  }
}

AttributeAddress MatrixAddress(const ServerCall& call, int name, int parent, int middle) {
  return {.name = call.Arg(name), .parent = call.Arg(parent), .middle = call.Arg(middle)};
}

// The position of the context session's matrix attribute, or nullopt.
std::optional<Point3> RequestorPosition(const ServerCall& call, const AttributeAddress& at) {
  Matrix4 matrix{};
  const int code = OnSession(call.Server(), call.Uid(), [&](ZySession& session) {
    return session.m_attributes.GetMatrix(at, matrix);
  });
  if (code != kAttributeDone) return std::nullopt;
  return MatrixPosition(matrix);
}

// channel, value, parent or empty, script, range, matrix name, matrix
// parent, matrix middle, exclude self flag, reliable flag
void BroadcastScript(const ServerCall& call) {
  if (!call.Require(10, u"BroadcastScript incorrect parameter count:")) return;
  const float range = static_cast<float>(ToFloat(call.Arg(4)));
  const AttributeAddress matrix_at = MatrixAddress(call, 5, 6, 7);
  std::optional<Point3> center;
  if (range > 0.0f) {
    center = RequestorPosition(call, matrix_at);
    if (!center) {
      LogLinePair(u"BroadcastScript GetAttribMatrixByName_safe requestorMatrix failed:",
                  call.Arg(5));
      return;
    }
  }
  const auto uids = GroupUids(call, call.Arg(0), call.Arg(1),
                              u"BroadcastScript GetAllOnIndex_LOS failed to aquire collection:");
  if (!uids) return;
  const bool exclude_self = ToFlag(call.Arg(8));
  for (uint32_t uid : *uids) {
    if (exclude_self && uid == call.Uid()) continue;
    const int match = OnSession(call.Server(), uid, [&](ZySession& session) {
      if (center) {
        Matrix4 matrix{};
        if (session.m_attributes.GetMatrix(matrix_at, matrix) != kAttributeDone) {
          LogLinePair(u"BroadcastScript GetMatrixOption_Safe failed:", call.Arg(5));
          return 0;
        }
        if (!WithinSnapshotRange(*center, MatrixPosition(matrix), range)) return 0;
      }
      return GroupMemberMatches(session, call.Arg(0), call.Arg(2), call.Arg(1)) ? 1 : 0;
    });
    if (match == 1) call.Server().SendScriptToSession(uid, call.Arg(3), ToFlag(call.Arg(9)));
  }
}

// The two snapshot commands differ in their texts and where the bytes go.
struct SnapshotKind {
  std::u16string_view name;
  size_t start;  // room for the header
};

// range, target, channel value, channel, matrix middle, matrix parent,
// then (letter, attribute) pairs. The bytes, or nullopt (logged).
std::optional<std::vector<uint8_t>> BuildSnapshot(const ServerCall& call, const SnapshotKind& kind) {
  const std::u16string name(kind.name);
  if (!call.Require(7, name + u" incorrect parameter count:")) return std::nullopt;
  if (call.Arg(1).empty() || call.Arg(1).size() > kSnapshotTargetMax) {
    LogLinePair(name + u" target name must have 1 to 11 characters", call.Arg(1));
    return std::nullopt;
  }
  SnapshotLayout layout;
  layout.middle = call.Arg(4);
  layout.parent = call.Arg(5);
  for (int i = 6; i + 1 < call.Count(); i += 2) {
    layout.fields.emplace_back(call.Arg(i).empty() ? u'\0' : call.Arg(i)[0], call.Arg(i + 1));
  }
  layout.range = static_cast<float>(ToFloat(call.Arg(0)));
  if (layout.range > 0.0f) {
    const auto center = RequestorPosition(
        call, {.name = call.Arg(7), .parent = layout.parent, .middle = layout.middle});
    if (!center) {
      LogLinePair(name + u" GetAttribMatrixByName_safe requestorMatrix failed:", call.Arg(7));
      return std::nullopt;
    }
    layout.center = *center;
  }
  const auto uids =
      GroupUids(call, call.Arg(3), call.Arg(2), name + u" GetAllOnIndex_LOS failed to aquire collection:");
  if (!uids) return std::nullopt;
  std::vector<uint8_t> bytes(kind.start, uint8_t{0});
  const size_t limit = static_cast<size_t>(call.Server().PackageSize());
  for (uint32_t uid : *uids) {
    std::u16string missing;
    SnapshotRecord result = SnapshotRecord::kOutOfRange;
    OnSession(call.Server(), uid, [&](ZySession& session) {
      result = AppendSnapshotRecord(session, layout, bytes, limit, missing);
      return 1;
    });
    if (result == SnapshotRecord::kNoMatrix) {
      LogLinePair(name + u" GetMatrixOption_Safe failed:", missing);
    }
    if (result == SnapshotRecord::kFull) break;
  }
  return bytes;
}

void SendClientBinaryStream(const ServerCall& call) {
  auto bytes = BuildSnapshot(call, {u"SendClientBinaryStream", kSnapshotHeaderSize});
  if (!bytes) return;
  WriteSnapshotHeader(*bytes, call.Uid(), call.Arg(1));
  call.Server().QueueForSession(call.Uid(), *bytes);
}

void BinaryStreamToDyn(const ServerCall& call) {
  auto bytes = BuildSnapshot(call, {u"BinaryStreamToDyn", 0});
  if (!bytes) return;
  DynValueSystem& values = ServerValues(call);
  DynValue* target = values.GetByName(call.Arg(1));
  if (!target || target->type != DYN_BINARY) {
    LogLinePair(bytes->empty() ? u"BinaryStreamToDyn NULL to m_dynValueSystem SetValue:"
                               : u"BinaryStreamToDyn m_dynValueSystem SetValue:",
                call.Arg(1));
    return;
  }
  target->binary = std::move(*bytes);
}

}  // namespace

void RegisterBroadcastCommands(ServerCommandTable& table) {
  RegisterServerCommand(table, u"BroadcastText", BroadcastText);
  RegisterServerCommand(table, u"BroadcastScript", BroadcastScript);
  RegisterServerCommand(table, u"SendClientBinaryStream", SendClientBinaryStream);
  RegisterServerCommand(table, u"BinaryStreamToDyn", BinaryStreamToDyn);
}

}  // namespace zy
