// Properties of text list elements: setting, adding and reading them (plain
// and escape encoded), sorting by a property, and counting by property
// values or by position in a sorted list.
#include <gtest/gtest.h>

#include "dyn_test_support.hpp"
#include "platform/text.hpp"
#include "script/dyn/dyn_list.hpp"

namespace zy {
namespace {

// Fixture for the property tests; each test builds its own list "l" through MakeList or
// Values().AddList.
class DynListPropsTest : public testing::DynTest {
 protected:
  // Elements of "l", each given as text and (when not null) a score.
  void MakeList(std::initializer_list<std::pair<const char16_t*, const char16_t*>> elements) {
    Values().AddList(u"l");
    for (const auto& [text, score] : elements) {
      // AddTail makes the new element current, so the AddProperty below lands on it and not on an
      // earlier element.
      ASSERT_TRUE(Set(u"l.AddTail", text));
      if (score) {
        // Builds text such as "l.AddProperty(score,5)"; a null score leaves the element with no
        // properties at all, which the sort and count tests rely on.
        ASSERT_EQ(Read(u"l.AddProperty(score," + std::u16string(score) + u")"), u"OK");
      }
    }
  }
  // Reads the texts straight from the stored elements instead of through script reads, so checking
  // the order never moves the cursor.
  Lines Texts() {
    Lines texts;
    for (const auto& e : Values().GetByName(u"l")->list->Elements()) texts.push_back(e.text);
    return texts;
  }
};

TEST_F(DynListPropsTest, PropertiesOfTheCurrentElement) {
  MakeList({{u"a", nullptr}, {u"b", nullptr}});
  // The cursor is on "b", the last element added; with no properties yet the read gives "~NULL~"
  // and logs error code 3.
  EXPECT_EQ(Read(u"l.GetProperty(hp)"), u"~NULL~");
  EXPECT_EQ(Read(u"l.SetProperty(hp,3)"), u"FAIL");  // no properties yet
  EXPECT_EQ(Read(u"l.AddProperty(hp,10)"), u"OK");
  EXPECT_EQ(Read(u"l.GetProperty(hp)"), u"10");
  // "b" now has properties but none named "mp": this miss logs error code 0, unlike the code 3
  // above.
  EXPECT_EQ(Read(u"l.GetProperty(mp)"), u"~NULL~");
  EXPECT_EQ(Read(u"l.SetProperty(mp,3)"), u"FAIL");  // no such name
  EXPECT_EQ(Read(u"l.SetProperty(hp,7)"), u"OK");
  EXPECT_EQ(Read(u"l.AddProperty(hp,8)"), u"OK");  // names stay unique
  // Index 1 is "b": the second AddProperty replaced the value of "hp" instead of adding a second
  // entry.
  EXPECT_EQ(Values().GetByName(u"l")->list->Elements()[1].properties.size(), 1u);
  EXPECT_EQ(Read(u"l.GetProperty(hp)"), u"8");

  // Reset returns the first element and puts the cursor on it, so the next read looks at "a",
  // which has no properties.
  EXPECT_EQ(Read(u"l.Reset"), u"a");
  EXPECT_EQ(Read(u"l.GetProperty(hp)"), u"~NULL~");
  // Only GetProperty failures log; the two SetProperty calls that returned "FAIL" wrote no line.
  EXPECT_EQ(TakeLog(),
            (Lines{u"SubFunctionProcess DYN_TEXTLIST GetProperty failed error code: 3",
                   u"SubFunctionProcess DYN_TEXTLIST GetProperty failed error code: 0",
                   u"SubFunctionProcess DYN_TEXTLIST GetProperty failed error code: 3"}));
}

TEST_F(DynListPropsTest, WithoutACurrentElement) {
  Values().AddList(u"l");
  // With an empty list nothing is current: all three give "~NULL~" instead of "FAIL", and each
  // logs its own line.
  EXPECT_EQ(Read(u"l.SetProperty(a,1)"), u"~NULL~");
  EXPECT_EQ(Read(u"l.AddProperty(a,1)"), u"~NULL~");
  EXPECT_EQ(Read(u"l.GetProperty(a)"), u"~NULL~");
  EXPECT_EQ(
      TakeLog(),
      (Lines{
          u"SubFunctionProcess DYN_TEXTLIST SetProperty failed because current element is not set",
          u"SubFunctionProcess DYN_TEXTLIST AddProperty failed because current element is not set",
          u"SubFunctionProcess DYN_TEXTLIST GetProperty failed because current element is not "
          u"set"}));
}

TEST_F(DynListPropsTest, EncodedPropertyValues) {
  MakeList({{u"a", nullptr}});
  // The Enc variants store the escaped text: here ' becomes [HY] and @ becomes [AT].
  EXPECT_EQ(Read(u"l.AddPropertyEnc(note,it's@home)"), u"OK");
  EXPECT_EQ(Read(u"l.GetProperty(note)"), u"it[HY]s[AT]home");
  // GetPropertyDec turns the stored tokens back into the original characters; plain GetProperty
  // returns them as stored.
  EXPECT_EQ(Read(u"l.GetPropertyDec(note)"), u"it's@home");
  EXPECT_EQ(Read(u"l.SetPropertyEnc(note,x&y)"), u"OK");
  EXPECT_EQ(Read(u"l.GetProperty(note)"), u"x[AM]y");
}

TEST_F(DynListPropsTest, SortByPropertyIsStableBothWays) {
  // Keys are a 5, b 2, c 5, d -1, e 2; ascending gives -1, 2, 2, 5, 5 with b before e and a before
  // c, as they were added.
  MakeList({{u"a", u"5"}, {u"b", u"2"}, {u"c", u"5"}, {u"d", u"-1"}, {u"e", u"2"}});
  EXPECT_EQ(Read(u"l.SortByProperty(score,true)"), u"OK");
  EXPECT_EQ(Texts(), (Lines{u"d", u"b", u"e", u"a", u"c"}));
  EXPECT_EQ(Read(u"l.GetAt"), u"d");  // the cursor moves to the first element
  // Descending keeps equal keys in their earlier order (a before c, b before e) instead of
  // reversing the ascending result.
  EXPECT_EQ(Read(u"l.SortByProperty(score,false)"), u"OK");
  EXPECT_EQ(Texts(), (Lines{u"a", u"c", u"b", u"e", u"d"}));
  // "0" is taken as descending, the same as "false".
  EXPECT_EQ(Read(u"l.SortByProperty(score,0)"), u"OK");
  EXPECT_EQ(Texts(), (Lines{u"a", u"c", u"b", u"e", u"d"}));
}

// Long enough that an unstable sort would reorder equal keys.
TEST_F(DynListPropsTest, SortKeepsTheOrderOfEqualKeysInLongLists) {
  Values().AddList(u"l");
  for (int i = 0; i < 60; ++i) {
    Set(u"l.AddTail", FormatInt(i));
    // Keys follow (i*7)%4: i = 0, 1, 2, 3 give 0, 3, 2, 1 and the cycle repeats, so each key from
    // 0 to 3 is held by 15 interleaved elements.
    Read(u"l.AddProperty(key," + FormatInt((i * 7) % 4) + u")");
  }
  ASSERT_EQ(Read(u"l.SortByProperty(key,1)"), u"OK");
  const auto& elements = Values().GetByName(u"l")->list->Elements();
  // Keys must never decrease, and within a run of equal keys the texts (the insertion indexes)
  // must rise, showing that insertion order was kept.
  for (size_t i = 1; i < elements.size(); ++i) {
    const int key_before = ToInt(elements[i - 1].properties[0].value);
    const int key = ToInt(elements[i].properties[0].value);
    ASSERT_LE(key_before, key);
    if (key_before == key) {
      EXPECT_LT(ToInt(elements[i - 1].text), ToInt(elements[i].text));
    }
  }
}

TEST_F(DynListPropsTest, SortRefusesWhenAnElementLacksTheProperty) {
  MakeList({{u"a", u"5"}, {u"b", nullptr}, {u"c", u"1"}});
  // "b" has no "score", so the whole sort is refused; no element has "rank" either.
  EXPECT_EQ(Read(u"l.SortByProperty(score,1)"), u"FAIL");
  EXPECT_EQ(Read(u"l.SortByProperty(rank,1)"), u"FAIL");
  // A refused sort leaves both the order and the cursor, still on "c", untouched.
  EXPECT_EQ(Texts(), (Lines{u"a", u"b", u"c"}));
  EXPECT_EQ(Read(u"l.GetAt"), u"c");
}

TEST_F(DynListPropsTest, CountByPropertyValue) {
  MakeList({{u"a", u"5"}, {u"b", nullptr}, {u"c", u"5"}, {u"d", u"05"}});
  // Values compare as text: "05" on "d" does not count as "5", and "b" without the property is
  // passed over, leaving only a and c.
  EXPECT_EQ(Read(u"l.GetCountByProp(score,5)"), u"2");
  EXPECT_EQ(Read(u"l.GetCountByProp(score,7)"), u"0");
  // A name that no element has counts 0 instead of failing.
  EXPECT_EQ(Read(u"l.GetCountByProp(rank,5)"), u"0");
}

TEST_F(DynListPropsTest, PositionInASortedList) {
  MakeList({{u"1", nullptr}, {u"3", nullptr}, {u"5", nullptr}, {u"7", nullptr}});
  struct Case {
    const char16_t* args;
    const char16_t* expected;
  };
  // A first argument of 1 means ascending; the result is the index of the first element greater
  // than the value, so 4 gives 2 (after 1 and 3), 5 gives 3 because the equal element is passed,
  // and 9 gives the count, 4.
  const Case ascending[] = {{u"1,4", u"2"}, {u"1,0", u"0"}, {u"1,9", u"4"}, {u"1,5", u"3"}};
  for (const auto& c : ascending) {
    EXPECT_EQ(Read(u"l.GetPositionInList(" + std::u16string(c.args) + u")"),
              std::u16string(c.expected))
        << Utf16ToUtf8(c.args);
  }
  // Descending: stops at the first element below the value.
  Values().AddList(u"l");
  // The reads below count three elements, so the AddList above left "l" holding only 7, 5, 3.
  for (const char16_t* t : {u"7", u"5", u"3"}) Set(u"l.AddTail", t);
  // Descending with "false" or "0": 4 passes 7 and 5 and stops at 3, index 2; 9 stops at once; 1
  // passes all three.
  EXPECT_EQ(Read(u"l.GetPositionInList(false,4)"), u"2");
  EXPECT_EQ(Read(u"l.GetPositionInList(0,9)"), u"0");
  EXPECT_EQ(Read(u"l.GetPositionInList(0,1)"), u"3");
}

TEST_F(DynListPropsTest, PositionByPropertyPassesElementsWithoutIt) {
  MakeList({{u"a", u"10"}, {u"b", nullptr}, {u"c", u"30"}, {u"d", u"40"}});
  // With "score" as the third argument, 20 passes a (10) and b (no score) and stops at c (30),
  // index 2; 35 stops at d, index 3.
  EXPECT_EQ(Read(u"l.GetPositionInList(1,20,score)"), u"2");
  EXPECT_EQ(Read(u"l.GetPositionInList(1,5,score)"), u"0");
  EXPECT_EQ(Read(u"l.GetPositionInList(1,35,score)"), u"3");

  // One or four arguments give "0" instead of a failed read, and each logs the count it got.
  EXPECT_EQ(Read(u"l.GetPositionInList(1)"), u"0");
  EXPECT_EQ(Read(u"l.GetPositionInList(1,2,score,x)"), u"0");
  EXPECT_EQ(
      TakeLog(),
      (Lines{u"SubFunctionProcess DYN_TEXTLIST DF_GetPositionInList inproper param count  1",
             u"SubFunctionProcess DYN_TEXTLIST DF_GetPositionInList inproper param count  4"}));
}

}  // namespace
}  // namespace zy
