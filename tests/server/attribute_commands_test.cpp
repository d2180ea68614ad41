// The server's attribute commands on sessions: by the context's session and
// by public uid, their result codes as log lines, the refusals of untrusted
// runs, matrices and their bad formats, reading into dynamic values, and
// new public uids.
#include <gtest/gtest.h>

#include "base/float_text.hpp"
#include "platform/text.hpp"
#include "server/server_fixture.hpp"
#include "server/server_script_context.hpp"
#include "server/session_attribute_ops.hpp"

namespace zy {
namespace {

using testing::ServerFixture;
using testing::UdpSink;

// Two sessions, ann (uid) and bob (other), each sending to its own loopback port; scripts run
// through a server script context that shares the fixture's server and clock.
class AttributeCommandsTest : public ServerFixture {
 protected:
  void SetUp() override {
    ServerFixture::SetUp();
    uid = server.CreateSession(u"ann", UdpSink::Loopback(alice.Port()), false);
    other = server.CreateSession(u"bob", UdpSink::Loopback(bob.Port()), false);
    // Lines logged while creating the sessions are dropped so they cannot satisfy a test's
    // expectation.
    log.Clear();
  }
  // Runs the text as session uid's script; trusted defaults to true, and false stands for a script
  // coming from the client.
  void Run(std::u16string_view text, bool trusted = true) {
    context.ProcessScript(uid, text, trusted);
  }
  std::u16string Value(uint32_t of, AttributeAddress at) {
    // The placeholder stays when nothing is written into value, which the tests read as "no such
    // attribute".
    std::u16string value = u"(none)";
    OnSession(server, of, [&](ZySession& s) { return s.m_attributes.GetValue(at, value); });
    return value;
  }
  std::u16string Dyn(std::u16string_view name) {
    std::u16string text;
    context.DynValues().GetValue(name, text);
    return text;
  }
  // A session's public uid is kept as its attribute named publicUID.
  std::u16string PublicUidOf(uint32_t of) {
    return Value(of, {.name = u"publicUID"});
  }
  // Constructed after the fixture's base, whose server and clock it takes, so both exist by then.
  ZyServerScriptContext context{server, clock};
  uint32_t uid = 0;
  uint32_t other = 0;
};

// An unknown uid or public uid answers kAttributeNoSession; for bob's public uid the callback runs
// and its 1 passes through.
TEST_F(AttributeCommandsTest, SessionOperationsAnswerNineWithoutASession) {
  EXPECT_EQ(OnSession(server, 0xDEAD, [](ZySession&) { return 1; }), kAttributeNoSession);
  EXPECT_EQ(OnPublicUid(server, u"x1", [](ZySession&) { return 1; }), kAttributeNoSession);
  EXPECT_EQ(OnPublicUid(server, PublicUidOf(other), [](ZySession& s) {
              return s.userName == u"bob" ? 1 : 0;
            }),
            1);
  // Bob's uid is found by his Username value; an unknown name gives a false result.
  EXPECT_EQ(SessionByAttributeValue(server, u"Username", u"bob"), other);
  EXPECT_FALSE(SessionByAttributeValue(server, u"Username", u"carl"));
}

// One row: a script and the log line it must produce.
struct AttributeScriptCase {
  const char16_t* script;
  const char16_t* line;  // expected log line, or empty for none
};

class AttributeScriptTable : public AttributeCommandsTest,
                             public ::testing::WithParamInterface<AttributeScriptCase> {};

TEST_P(AttributeScriptTable, LogsWhatTheCommandSays) {
  // Each row first makes the parent stats and its child hp with value 10, so a row's failure comes
  // from its own arguments.
  Run(u"AddClientAttribute(stats,,,,) AddClientAttribute(hp,10,stats,k,v) " +
      std::u16string(GetParam().script));
  const std::u16string line = GetParam().line;
  // An empty expected line means no log line may contain "failed:".
  if (line.empty()) {
    for (const auto& l : log.Lines()) {
      EXPECT_FALSE(l.find(u"failed:") != std::u16string::npos) << Utf16ToUtf8(l);
    }
  } else {
    EXPECT_TRUE(log.Contains(line)) << Utf16ToUtf8(line);
  }
}

// Rows cover failures with their result codes, parameter counts, and matrix numbers that are
// refused and echoed joined by "|".
INSTANTIATE_TEST_SUITE_P(
    Table, AttributeScriptTable,
    ::testing::Values(
        AttributeScriptCase{u"SetClientAttributeValue(nope,1)",
                            u"2 CMD_SetClientAttributeValue UpdateObjectValueByUID failed::nope"},
        AttributeScriptCase{u"SetClientAttributeValue(hp,1,nope,k,v)",
                            u"5 CMD_SetClientAttributeValue UpdateObjectValueByUID failed::hp"},
        AttributeScriptCase{u"SetClientAttributeValue(hp,1,bag,stats,m,k,v)",
                            u"7 CMD_SetClientAttributeValue UpdateObjectValueByUID failed::hp"},
        AttributeScriptCase{u"SetClientAttributeValue(hp)",
                            u"CMD_SetClientAttributeValue incorrect parameter count: 1"},
        AttributeScriptCase{u"SetClientAttributeValue(hp,1,2)",
                            u"CMD_SetClientAttributeValue invalid param count: 3"},
        AttributeScriptCase{u"AddClientAttribute(hp,1)",
                            u"SVR_AddClientAttribute invalid param count: 2"},
        AttributeScriptCase{u"AddClientAttribute(x,1,nope,k,v)",
                            u"SVR_AddClientAttribute AddAttribute_safe failed::x"},
        AttributeScriptCase{u"DeleteClientAttribute(nope,t,n,k,v)",
                            u"SVR_DeleteClientAttribute DeleteAttribute_safe failed::nope"},
        AttributeScriptCase{u"DeleteClientAttribute(nope)",
                            u"SVR_DeleteClientAttribute invalid param count: 1"},
        AttributeScriptCase{u"ClearAttribSubList(nope)",
                            u"SVR_ClearAttribSubList ClearAttribSubList_safe failed::nope"},
        AttributeScriptCase{u"AttributeToDyn(hp,stats,nope,t)",
                            u"AttributeToDyn GetAttribValueByName_safe failed::hp"},
        AttributeScriptCase{u"AttributeToDyn(hp,stats,missing)",
                            u"AttributeToDyn m_dynValueSystem SetValue::missing"},
        AttributeScriptCase{u"AttributeToDyn(hp)", u"AttributeToDyn invalid param count: 1"},
        AttributeScriptCase{u"PuidAttributeToDyn(abc,hp,t)",
                            u"PuidAttributeToDyn conversion to ULONG failed::abc"},
        AttributeScriptCase{u"UpdateAttribTimeStamp(hp,nope)",
                            u"5 UpdateAttribTimeStamp UpdateAttribTimeStampByUID_safe failed::hp"},
        AttributeScriptCase{u"RemoveByElapsedTime(77,stats,10,t,c)",
                            u"RemoveByElapsedTime failed to find UID by puid::77"},
        // a changed value of a database-backed session is mirrored
        AttributeScriptCase{u"SetClientAttributeValue(hp,11,stats,k,v)",
                            u"SVR_SetClientAttributeValue failed to exec query"},
        AttributeScriptCase{u"SetClientAttributeMatrix(pos,1,0,0,0,1,0,5,6,7)",
                            u"SVR_SetClientAttributeMatrix UpdateObjectValueByUID failed::pos"},
        AttributeScriptCase{u"SetClientAttributeMatrix(hp,stats,k,v,0|0|0|0|1|0|1|2|3)",
                            u"SVR_SetClientAttributeMatrix bad format::hp 0|0|0|0|1|0|1|2|3"},
        AttributeScriptCase{u"SetClientAttributeMatrix(hp,1,0,0,0,1,0,nan,6,7)",
                            u"SVR_SetClientAttributeMatrix bad format::hp 1|0|0|0|1|0|nan|6|7"},
        AttributeScriptCase{u"SetClientAttributeMatrix(hp,1,0,0,0,1,0,inf,6,7)",
                            u"SVR_SetClientAttributeMatrix bad format::hp 1|0|0|0|1|0|inf|6|7"},
        AttributeScriptCase{u"SetClientAttributeMatrix(hp,1,2,3)",
                            u"SVR_SetClientAttributeMatrix invalid param count: 4"}));

TEST_F(AttributeCommandsTest, ClientScriptsAreRefusedAndChangeNothing) {
  // The trusted run builds stats and hp, so the refusals below come from trust alone.
  Run(u"AddClientAttribute(hp,10,stats,k,v) AddClientAttribute(stats,,,,)", true);
  log.Clear();
  // Each of the three commands is refused in an untrusted run.
  Run(u"SetClientAttributeValue(Username,evil) GenerateNewPublicUID(t) "
      u"AddClientAttribute(x,1,stats,k,v)",
      false);
  EXPECT_TRUE(log.Contains(u"SetClientAttributeValue client trying to set an attribute from "
                           u"unsecure source:Username"));
  EXPECT_TRUE(log.Contains(u"!! GenerateNewPublicUID request must be called from server, like a "
                           u"svr macro"));
  // Nothing changed: the name is still ann and no x was added under stats.
  EXPECT_EQ(Value(uid, {.name = u"Username"}), u"ann");
  EXPECT_EQ(Value(uid, {.name = u"x", .parent = u"stats"}), u"(none)");
  // the same through the server's macro
  context.Macros().Define(u"rename", u"SetClientAttributeValue(Username,&ZY_PASS1)");
  Run(u"RunMacro(rename,anna)", false);
  EXPECT_EQ(Value(uid, {.name = u"Username"}), u"anna");
}

TEST_F(AttributeCommandsTest, ValuesMatricesAndCountsReachDynamicValues) {
  // The dynamic strings are declared first because the commands that read into dynamic values
  // write only into existing ones.
  Run(u"AddClientAttribute(stats,,,,) AddDynString(a,) AddDynString(c,) AddDynString(v,) "
      u"AddDynString(m,) AddDynString(p,) AddDynString(t,) "
      u"AddClientAttribute(hp,10,stats,k,v) AddClientAttribute(mp,4,stats,k,v) "
      u"SetClientAttributeValue(hp,12,stats,k,v) AttributeToDyn(hp,stats,a) "
      u"AttribChildCountToDyn(stats,c) VerifyAttribute(hp,stats,nope,v) "
      u"AddClientAttribute(pos,,stats,k,v) "
      u"SetClientAttributeMatrix(pos,stats,k,v,0,0,-2,0,3,0,5,6,7) AttributeToDyn(pos,stats,m) "
      u"PublicUIDtoDyn(p)");
  EXPECT_EQ(Dyn(u"a"), u"12");
  EXPECT_EQ(Dyn(u"c"), u"2");
  // VerifyAttribute writes its result code into v; a check with the wrong key gives 5.
  EXPECT_EQ(Dyn(u"v"), u"5");
  // The direction rows are scaled to length one: (0,0,-2) becomes (0,0,-1) and (0,3,0) becomes
  // (0,1,0); 5,6,7 stay; each number shows two decimals.
  EXPECT_EQ(Dyn(u"m"), u"0.00|0.00|-1.00|0.00|1.00|0.00|5.00|6.00|7.00");
  EXPECT_EQ(Dyn(u"p"), PublicUidOf(uid));
  Matrix4 matrix{};
  OnSession(server, uid, [&](ZySession& s) {
    return s.m_attributes.GetMatrix({.name = u"pos", .parent = u"stats"}, matrix);
  });
  // The stored 4x4 matrix holds the position in elements 12 to 14.
  EXPECT_EQ(matrix[12], 5.0f);
  EXPECT_EQ(matrix[14], 7.0f);
}

TEST_F(AttributeCommandsTest, PublicUidCommandsActOnThatSession) {
  const std::u16string puid = PublicUidOf(other);
  // Every command names bob's public uid, so bag and gold land on bob; the last one targets a
  // public uid that no session has.
  Run(u"AddDynString(t,) AddDynUInt(when,0) AddClientAttribByPUID(" + puid +
      u",bag,,,,) AddClientAttribByPUID(" + puid + u",gold,5,bag,k,v) SetAttribValueByPuid(" +
      puid + u",gold,9,bag,k,v) PuidAttributeToDyn(" + puid + u",gold,bag,t) " +
      u"PuidAttribUpdTimeToDyn(" + puid + u",gold,bag,when) SetAttribValueByPuid(99,gold,1)");
  EXPECT_EQ(Value(other, {.name = u"gold", .parent = u"bag"}), u"9");
  EXPECT_EQ(Dyn(u"t"), u"9");
  // The update time is the fixture clock's current milliseconds, written as an unsigned number.
  EXPECT_EQ(Dyn(u"when"), FormatUnsigned(clock.NowMs()));
  EXPECT_EQ(Value(uid, {.name = u"bag"}), u"(none)");
}

TEST_F(AttributeCommandsTest, CollectionOfTheSessionWithThatAttributeValue) {
  // Bob's own script builds inv with two children, sword then shield.
  context.ProcessScript(other,
                        u"AddClientAttribute(inv,,,,) AddClientAttribute(a,sword,inv,k,v) "
                        u"AddClientAttribute(b,shield,inv,k,v)",
                        true);
  Run(u"AddDynString(d,) AttribCollectionToDyn(Username,bob,inv,d)");
  // The session is found by Username bob, and each child value of inv is followed by "|", in the
  // order added.
  EXPECT_EQ(Dyn(u"d"), u"sword|shield|");
}

TEST_F(AttributeCommandsTest, OldChildrenAreRemovedByAge) {
  const std::u16string puid = PublicUidOf(uid);
  Run(u"AddClientAttribute(buffs,,,,) AddClientAttribute(old,1,buffs,k,v)");
  // After 500 ms old is 500 ms old and new 0 ms, so a 100 ms limit removes only old.
  clock.Advance(500);
  Run(u"AddClientAttribute(new,1,buffs,k,v) RemoveByElapsedTime(" + puid + u",buffs,100,t,c)");
  EXPECT_EQ(Value(uid, {.name = u"old", .parent = u"buffs"}), u"(none)");
  EXPECT_EQ(Value(uid, {.name = u"new", .parent = u"buffs"}), u"1");
  // The database delete fails and is logged, but the in-memory removal still happened.
  EXPECT_TRUE(log.Contains(u"RemoveByElapsedTime_safe failed to exec delete query"));
}

TEST_F(AttributeCommandsTest, NewPublicUidIsFiledAndTheOldOneIsNot) {
  const std::u16string before = PublicUidOf(uid);
  Run(u"AddDynUInt(n,0) GenerateNewPublicUID(n)");
  const std::u16string after = PublicUidOf(uid);
  EXPECT_NE(after, before);
  EXPECT_EQ(Dyn(u"n"), after);
  EXPECT_NE(after, PublicUidOf(other));
  // The new public uid finds the session; the old one no longer finds any.
  EXPECT_EQ(UidOfPublicUidText(server, after), uid);
  EXPECT_FALSE(UidOfPublicUidText(server, before));
  // A dynamic value that was never declared cannot receive the new uid, and the failure is logged.
  Run(u"GenerateNewPublicUID(missing)");
  EXPECT_TRUE(log.Contains(u"GenerateNewPublicUID setvalue cannot find id::missing"));
}

}  // namespace
}  // namespace zy
