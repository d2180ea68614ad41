// The command line: two paths in any position among the options, and every
// refused line says why.
#include <gtest/gtest.h>

#include "tools/dvb_convert/convert_options.hpp"

namespace zy {
namespace {

// Options and paths may come in any order. The first bare word becomes the input and the second
// the output. Each option takes the word after it as its value, so "0.5" and "Ship One" are never
// read as paths.
TEST(ConvertArguments, OptionsAndPathsInAnyOrder) {
  const ParsedArguments parsed = ParseConvertArguments(
      {"--scale", "0.5", "in/ship.gltf", "--name", "Ship One", "--z-up", "out/ship.dvb",
       "--texture-dir", "run/Images"});
  ASSERT_TRUE(parsed.options) << parsed.error;
  EXPECT_EQ(parsed.options->input, "in/ship.gltf");
  EXPECT_EQ(parsed.options->output, "out/ship.dvb");
  // scale is optional, so this compares its held value with 0.5f.
  EXPECT_EQ(parsed.options->scale, 0.5f);
  EXPECT_EQ(parsed.options->visualName, "Ship One");
  EXPECT_EQ(parsed.options->textureDir, "run/Images");
  EXPECT_TRUE(parsed.options->zUp);
}

// With no options, scale stays unset rather than taking a default number, so later stages can tell
// "not given" apart from any value that was given.
TEST(ConvertArguments, DefaultsLeaveScaleNameAndFolderToTheModelAndOutput) {
  const ParsedArguments parsed = ParseConvertArguments({"a.obj", "a.dvb"});
  ASSERT_TRUE(parsed.options);
  EXPECT_FALSE(parsed.options->scale);
  EXPECT_TRUE(parsed.options->visualName.empty());
  EXPECT_TRUE(parsed.options->textureDir.empty());
  EXPECT_FALSE(parsed.options->zUp);
}

// The output's .zyx extension alone selects a world file, and it matches regardless of case, as
// "Town.ZYX" shows.
TEST(ConvertArguments, AZyxOutputIsAWorldFileWithItsFolderAndRegionMargin) {
  const ParsedArguments parsed = ParseConvertArguments(
      {"in/town.obj", "--folder", "Town Square", "--region-margin", "25.5", "out/Town.ZYX"});
  ASSERT_TRUE(parsed.options) << parsed.error;
  EXPECT_TRUE(WritesWorldFile(*parsed.options));
  EXPECT_EQ(parsed.options->folder, "Town Square");
  EXPECT_EQ(parsed.options->regionMargin, 25.5f);

  const ParsedArguments plain = ParseConvertArguments({"a.obj", "a.zyx"});
  ASSERT_TRUE(plain.options);
  EXPECT_TRUE(plain.options->folder.empty());
  EXPECT_FALSE(plain.options->regionMargin);
  // A margin of 0 is accepted and held as a set value of 0, distinct from unset; scale refuses 0.
  EXPECT_EQ(ParseConvertArguments({"a.obj", "a.zyx", "--region-margin", "0"}).options->regionMargin, 0.0f);
  // Only the final extension counts: "a.zyx.dvb" ends in .dvb, bare "zyx" has no extension and
  // ".zyxx" is another extension. All four still parse as visual outputs.
  for (const char* visual : {"a.dvb", "a.zyx.dvb", "zyx", "a.zyxx"}) {
    const ParsedArguments other = ParseConvertArguments({"a.obj", visual});
    ASSERT_TRUE(other.options) << visual;
    EXPECT_FALSE(WritesWorldFile(*other.options)) << visual;
  }
}

// Help wins even when the paths are incomplete: "-h" alone returns help rather than the
// missing-path error.
TEST(ConvertArguments, HelpAnywhereAsksForTheUsage) {
  EXPECT_TRUE(ParseConvertArguments({"a.obj", "--help"}).help);
  EXPECT_TRUE(ParseConvertArguments({"-h"}).help);
}

// One refused command line and the exact error text it must produce.
struct RefusedCase {
  std::vector<std::string> args;
  const char* error;
};

class RefusedArguments : public ::testing::TestWithParam<RefusedCase> {};

// On refusal both options and help stay unset, so a caller can tell refusal from a help request.
TEST_P(RefusedArguments, SayWhy) {
  const ParsedArguments parsed = ParseConvertArguments(GetParam().args);
  EXPECT_FALSE(parsed.options);
  EXPECT_FALSE(parsed.help);
  EXPECT_EQ(parsed.error, GetParam().error);
}

// Too few or too many paths share one message. "1e60" overflows a float and "2x" has trailing
// text, so both fail as numbers, and "inf" is refused as a margin. Options that belong to the
// other output kind are refused only once the output path decides the file kind.
INSTANTIATE_TEST_SUITE_P(
    Lines, RefusedArguments,
    ::testing::Values(
        RefusedCase{{}, "expected an input model and an output .dvb or .zyx file"},
        RefusedCase{{"a.obj"}, "expected an input model and an output .dvb or .zyx file"},
        RefusedCase{{"a.obj", "a.dvb", "b.dvb"}, "expected an input model and an output .dvb or .zyx file"},
        RefusedCase{{"a.obj", "a.dvb", "--scale"}, "--scale needs a value"},
        RefusedCase{{"a.obj", "a.dvb", "--scale", "two"}, "--scale needs a positive number: two"},
        RefusedCase{{"a.obj", "a.dvb", "--scale", "0"}, "--scale needs a positive number: 0"},
        RefusedCase{{"a.obj", "a.dvb", "--scale", "-3"}, "--scale needs a positive number: -3"},
        RefusedCase{{"a.obj", "a.dvb", "--scale", "1e60"}, "--scale needs a positive number: 1e60"},
        RefusedCase{{"a.obj", "a.dvb", "--scale", "2x"}, "--scale needs a positive number: 2x"},
        RefusedCase{{"a.obj", "a.dvb", "--name", ""}, "--name needs a non-empty name"},
        RefusedCase{{"a.obj", "a.dvb", "--texture-dir"}, "--texture-dir needs a value"},
        RefusedCase{{"a.obj", "a.dvb", "--flip"}, "unknown option: --flip"},
        RefusedCase{{"a.obj", "a.zyx", "--region-margin", "-1"},
                    "--region-margin needs a number of feet, 0 or more: -1"},
        RefusedCase{{"a.obj", "a.zyx", "--region-margin", "far"},
                    "--region-margin needs a number of feet, 0 or more: far"},
        RefusedCase{{"a.obj", "a.zyx", "--region-margin", "inf"},
                    "--region-margin needs a number of feet, 0 or more: inf"},
        RefusedCase{{"a.obj", "a.zyx", "--folder"}, "--folder needs a value"},
        RefusedCase{{"a.obj", "a.dvb", "--folder", "Town"},
                    "--folder and --region-margin apply to world files (.zyx) only"},
        RefusedCase{{"a.obj", "a.dvb", "--region-margin", "5"},
                    "--folder and --region-margin apply to world files (.zyx) only"},
        RefusedCase{{"a.obj", "a.zyx", "--name", "Town"},
                    "--name applies to visual files (.dvb) only"}));

}  // namespace
}  // namespace zy
