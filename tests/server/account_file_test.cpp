// The account file: accounts registered by one server are known, with
// their passwords, to the next one that keeps its accounts in the same
// file; names that could leave the current folder are refused.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "server/account_memory.hpp"
#include "server/server.hpp"
#include "support/captured_log.hpp"

namespace zy {
namespace {

class AccountFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    path = std::filesystem::temp_directory_path() /
           ("zy_accounts_" + std::to_string(::getpid()) + ".db");
    std::filesystem::remove(path);
  }
  void TearDown() override { std::filesystem::remove(path); }
  std::filesystem::path path;
  testing::CapturedLog log;
};

TEST_F(AccountFileTest, AccountsSurviveTheMemoryThatRegisteredThem) {
  {
    ZyAccountMemory first(PasswordHashCost::Minimum());
    first.Register(u"early", u"secret0");  // before the file: saved when it opens
    ASSERT_TRUE(first.KeepInFile(path.string()));
    EXPECT_EQ(first.Register(u"alice1", u"it's 'quoted'"), ZyAccountMemory::Check::kMatch);
  }
  ZyAccountMemory next(PasswordHashCost::Minimum());
  ASSERT_TRUE(next.KeepInFile(path.string()));
  EXPECT_EQ(next.Count(), 2u);
  EXPECT_EQ(next.Verify(u"alice1", u"it's 'quoted'"), ZyAccountMemory::Check::kMatch);
  EXPECT_EQ(next.Verify(u"alice1", u"wrong"), ZyAccountMemory::Check::kMismatch);
  EXPECT_EQ(next.Verify(u"early", u"secret0"), ZyAccountMemory::Check::kMatch);
}

TEST_F(AccountFileTest, ServerTakesOnlyAPlainFileName) {
  for (const char16_t* name : {u"../x.db", u"/tmp/x.db", u"a/b.db", u"..", u""}) {
    EXPECT_FALSE(IsPlainAccountFileName(name));
  }
  EXPECT_TRUE(IsPlainAccountFileName(u"accounts.db"));
  ZyServer server{u"srv", 20};
  server.SetOdbcParams({u"../accounts.db", u"", u"", u""}, u"SQLITE");
  EXPECT_TRUE(log.Contains(u"SVRSetODBCParams account file must be a plain file name:../accounts.db"));
}

}  // namespace
}  // namespace zy
