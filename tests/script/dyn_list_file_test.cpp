// Text list files: the byte layout, saving and loading through the
// SaveToFile and LoadFromFile sub-functions inside the system's file folder,
// refused file names, and short or damaged files.
#include "script/dyn/dyn_list_file.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "dyn_test_support.hpp"
#include "platform/text.hpp"
#include "script/dyn/dyn_list.hpp"

namespace zy {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

// The list matches kSampleBytes: a text with no properties, then an empty text carrying k = v.
CZyDynList SampleList() {
  CZyDynList list;
  list.Insert(0, u"A\u00e9");
  list.Insert(1, u"");
  list.At(1)->AddProperty(u"k", u"v");
  return list;
}

// "A\u00e9" without properties, then "" with the property k = v.
const Bytes kSampleBytes = {
    2, 0, 0, 0,                   // element count
    2, 0, 0, 0, 'A', 0, 0xE9, 0,  // text
    0,                            // no properties
    0, 0, 0, 0,                   // empty text
    1,                            // properties follow
    1, 0, 0, 0,                   // property count
    1, 0, 0, 0, 'k', 0,           // name
    1, 0, 0, 0, 'v', 0,           // value
};

TEST(DynListFileFormat, LayoutIsLittleEndianWithUtf16Texts) {
  EXPECT_EQ(EncodeListFile(SampleList()), kSampleBytes);
  const auto decoded = DecodeListFile(kSampleBytes);
  ASSERT_TRUE(decoded);
  ASSERT_EQ(decoded->size(), 2u);
  EXPECT_EQ((*decoded)[0].text, u"A\u00e9");
  EXPECT_FALSE((*decoded)[0].hasProperties);
  ASSERT_TRUE((*decoded)[1].FindProperty(u"k"));
  EXPECT_EQ((*decoded)[1].FindProperty(u"k")->value, u"v");

  // A property set may be present and empty.
  const Bytes empty_set = {1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0};
  // One element with empty text, flag 1 and a property count of 0 decodes with hasProperties true,
  // even though it has no properties.
  ASSERT_TRUE(DecodeListFile(empty_set));
  EXPECT_TRUE((*DecodeListFile(empty_set))[0].hasProperties);
}

TEST(DynListFileFormat, ShortOrDamagedFilesAreRefused) {
  // Every prefix shorter than the full sample is refused, including the empty one.
  for (size_t size = 0; size < kSampleBytes.size(); ++size) {
    EXPECT_FALSE(DecodeListFile(std::span(kSampleBytes.data(), size))) << size;
  }
  Bytes trailing = kSampleBytes;
  trailing.push_back(0);
  EXPECT_FALSE(DecodeListFile(trailing));
  Bytes bad_flag = kSampleBytes;
  // Byte 12 is the first element's flag (4 + 4 + 4 bytes before it); only 0 and 1 are accepted.
  bad_flag[12] = 2;
  EXPECT_FALSE(DecodeListFile(bad_flag));
  // Counts far beyond the bytes that follow are refused before allocating.
  EXPECT_FALSE(DecodeListFile(Bytes{0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0}));
  // A text length of 0x7FFFFFFF units with no bytes after it is refused.
  EXPECT_FALSE(DecodeListFile(Bytes{1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x7F, 0}));
  // A property count of 0xFFFFFFFF is refused even though 16 more bytes follow.
  Bytes many_properties = {1, 0, 0, 0, 0, 0, 0, 0, 1, 0xFF, 0xFF, 0xFF, 0xFF};
  many_properties.resize(many_properties.size() + 16, 0);
  EXPECT_FALSE(DecodeListFile(many_properties));
}

class DynListFileTest : public testing::DynTest {
 protected:
  // The process id keeps concurrent runs in separate folders, and removing the folder first clears
  // any earlier run. The list l gets three texts and the property n = 3 through the script's
  // sub-functions.
  void SetUp() override {
    folder = fs::temp_directory_path() / ("zy_dyn_list_file_" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    Values().SetFileFolder(Utf8ToUtf16(folder.string()));
    Values().AddList(u"l");
    for (const char16_t* text : {u"one", u"two", u"three"}) Set(u"l.AddTail", text);
    Read(u"l.AddProperty(n,3)");
  }
  void TearDown() override { fs::remove_all(folder); }

  // Reads element texts straight from the list, not through the script. The name must exist,
  // because GetByName is dereferenced.
  Lines Texts(std::u16string_view name) {
    Lines texts;
    for (const auto& e : Values().GetByName(name)->list->Elements()) texts.push_back(e.text);
    return texts;
  }
  // Writes raw bytes so tests can place short or damaged files in the folder.
  void WriteFile(const std::string& name, const Bytes& bytes) {
    std::ofstream out(folder / name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
  }

  fs::path folder;
};

TEST_F(DynListFileTest, NoFileIsTouchedWhileFileAccessIsOff) {
  Values().SetFileAccess(false);
  // With access off, saving returns FAIL and creates no file. Loading is refused even once the
  // file exists.
  EXPECT_EQ(Read(u"l.SaveToFile(items.lst)"), u"FAIL");
  EXPECT_FALSE(fs::exists(folder / "items.lst"));
  Values().SetFileAccess(true);
  EXPECT_EQ(Read(u"l.SaveToFile(items.lst)"), u"OK");
  Values().SetFileAccess(false);
  EXPECT_EQ(Read(u"l.LoadFromFile(items.lst)"), u"FAIL");
}

TEST_F(DynListFileTest, SaveAndLoadInsideTheFileFolder) {
  EXPECT_EQ(Read(u"l.SaveToFile(items.lst)"), u"OK");
  EXPECT_TRUE(fs::exists(folder / "items.lst"));

  Run(u"AddDynList(copy) SetDynValueByID(copy.AddTail,old)");
  // copy held "old" before the load; the load replaces all of its texts and its properties.
  EXPECT_EQ(Read(u"copy.LoadFromFile(items.lst)"), u"OK");
  EXPECT_EQ(Texts(u"copy"), (Lines{u"one", u"two", u"three"}));
  EXPECT_EQ(Read(u"copy.GetTail"), u"three");
  EXPECT_EQ(Read(u"copy.GetProperty(n)"), u"3");

  // A limit of 2 saves only the first two elements.
  EXPECT_EQ(Read(u"l.SaveToFile(first.lst,2)"), u"OK");
  EXPECT_EQ(Read(u"copy.LoadFromFile(first.lst)"), u"OK");
  EXPECT_EQ(Texts(u"copy"), (Lines{u"one", u"two"}));
  EXPECT_EQ(Read(u"copy.GetAt"), u"one");  // a loaded list starts at its head

  // A limit of 0, or not below the count, saves every element.
  for (const char16_t* limit : {u"0", u"3", u"9", u"-1"}) {
    EXPECT_EQ(Read(u"l.SaveToFile(all.lst," + std::u16string(limit) + u")"), u"OK");
    EXPECT_EQ(Read(u"copy.LoadFromFile(all.lst)"), u"OK");
    EXPECT_EQ(Texts(u"copy").size(), 3u) << Utf16ToUtf8(limit);
  }
  EXPECT_EQ(TakeLog(), Lines{});
}

TEST_F(DynListFileTest, NamesOutsideTheFolderAreRefused) {
  // Refused names are parent references, subfolders, backslashes, "..", the empty name and
  // absolute paths. Each Save and Load logs one line and returns FAIL.
  const char16_t* const names[] = {u"../escape.lst", u"sub/items.lst", u"..\\items.lst", u"..", u"",
                                   u"/tmp/x.lst"};
  for (const char16_t* name : names) {
    EXPECT_EQ(Read(u"l.SaveToFile(" + std::u16string(name) + u")"), u"FAIL") << Utf16ToUtf8(name);
    EXPECT_EQ(Read(u"l.LoadFromFile(" + std::u16string(name) + u")"), u"FAIL");
    EXPECT_EQ(TakeLog(), (Lines{u"SubFunctionProcess DYN_TEXTLIST SaveToFile refuses a file name "
                                u"that is not a plain name:" +
                                    std::u16string(name),
                                u"SubFunctionProcess DYN_TEXTLIST LoadFromFile refuses a file name "
                                u"that is not a plain name:" +
                                    std::u16string(name)}));
  }
  // Nothing was written beside the folder, and the refused loads left l as it was.
  EXPECT_FALSE(fs::exists(folder.parent_path() / "escape.lst"));
  EXPECT_EQ(Texts(u"l"), (Lines{u"one", u"two", u"three"}));
}

TEST_F(DynListFileTest, MissingOrDamagedFileLeavesTheListUnchanged) {
  EXPECT_EQ(Read(u"l.LoadFromFile(none.lst)"), u"FAIL");
  // This file declares 3 elements, but the first text of 1 unit has only one byte, so it is
  // damaged.
  WriteFile("short.lst", {3, 0, 0, 0, 1, 0, 0, 0, 'x'});
  EXPECT_EQ(Read(u"l.LoadFromFile(short.lst)"), u"FAIL");
  // An element count of 0xFFFFFFFF with no data after it is also reported as damaged.
  WriteFile("huge.lst", {0xFF, 0xFF, 0xFF, 0xFF});
  EXPECT_EQ(Read(u"l.LoadFromFile(huge.lst)"), u"FAIL");
  EXPECT_EQ(Texts(u"l"), (Lines{u"one", u"two", u"three"}));
  // After the failed loads, l's current element is still "three", where the AddTail calls in SetUp
  // left it.
  EXPECT_EQ(Read(u"l.GetAt"), u"three");
  EXPECT_EQ(TakeLog(),
            (Lines{u"SubFunctionProcess DYN_TEXTLIST LoadFromFile cannot read file:none.lst",
                   u"SubFunctionProcess DYN_TEXTLIST LoadFromFile damaged file:short.lst",
                   u"SubFunctionProcess DYN_TEXTLIST LoadFromFile damaged file:huge.lst"}));
}

TEST_F(DynListFileTest, WithoutAFolderTheCurrentDirectoryIsUsed) {
  const fs::path previous = fs::current_path();
  fs::current_path(folder);
  // With an empty folder, the name resolves against the current directory. The test restores the
  // previous directory before checking.
  Values().SetFileFolder(u"");
  EXPECT_EQ(Read(u"l.SaveToFile(here.lst)"), u"OK");
  fs::current_path(previous);
  EXPECT_TRUE(fs::exists(folder / "here.lst"));
}

}  // namespace
}  // namespace zy
