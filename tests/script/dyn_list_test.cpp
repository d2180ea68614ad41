// TEXTLIST values: adding elements by setting through AddTail, AddHead and
// InsertBefore, walking them with the cursor, searching, removing, and the
// messages for unknown or incomplete sub-functions.
#include "script/dyn/dyn_list.hpp"

#include <gtest/gtest.h>

#include "dyn_test_support.hpp"
#include "platform/random.hpp"

namespace zy {
namespace {

// Each test starts from "l" holding a, b, c, with the cursor on "c" because each AddTail moves it
// to the new element.
class DynListTest : public testing::DynTest {
 protected:
  void SetUp() override {
    Values().AddList(u"l");
    for (const char16_t* text : {u"a", u"b", u"c"}) ASSERT_TRUE(Set(u"l.AddTail", text));
  }
  std::vector<std::u16string> Texts() {
    std::vector<std::u16string> texts;
    for (const auto& e : Values().GetByName(u"l")->list->Elements()) texts.push_back(e.text);
    return texts;
  }
  // Reads the same sub-function "times" times in a row; a failed read shows as "<failed>", so it
  // cannot be confused with the "~NULL~" text of a read past the end.
  std::vector<std::u16string> ReadAll(std::u16string_view sub, int times) {
    std::vector<std::u16string> out;
    for (int i = 0; i < times; ++i)
      out.push_back(Read(u"l." + std::u16string(sub)).value_or(u"<failed>"));
    return out;
  }
};

TEST_F(DynListTest, AddedElementBecomesCurrent) {
  EXPECT_EQ(Read(u"l.GetAt"), u"c");
  // AddHead also moves the cursor, even though the new element is at the front.
  EXPECT_TRUE(Set(u"l.AddHead", u"z"));
  EXPECT_EQ(Read(u"l.GetAt"), u"z");
  EXPECT_EQ(Texts(), (Lines{u"z", u"a", u"b", u"c"}));
  EXPECT_EQ(Read(u"l.length"), u"4");
  EXPECT_EQ(Read(u"l.AddTail"), u"");  // reading the adders gives empty text
  // Commands in one text run in order, so Log sees the element just added by SetDynValueByID.
  Run(u"SetDynValueByID(l.AddTail,d) Log(&l.GetAt)");
  EXPECT_EQ(TakeLog(), Lines{u"d"});
}

TEST_F(DynListTest, WalkingForwardAndBack) {
  // Reset puts the cursor on the first element and returns it.
  EXPECT_EQ(Read(u"l.Reset"), u"a");
  // GetNext returns the element under the cursor and then steps on: a, b, c, and past the end it
  // keeps giving "~NULL~".
  EXPECT_EQ(ReadAll(u"GetNext", 5), (Lines{u"a", u"b", u"c", u"~NULL~", u"~NULL~"}));
  EXPECT_EQ(Read(u"l.GetHead"), u"a");
  EXPECT_EQ(Read(u"l.GetTail"), u"c");
  // GetTail left the cursor on "c", so GetPrev returns "c" first and then steps back.
  EXPECT_EQ(ReadAll(u"GetPrev", 4), (Lines{u"c", u"b", u"a", u"~NULL~"}));
}

TEST_F(DynListTest, CursorNeverSetStartsAtTheFrontForNextAndAtTheBackForPrev) {
  Values().AddList(u"m");
  EXPECT_EQ(Read(u"m.GetNext"), u"~NULL~");  // empty list
  DynValue* m = Values().GetByName(u"m");
  // Insert on the list object does not set the cursor, as the first GetNext below shows by
  // starting at the front.
  for (const char16_t* text : {u"x", u"y"}) m->list->Insert(m->list->Count(), text);
  EXPECT_EQ(Read(u"m.GetNext"), u"x");
  // With no cursor, GetPrev starts at the tail.
  m->list->ClearCursor();
  EXPECT_EQ(Read(u"m.GetPrev"), u"y");
  EXPECT_EQ(Read(u"m.GetPrev"), u"x");
}

TEST_F(DynListTest, FindingAndPickingElements) {
  EXPECT_EQ(Read(u"l.Pos(b)"), u"1");
  // Pos(b) put the cursor on "b", so GetNext returns "b" and leaves the cursor on "c".
  EXPECT_EQ(Read(u"l.GetNext"), u"b");
  EXPECT_EQ(Read(u"l.Pos(q)"), u"-1");
  EXPECT_EQ(Read(u"l.GetAt"), u"c");  // a failed search leaves the cursor
  EXPECT_EQ(Read(u"l.Exists(a)"), u"1");
  // Exists matches case-sensitively.
  EXPECT_EQ(Read(u"l.Exists(A)"), u"0");
  EXPECT_EQ(Read(u"l.Array[0]"), u"a");
  // Reading through Array moves the cursor to that index; brackets and parentheses both work.
  EXPECT_EQ(Read(u"l.GetAt"), u"a");
  EXPECT_EQ(Read(u"l.Array(2)"), u"c");
  // Indexes outside 0 to 2 give "~NULL~".
  EXPECT_EQ(Read(u"l.Array[3]"), u"~NULL~");
  EXPECT_EQ(Read(u"l.Array[-1]"), u"~NULL~");
  EXPECT_EQ(Read(u"l.GetAt"), u"c");

  // The index can be read from another value: &i yields 1, picking "b".
  Run(u"AddDynInt(i,1) Log(&l.Array[&i])");
  EXPECT_EQ(TakeLog(), Lines{u"b"});
  EXPECT_EQ(Read(u"l.Array"), std::nullopt);
  EXPECT_EQ(TakeLog(), Lines{u"SubFunctionProcess Array must have a parameter like .array[4]"});
}

TEST_F(DynListTest, SettingThroughPositions) {
  EXPECT_TRUE(Set(u"l.Array[1]", u"B"));
  // Setting Pos moves the cursor to that index.
  EXPECT_TRUE(Set(u"l.Pos", u"0"));
  EXPECT_EQ(Read(u"l.GetAt"), u"a");
  EXPECT_TRUE(Set(u"l.InsertBefore(1)", u"x"));
  // Index 4 equals the count of a, x, B, c, so InsertBefore appends at the end; Pos allows at most
  // the count minus one.
  EXPECT_TRUE(Set(u"l.InsertBefore[4]", u"end"));
  EXPECT_EQ(Texts(), (Lines{u"a", u"x", u"B", u"c", u"end"}));
  EXPECT_EQ(Read(u"l.GetAt"), u"a");  // inserting does not move the cursor
  EXPECT_TRUE(Set(u"l.Pos", u"2"));
  // Inserting at the front shifts "B" to index 3, but the cursor follows the element, not the
  // index.
  EXPECT_TRUE(Set(u"l.InsertBefore(0)", u"first"));
  EXPECT_EQ(Read(u"l.GetAt"), u"B");  // the cursor keeps its element
  EXPECT_EQ(TakeLog(), Lines{});

  // There are six elements now, so 7 is past the 0 to 6 that InsertBefore takes, and 6 below is
  // past the 0 to 5 that Pos takes.
  EXPECT_FALSE(Set(u"l.InsertBefore(7)", u"y"));
  EXPECT_FALSE(Set(u"l.InsertBefore", u"y"));
  EXPECT_FALSE(Set(u"l.Pos", u"6"));
  EXPECT_FALSE(Set(u"l.Array[-1]", u"y"));
  EXPECT_FALSE(Set(u"l.GetNext", u"y"));
  // Setting the list without a sub-function fails without a log line: only five lines follow for
  // six refusals.
  EXPECT_FALSE(Set(u"l", u"y"));
  EXPECT_EQ(TakeLog(),
            (Lines{u"SubFunctionProcessSet DYN_TEXTLIST InsertBefore element out of range: 7",
                   u"SubFunctionProcess InsertBefore is missing a parameter:InsertBefore",
                   u"SubFunctionProcessSet DYN_TEXTLIST Pos element out of range: 6",
                   u"SubFunctionProcessSet DYN_TEXTLIST Array element out of range: -1",
                   u"SubFunctionProcessSet DYN_TEXTLIST Unknown sub-function :GetNext"}));
  // None of the refused sets changed the list.
  EXPECT_EQ(Texts(), (Lines{u"first", u"a", u"x", u"B", u"c", u"end"}));
}

TEST_F(DynListTest, RemovingKeepsTheCursorOnItsElementOrTheNext) {
  EXPECT_EQ(Read(u"l.Pos(c)"), u"2");
  // RemoveAt takes the text and returns 1 when an element was removed; the cursor stays on "c".
  EXPECT_EQ(Read(u"l.RemoveAt(a)"), u"1");
  EXPECT_EQ(Read(u"l.GetAt"), u"c");
  EXPECT_EQ(Read(u"l.Pos(b)"), u"0");
  // Removing the element under the cursor moves the cursor to the next one, "c".
  EXPECT_EQ(Read(u"l.RemoveAt(b)"), u"1");
  EXPECT_EQ(Read(u"l.GetAt"), u"c");
  // Nothing matches any more, so the result is 0.
  EXPECT_EQ(Read(u"l.RemoveAt(b)"), u"0");
  EXPECT_EQ(Read(u"l.RemoveAt(c)"), u"1");
  // Removing the last element leaves no cursor.
  EXPECT_EQ(Read(u"l.GetAt"), u"~NULL~");
  EXPECT_EQ(Read(u"l.length"), u"0");
}

TEST_F(DynListTest, RandomizePicksAnElementOrNothingWhenEmpty) {
  Values().Random().Seed(3);
  // A second generator with the same seed predicts each pick: every Randomize draws one number and
  // takes it modulo the count, 3.
  ZyRandom expected(3);
  const Lines texts = Texts();
  for (int i = 0; i < 4; ++i) {
    const std::u16string pick = texts[static_cast<size_t>(expected.Next() % 3)];
    EXPECT_EQ(Read(u"l.Randomize"), pick);
    // Randomize also moves the cursor to the picked element.
    EXPECT_EQ(Read(u"l.GetAt"), pick);
  }
  Values().AddList(u"empty");
  // An empty list gives "~NULL~" and logs nothing.
  EXPECT_EQ(Read(u"empty.Randomize"), u"~NULL~");
  EXPECT_EQ(Read(u"empty.GetAt"), u"~NULL~");
  EXPECT_EQ(TakeLog(), Lines{});
}

TEST_F(DynListTest, UnknownSubFunctionsAndPlainReads) {
  EXPECT_EQ(Read(u"l.Abs"), std::nullopt);
  EXPECT_EQ(Read(u"l.Nope(1)"), std::nullopt);
  std::u16string text;
  // A list has no plain text form; this read fails without a log line, unlike the two unknown
  // sub-functions above.
  EXPECT_EQ(Values().GetValue(u"l", text), DynRead::kNoTextForm);
  EXPECT_EQ(TakeLog(), (Lines{u"SubFunctionProcess DYN_TEXTLIST Unknown sub-function :Abs",
                              u"SubFunctionProcess DYN_TEXTLIST Unknown sub-function :Nope(1)"}));
}

}  // namespace
}  // namespace zy
