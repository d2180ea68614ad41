// VECTOR and MATRIX values: made by AddDynString with four arguments and by
// AddDynMATRIX, read and set through their components, and the matrix text
// with its format errors.
#include <gtest/gtest.h>

#include "dyn_test_support.hpp"
#include "platform/text.hpp"

namespace zy {
namespace {

class DynVectorMatrixTest : public testing::DynTest {};

constexpr std::u16string_view kIdentityText = u"0.00|0.00|-1.00|0.00|1.00|0.00|0.00|0.00|0.00";

TEST_F(DynVectorMatrixTest, FourArgumentStringIsAVector) {
  Run(u"AddDynString(v,1,2.5,-3)");
  ASSERT_NE(Values().GetByName(u"v"), nullptr);
  EXPECT_EQ(Values().GetByName(u"v")->type, DYN_VECTOR);
  EXPECT_EQ(Read(u"v.x"), u"1");
  EXPECT_EQ(Read(u"v.y"), u"2.5");
  EXPECT_EQ(Read(u"v.z"), u"-3");
  EXPECT_EQ(Read(u"v.MatrixString"), u"0.00|0.00|-1.00|0.00|1.00|0.00|1.00|2.50|-3.00");

  // Three or five arguments keep the string form.
  Run(u"AddDynString(s,1,2) AddDynString(t,1,2,3,4)");
  EXPECT_EQ(Read(u"s"), u"1");
  EXPECT_EQ(Read(u"t"), u"1");

  // A vector has no plain text form.
  std::u16string text;
  EXPECT_EQ(Values().GetValue(u"v", text), DynRead::kNoTextForm);
  Run(u"Log(a,&v,b)");
  EXPECT_EQ(TakeLog(), (Lines{u"Invalid type for global value:&v", u"ab"}));
}

TEST_F(DynVectorMatrixTest, VectorComponentsAreSetThroughSubFunctions) {
  Run(u"AddDynString(v,0,0,0) SetDynValueByID(v.x,3) SetDynValueByID(v.y,4)");
  EXPECT_EQ(Read(u"v.length"), u"5");
  EXPECT_TRUE(Set(u"v.length", u"99"));  // accepted, no effect
  EXPECT_EQ(Read(u"v.length"), u"5");
  EXPECT_EQ(TakeLog(), Lines{});

  EXPECT_FALSE(Set(u"v.w", u"1"));
  EXPECT_FALSE(Set(u"v", u"1"));
  Run(u"SetDynValueByID(v.Abs,1)");
  EXPECT_EQ(TakeLog(),
            (Lines{u"SubFunctionProcessSet Unknown sub-function :w",
                   u"SubFunctionProcessSet Unknown sub-function :Abs",
                   u"ProcessPendingCommands-CMD_SetDynValueByID setvalue cannot find id::v.Abs"}));
}

TEST_F(DynVectorMatrixTest, MatrixTextAndTranslation) {
  Run(u"AddDynMATRIX(m)");
  EXPECT_EQ(Read(u"m"), kIdentityText);

  Run(u"AddDynMatrix(m,1|0|0|0|1|0|4|5|6)");
  EXPECT_EQ(Read(u"m"), u"1.00|0.00|0.00|0.00|1.00|0.00|4.00|5.00|6.00");
  EXPECT_EQ(Read(u"m.x"), u"4");
  EXPECT_EQ(Read(u"m.z"), u"6");
  EXPECT_TRUE(Set(u"m.y", u"-2.5"));
  EXPECT_EQ(Read(u"m"), u"1.00|0.00|0.00|0.00|1.00|0.00|4.00|-2.50|6.00");
  EXPECT_EQ(TakeLog(), Lines{});
}

// Too few numbers, or a forward / up pair that spans no rotation, give the
// identity when adding and leave the value unchanged when setting.
TEST_F(DynVectorMatrixTest, MatrixFormatErrors) {
  const char16_t* const bad_texts[] = {u"1|2|3", u"0|0|0|0|1|0|1|2|3", u"0|0|-1|0|0|0|1|2|3",
                                       u"0|1|0|0|2|0|1|2|3", u""};
  for (const char16_t* text : bad_texts) {
    Values().AddString(u"text", text);
    Run(u"AddDynMATRIX(m,&text)");
    EXPECT_EQ(Read(u"m"), kIdentityText) << Utf16ToUtf8(text);
    EXPECT_EQ(TakeLog(), Lines{u"Matrix string format error defaulting to identity::m"});
  }

  Run(u"AddDynMATRIX(m,0|0|-1|0|1|0|7|8|9) SetDynValueByID(m,1|2|3)");
  EXPECT_EQ(Read(u"m"), u"0.00|0.00|-1.00|0.00|1.00|0.00|7.00|8.00|9.00");
  EXPECT_EQ(TakeLog(),
            (Lines{u"dyn SetValue matrix String format error::m",
                   u"ProcessPendingCommands-CMD_SetDynValueByID setvalue cannot find id::m"}));
}

}  // namespace
}  // namespace zy
