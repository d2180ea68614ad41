// However a model names its textures, they are written into the texture
// folder only, under plain names; a model may read a texture from any
// folder it points at.
#include <gtest/gtest.h>

#include "convert_test_support.hpp"
#include "platform/paths.hpp"
#include "tools/dvb_convert/texture_file_name.hpp"

namespace zy {
namespace {

using testing::ConvertFixture;

// One triangle with three texture coordinates that uses material m from m.mtl. Each test writes
// its own m.mtl, so the map_Kd reference is the only thing that changes between runs.
constexpr char kDeepObj[] =
    "mtllib m.mtl\nv 0 0 0\nv 1 0 0\nv 0 1 0\nvt 0 0\nvt 1 0\nvt 0 1\nusemtl m\nf 1/1 2/2 3/3\n";

// The parameter is the texture reference written after map_Kd. The value "<absolute>" is swapped
// for the host path of the scratch folder's outside.png.
class TextureReference : public ConvertFixture, public ::testing::WithParamInterface<std::string> {};

// The model sits two folders down; its texture two folders up, beside
// the scratch folder's top.
TEST_P(TextureReference, LandsInTheOutputFolderOnly) {
  std::string reference = GetParam();
  // The scratch folder's host path exists only at run time, so the absolute case is built here and
  // not in the parameter list.
  if (reference == "<absolute>") reference = m_scratch.Host("outside.png");
  Write("in/deep/m.obj", kDeepObj);
  Write("in/deep/m.mtl", "newmtl m\nmap_Kd " + reference + "\n");
  // The PNG bytes are kept so the copy under out/ can be compared byte for byte.
  const std::string png = testing::PngBytes(testing::SolidImage(2, 2, {9, 8, 7, 255}));
  Write("outside.png", png);
  const std::unique_ptr<ZyVisual> visual = ConvertToVisual(Options("in/deep/m.obj"));
  ASSERT_TRUE(visual);
  // Whatever form the reference took, the material keeps only the final file name.
  EXPECT_EQ(visual->NodeAt(0)->Mesh()->material->slots[0].textureName, u"outside.png");
  EXPECT_EQ(testing::FileBytes(Out("outside.png")), png);
  // This is the exact set of files under the scratch folder. Nothing was written where the
  // reference points, or beside the model; only out/outside.png was added.
  EXPECT_EQ(AllFiles(), (std::set<std::string>{"in/deep/m.obj", "in/deep/m.mtl", "outside.png",
                                               "out/outside.png"}));
}

// Forward slashes, backslashes, a leading "./" and an absolute path all lead from in/deep to the
// same file at the scratch top.
INSTANTIATE_TEST_SUITE_P(Paths, TextureReference,
                         ::testing::Values("../../outside.png", "..\\..\\outside.png",
                                           "./../../outside.png", "<absolute>"));

// A glTF image uri that climbs the tree is handled like an OBJ map_Kd reference.
TEST_F(ConvertFixture, GltfImageUriUpTheTreeIsWrittenBesideTheOutput) {
  const std::string extra =
      "\"materials\":[{\"pbrMetallicRoughness\":{\"baseColorTexture\":{\"index\":0}}}],"
      "\"textures\":[{\"source\":0}],\"images\":[{\"uri\":\"../../outside.png\"}],";
  Write("in/deep/m.gltf", testing::TriangleDocument(testing::Triangle{}, "{\"mesh\":0}", extra, 0));
  Write("outside.png", testing::PngBytes(testing::SolidImage(2, 2, {1, 2, 3, 255})));
  const std::unique_ptr<ZyVisual> visual = ConvertToVisual(Options("in/deep/m.gltf"));
  ASSERT_TRUE(visual);
  EXPECT_EQ(visual->NodeAt(0)->Mesh()->material->slots[0].textureName, u"outside.png");
  EXPECT_EQ(AllFiles(), (std::set<std::string>{"in/deep/m.gltf", "outside.png", "out/outside.png"}));
}

// The embedded image's own name climbs three folders. Only its plainness is checked, because the
// extension the converter adds is not fixed here.
TEST_F(ConvertFixture, EmbeddedImageNamedUpTheTreeIsWrittenBesideTheOutput) {
  Write("in/m.gltf", testing::EmbeddedTextureDocument("../../../escape"));
  const std::unique_ptr<ZyVisual> visual = ConvertToVisual(Options("in/m.gltf"));
  ASSERT_TRUE(visual);
  const std::u16string name = visual->NodeAt(0)->Mesh()->material->slots[0].textureName;
  EXPECT_TRUE(IsPlainFileName(name)) << Utf16ToUtf8(name);
  // The texture lands under out/, and no file appears anywhere else.
  EXPECT_EQ(AllFiles(), (std::set<std::string>{"in/m.gltf", "out/" + Utf16ToUtf8(name)}));
}

// Each row: a reference as a model may write it, and the plain name.
struct NameCase {
  // The reference as a material or image names it.
  const char* reference;
  // The name expected back from PlainTextureName.
  const char* plain;
};

class PlainName : public ::testing::TestWithParam<NameCase> {};

TEST_P(PlainName, KeepsOnlyASafeFileName) {
  EXPECT_EQ(PlainTextureName(GetParam().reference), GetParam().plain);
}

// Only the last path part is kept, and each disallowed character becomes "_". For example, "old
// wood (2).jpg" turns the space and both parentheses into "_", giving old_wood__2_.jpg. Leading
// dots are dropped, and each of the two non-ASCII bytes becomes "_". When nothing is left (for
// "..", "../.." or "maps/"), the name is "texture".
INSTANTIATE_TEST_SUITE_P(
    References, PlainName,
    ::testing::Values(NameCase{"wood.png", "wood.png"}, NameCase{"maps/wood.png", "wood.png"},
                      NameCase{"..\\..\\wood.png", "wood.png"},
                      NameCase{"C:\\art\\old wood (2).jpg", "old_wood__2_.jpg"},
                      NameCase{"..", "texture"}, NameCase{"../..", "texture"},
                      NameCase{"maps/", "texture"}, NameCase{"..hidden.png", "hidden.png"},
                      NameCase{"*0", "_0"}, NameCase{"b\xC3\xA9ton.png", "b__ton.png"}));

// Names clash regardless of case, and the number goes before any extension. WOOD.png clashes with
// wood.png and gets _1. A third wood.png skips the taken _1 and gets _2. wood_1.png clashes with
// WOOD_1.png, so it becomes wood_1_1.png.
TEST(TextureNameRegistry, SecondUseOfANameInAnyCaseGetsANumber) {
  TextureNameRegistry names;
  EXPECT_EQ(names.Claim("wood.png"), "wood.png");
  EXPECT_EQ(names.Claim("WOOD.png"), "WOOD_1.png");
  EXPECT_EQ(names.Claim("wood.png"), "wood_2.png");
  EXPECT_EQ(names.Claim("wood_1.png"), "wood_1_1.png");
  EXPECT_EQ(names.Claim("stone"), "stone");
  EXPECT_EQ(names.Claim("stone"), "stone_1");
}

// Two materials naming different files of the same name in different
// folders get two textures; the same file named twice is written once.
TEST_F(ConvertFixture, SameFileNameFromTwoFoldersGetsTwoTextures) {
  // Three objects: A and C both use red/t.png, and B uses blue/t.png.
  Write("in/m.obj",
        "mtllib m.mtl\nv 0 0 0\nv 1 0 0\nv 0 1 0\nv 1 1 0\nvt 0 0\nvt 1 0\nvt 0 1\nvt 1 1\n"
        "o A\nusemtl a\nf 1/1 2/2 3/3\no B\nusemtl b\nf 2/2 4/4 3/3\no C\nusemtl c\nf 1/1 2/2 4/4\n");
  Write("in/m.mtl", "newmtl a\nmap_Kd red/t.png\nnewmtl b\nmap_Kd blue/t.png\nnewmtl c\nmap_Kd red/t.png\n");
  const std::string red = testing::PngBytes(testing::SolidImage(1, 1, {255, 0, 0, 255}));
  const std::string blue = testing::PngBytes(testing::SolidImage(1, 1, {0, 0, 255, 255}));
  Write("in/red/t.png", red);
  Write("in/blue/t.png", blue);
  const std::unique_ptr<ZyVisual> visual = ConvertToVisual(Options("in/m.obj"));
  ASSERT_TRUE(visual);
  ASSERT_EQ(visual->NodeCount(), 3u);
  // The map is keyed by frame name, so the order of Nodes() does not matter.
  std::map<std::u16string, std::u16string> texture_of;
  for (const auto& node : visual->Nodes()) {
    texture_of[node->Frame().name] = node->Mesh()->material->slots[0].textureName;
  }
  EXPECT_EQ(texture_of[u"A"], u"t.png");
  // B's file shares A's name but lives in another folder, so it gets a number.
  EXPECT_EQ(texture_of[u"B"], u"t_1.png");
  // C names A's very file, so it reuses t.png and no t_2.png is made.
  EXPECT_EQ(texture_of[u"C"], u"t.png");
  // The contents show which source file each name was given.
  EXPECT_EQ(testing::FileBytes(Out("t.png")), red);
  EXPECT_EQ(testing::FileBytes(Out("t_1.png")), blue);
}

}  // namespace
}  // namespace zy
