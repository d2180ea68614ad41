// The command line: two paths in any position among the options, and every
// refused line says why.
#include <gtest/gtest.h>

#include "tools/dvb_convert/convert_options.hpp"

namespace zy {
namespace {

TEST(ConvertArguments, OptionsAndPathsInAnyOrder) {
  const ParsedArguments parsed = ParseConvertArguments(
      {"--scale", "0.5", "in/ship.gltf", "--name", "Ship One", "--z-up", "out/ship.dvb",
       "--texture-dir", "run/Images"});
  ASSERT_TRUE(parsed.options) << parsed.error;
  EXPECT_EQ(parsed.options->input, "in/ship.gltf");
  EXPECT_EQ(parsed.options->output, "out/ship.dvb");
  EXPECT_EQ(parsed.options->scale, 0.5f);
  EXPECT_EQ(parsed.options->visualName, "Ship One");
  EXPECT_EQ(parsed.options->textureDir, "run/Images");
  EXPECT_TRUE(parsed.options->zUp);
}

TEST(ConvertArguments, DefaultsLeaveScaleNameAndFolderToTheModelAndOutput) {
  const ParsedArguments parsed = ParseConvertArguments({"a.obj", "a.dvb"});
  ASSERT_TRUE(parsed.options);
  EXPECT_FALSE(parsed.options->scale);
  EXPECT_TRUE(parsed.options->visualName.empty());
  EXPECT_TRUE(parsed.options->textureDir.empty());
  EXPECT_FALSE(parsed.options->zUp);
}

TEST(ConvertArguments, HelpAnywhereAsksForTheUsage) {
  EXPECT_TRUE(ParseConvertArguments({"a.obj", "--help"}).help);
  EXPECT_TRUE(ParseConvertArguments({"-h"}).help);
}

struct RefusedCase {
  std::vector<std::string> args;
  const char* error;
};

class RefusedArguments : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedArguments, SayWhy) {
  const ParsedArguments parsed = ParseConvertArguments(GetParam().args);
  EXPECT_FALSE(parsed.options);
  EXPECT_FALSE(parsed.help);
  EXPECT_EQ(parsed.error, GetParam().error);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, RefusedArguments,
    ::testing::Values(
        RefusedCase{{}, "expected an input model and an output .dvb file"},
        RefusedCase{{"a.obj"}, "expected an input model and an output .dvb file"},
        RefusedCase{{"a.obj", "a.dvb", "b.dvb"}, "expected an input model and an output .dvb file"},
        RefusedCase{{"a.obj", "a.dvb", "--scale"}, "--scale needs a value"},
        RefusedCase{{"a.obj", "a.dvb", "--scale", "two"}, "--scale needs a positive number: two"},
        RefusedCase{{"a.obj", "a.dvb", "--scale", "0"}, "--scale needs a positive number: 0"},
        RefusedCase{{"a.obj", "a.dvb", "--scale", "-3"}, "--scale needs a positive number: -3"},
        RefusedCase{{"a.obj", "a.dvb", "--scale", "1e60"}, "--scale needs a positive number: 1e60"},
        RefusedCase{{"a.obj", "a.dvb", "--scale", "2x"}, "--scale needs a positive number: 2x"},
        RefusedCase{{"a.obj", "a.dvb", "--name", ""}, "--name needs a non-empty name"},
        RefusedCase{{"a.obj", "a.dvb", "--texture-dir"}, "--texture-dir needs a value"},
        RefusedCase{{"a.obj", "a.dvb", "--flip"}, "unknown option: --flip"}));

}  // namespace
}  // namespace zy
