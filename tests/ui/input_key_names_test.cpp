// Key names both ways: the table, the "-" numbers, the first-character rule
// and the one-way "escape".
#include <gtest/gtest.h>

#include <string>

#include "platform/text.hpp"
#include "ui/input/key_names.hpp"

namespace zy {
namespace {

// A key name paired with its code, used in both directions.
struct NameToCodeCase {
  const char16_t* name;
  int code;
};

// Table names match exactly. Any other name falls back to its first character, with case kept:
// "left arrow" gives 'l' = 108, and "F13", "Esc" and "Escape" give their first letters, 70 and 69.
// A leading "-" parses a number. A bare "-" and the empty name give 0. Only the lowercase "escape"
// gives 27.
TEST(KeyNames, NameToCode) {
  const NameToCodeCase cases[] = {
      {u"w", 119},          {u"W", 87},          {u"-3", -3},          {u"Esc", 69},
      {u"", 0},             {u"-", 0},           {u"-100001", -100001}, {u"Left Arrow", 314},
      {u"Down Arrow", 317}, {u"F1", 340},        {u"F12", 351},        {u"Left MS", 100000},
      {u"Right MS", 100001}, {u"Mid MS", 100002}, {u"Return", 13},     {u"Tab", 9},
      {u"Space", 32},       {u"Ctrl", 308},      {u"Alt", 307},        {u"Shift", 306},
      {u"Add", 43},         {u"Minus", 45},      {u"escape", 27},      {u"Escape", 69},
      {u"left arrow", 108}, {u"F13", 70},        {u"1", 49},
  };
  for (const NameToCodeCase& c : cases) {
    EXPECT_EQ(KeyNameToCode(c.name), c.code) << Utf16ToUtf8(c.name);
  }
}

// Codes without a table name come back as one character, so 27 returns the escape character itself
// rather than "escape".
TEST(KeyNames, CodeToName) {
  const NameToCodeCase cases[] = {
      {u"Left Arrow", 314}, {u"Right Arrow", 316}, {u"F10", 349},   {u"Left MS", 100000},
      {u"Mid MS", 100002},  {u"Return", 13},       {u"Ctrl", 308},  {u"Add", 43},
      {u"Minus", 45},       {u"W", 87},            {u"w", 119},     {u"\x1b", 27},
  };
  for (const NameToCodeCase& c : cases) {
    EXPECT_EQ(KeyCodeToName(c.code), c.name) << c.code;
  }
}

// Every name of the table but "escape" comes back from its code.
TEST(KeyNames, TableNamesRoundTrip) {
  // Each of these table names survives name, then code, then name again.
  for (const char16_t* name : {u"Up Arrow", u"F5", u"Right MS", u"Tab", u"Space", u"Alt",
                               u"Shift"}) {
    EXPECT_EQ(KeyCodeToName(KeyNameToCode(name)), name) << Utf16ToUtf8(name);
  }
}

}  // namespace
}  // namespace zy
