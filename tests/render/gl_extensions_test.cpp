// Reading the driver's offer: whole-word extension matching, the version
// number, and when an optional entry point counts as found.
#include "render/gl/gl_extensions.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "render/gl/gl_entry_points.hpp"

namespace zy {
namespace {

struct ExtensionCase {
  const char* list;
  const char* name;
  bool listed;
};

class ExtensionMatch : public ::testing::TestWithParam<ExtensionCase> {};

TEST_P(ExtensionMatch, MatchesWholeWordsOnly) {
  EXPECT_EQ(HasExtension(GetParam().list, GetParam().name), GetParam().listed)
      << "list \"" << GetParam().list << "\" name \"" << GetParam().name << "\"";
}

INSTANTIATE_TEST_SUITE_P(
    Table, ExtensionMatch,
    ::testing::Values(
        ExtensionCase{"GL_ARB_foo GL_ARB_bar", "GL_ARB_foo", true},
        ExtensionCase{"GL_ARB_bar GL_ARB_foo", "GL_ARB_foo", true},
        ExtensionCase{"GL_ARB_foo", "GL_ARB_foo", true},
        // A longer listed name that starts with the wanted one is not it.
        ExtensionCase{"GL_ARB_foobar GL_ARB_bar", "GL_ARB_foo", false},
        ExtensionCase{"GL_ARB_foobar", "GL_ARB_foo", false},
        // Nor is a name that ends with it, or a part of a name.
        ExtensionCase{"GL_XARB_foo", "ARB_foo", false},
        ExtensionCase{"GL_ARB_foo", "GL_ARB_foobar", false},
        // Drivers leave a trailing space and sometimes doubled ones.
        ExtensionCase{"GL_ARB_bar  GL_ARB_foo ", "GL_ARB_foo", true},
        ExtensionCase{"", "GL_ARB_foo", false},
        ExtensionCase{"GL_ARB_foo ", "", false}));

TEST(GlVersion, ReadsMajorAndMinor) {
  EXPECT_EQ(ParseGlVersion("4.5 (Compatibility Profile) Mesa 22.3.6"), 45);
  EXPECT_EQ(ParseGlVersion("1.1.0"), 11);
  EXPECT_EQ(ParseGlVersion("2.1"), 21);
  EXPECT_EQ(ParseGlVersion(""), 0);
  EXPECT_EQ(ParseGlVersion("OpenGL ES 3.2"), 0);
  EXPECT_EQ(ParseGlVersion("4"), 0);
}

const GlEntryPoint& Entry(std::u16string_view name) {
  const auto table = GlEntryPoints();
  const auto it = std::find_if(table.begin(), table.end(),
                               [name](const GlEntryPoint& e) { return e.logName == name; });
  EXPECT_NE(it, table.end());
  return *it;
}

TEST(GlEntryPoints, FoundThroughTheirExtensionOrCoreVersion) {
  const GlEntryPoint& gen_buffers = Entry(u"glGenBuffersARB");
  EXPECT_TRUE(EntryPointFound(gen_buffers, {"GL_ARB_vertex_buffer_object", 11, false}));
  EXPECT_TRUE(EntryPointFound(gen_buffers, {"", 15, false})) << "core since 1.5";
  EXPECT_FALSE(EntryPointFound(gen_buffers, {"GL_ARB_vertex_buffer_objects", 14, false}));

  // The handle-based shader objects exist only through their extension.
  const GlEntryPoint& create_program = Entry(u"glCreateProgramObjectARB");
  EXPECT_FALSE(EntryPointFound(create_program, {"", 46, false}));
  EXPECT_TRUE(EntryPointFound(create_program, {"GL_ARB_shader_objects", 11, false}));

  const GlEntryPoint& swap = Entry(u"ZY_SwapIntervalEXT");
  EXPECT_FALSE(EntryPointFound(swap, {"GL_EXT_swap_control", 46, false}));
  EXPECT_TRUE(EntryPointFound(swap, {"", 0, true}));
}

}  // namespace
}  // namespace zy
