// Download names, the addresses that are requested for them, and the
// percent of a download, as tables.
#include <gtest/gtest.h>

#include "assets/download/url_address.hpp"
#include "assets/download/url_limits.hpp"
#include "platform/text.hpp"

namespace zy {
namespace {

// A forward slash and a backslash both split the address, whichever comes last, so "a\\b/c.zip"
// gives "c.zip". An address with no separator is its own name, and one ending in a slash gives an
// empty name.
TEST(DownloadAddressTest, NameIsTheTextAfterTheLastSlashOrBackslash) {
  const struct {
    const char16_t* address;
    const char16_t* name;
  } cases[] = {
      {u"http://host/content/pack.zip", u"pack.zip"},
      {u"http://host\\content\\pack.zip", u"pack.zip"},
      {u"http://host/a\\b/c.zip", u"c.zip"},
      {u"pack.zip", u"pack.zip"},
      {u"http://host/", u""},
  };
  for (const auto& c : cases) EXPECT_EQ(DownloadName(c.address), c.name) << Utf16ToUtf8(c.address);
}

TEST(DownloadAddressTest, OnlyHttpAndHttpsGoOutAndNoSchemeMeansHttps) {
  const struct {
    const char16_t* address;
    const char16_t* url;  // nullptr: refused
    bool secure;
  } cases[] = {
      {u"http://host/a/pack.zip", u"http://host/a/pack.zip", false},
      {u"HTTP://host/a", u"http://host/a", false},
      {u"https://host/a.zip", u"https://host/a.zip", true},
      {u"http://host", u"http://host/", false},
      {u"https://host:8443", u"https://host:8443/", true},
      {u"host/pack.zip", u"https://host/pack.zip", true},
      {u"127.0.0.1:8080/pack.zip", u"https://127.0.0.1:8080/pack.zip", true},
      {u"host", u"https://host/", true},
      {u"file:///etc/passwd", nullptr, false},
      {u"file:/etc/passwd", nullptr, false},
      {u"ftp://host/pack.zip", nullptr, false},
      {u"gopher://host/", nullptr, false},
      {u"http:host/a", nullptr, false},
      {u"http:///a", nullptr, false},
      {u"", nullptr, false},
  };
  for (const auto& c : cases) {
    const auto resolved = ResolveRequestAddress(c.address);
    if (!c.url) {
      EXPECT_FALSE(resolved) << Utf16ToUtf8(c.address);
      continue;
    }
    // ASSERT ends the test here, so an accepted case never dereferences an empty result.
    ASSERT_TRUE(resolved) << Utf16ToUtf8(c.address);
    EXPECT_EQ(resolved->url, c.url);
    EXPECT_EQ(resolved->secure, c.secure) << Utf16ToUtf8(c.address);
  }
}

TEST(DownloadAddressTest, ZipFilesAreKnownByTheirExtension) {
  EXPECT_TRUE(NamesZipFile(u"pack.zip"));
  EXPECT_TRUE(NamesZipFile(u"PACK.ZIP"));
  EXPECT_FALSE(NamesZipFile(u"pack.zip.txt"));
  EXPECT_FALSE(NamesZipFile(u"zip"));
  EXPECT_FALSE(NamesZipFile(u"data.bin"));
}

// The expected size counts thousands of bytes, and the result is cut down, not rounded: 200999 of
// 300 KB is 66.99%, read as 66. A zero expectation reads 100 whatever arrived, and nothing caps
// the result, so 3000 bytes of 1 KB reads 300.
TEST(DownloadAddressTest, PercentOfTheExpectedKilobytes) {
  const struct {
    uint64_t bytes;
    uint32_t expectedKb;
    int32_t percent;
  } cases[] = {
      {0, 0, 100},           {123456, 0, 100},     {0, 2500, 0},
      {1250000, 2500, 50},   {1250999, 2500, 50},  {2500000, 2500, 100},
      {999, 1, 0},           {3000, 1, 300},       {200999, 300, 66},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DownloadPercent(c.bytes, c.expectedKb), c.percent)
        << c.bytes << " bytes of " << c.expectedKb << " KB";
  }
}

}  // namespace
}  // namespace zy
