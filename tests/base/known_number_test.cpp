// A value's numbers, taken straight from it, must be what its text would
// convert back to; otherwise a handler would see another number depending
// on whether the text was read again.
#include "base/known_number.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "platform/text.hpp"

namespace zy {
namespace {

void ExpectSameAs(const KnownNumber& known, const KnownNumber& from_text) {
  EXPECT_EQ(known.known, KnownNumber::kAll);
  EXPECT_EQ(known.asInt, from_text.asInt);
  EXPECT_EQ(known.asUnsigned, from_text.asUnsigned);
  EXPECT_EQ(known.asFloat, from_text.asFloat);
}

TEST(KnownNumberTest, IntValuesGiveWhatTheirTextConvertsTo) {
  constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
  for (const int32_t value : {0, 1, -1, 7, -400, 123456789, kMax, kMin, kMin + 1}) {
    SCOPED_TRACE(value);
    ExpectSameAs(KnownNumber::OfInt(value), KnownNumber::OfText(FormatInt(value)));
  }
}

TEST(KnownNumberTest, UnsignedValuesGiveWhatTheirTextConvertsTo) {
  constexpr uint32_t kIntMax = std::numeric_limits<int32_t>::max();
  for (const uint32_t value : {0u, 1u, 400u, kIntMax, kIntMax + 1, 3000000000u, 0xFFFFFFFFu}) {
    SCOPED_TRACE(value);
    ExpectSameAs(KnownNumber::OfUnsigned(value), KnownNumber::OfText(FormatUnsigned(value)));
  }
}

TEST(KnownNumberTest, NothingIsKnownByDefault) {
  const KnownNumber none;
  EXPECT_FALSE(none.Has(KnownNumber::kFloat));
  EXPECT_FALSE(none.Has(KnownNumber::kInt));
  EXPECT_FALSE(none.Has(KnownNumber::kUnsigned));
}

}  // namespace
}  // namespace zy
