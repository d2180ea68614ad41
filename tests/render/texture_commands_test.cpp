// The texture commands as script text: PreloadTexture's defaults and
// options, deletion, the texture path with its refusal, the world-object
// commands through the scene's TextureUsers (or none), and the overall
// level-of-detail bias offset.
#include "render/texture/texture_commands.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/scratch_folder.hpp"
#include "render/texture/texture_db.hpp"
#include "render/texture/texture_users.hpp"
#include "render_test_support.hpp"
#include "script/command_processor.hpp"
#include "texture_gl_fixture.hpp"
#include "texture_test_images.hpp"

namespace zy {
namespace {

// Records each scene call as a line of text; bias_result lets a test choose what the bias call
// reports.
class RecordingUsers : public TextureUsers {
 public:
  void ReloadTextures() override { calls.push_back(u"reload"); }
  void SwapWorldObjectTexture(std::u16string_view old_name,
                              std::u16string_view new_name) override {
    calls.push_back(u"swap " + std::u16string(old_name) + u" " + std::u16string(new_name));
  }
  void SetWorldObjectTextures(std::u16string_view match,
                              std::span<const std::u16string> names) override {
    std::u16string call = u"set " + std::u16string(match);
    for (const auto& name : names) call += u" " + name;
    calls.push_back(call);
  }
  // The bias is formatted with one decimal, so -0.5 is recorded as "-0.5".
  BiasResult SetWorldObjectMipBias(std::u16string_view object, int unit, float bias) override {
    calls.push_back(u"bias " + std::u16string(object) + u" " + FormatInt(unit) + u" " +
                    FormatFixed(bias, 1));
    return bias_result;
  }
  std::vector<std::u16string> calls;
  BiasResult bias_result = BiasResult::kSet;
};

class TextureCommandsTest : public ::testing::Test {
 protected:
  // Registers the commands on the processor with this database and cache, then writes a 16x16
  // image without alpha and points the texture path at the scratch folder with a trailing slash.
  TextureCommandsTest() {
    RegisterTextureCommands(processor, db, fake.cache);
    folder.MakeFile("rock.png", testing::PngBytes(testing::PatternImage(16, 16, false)));
    db.Source().SetTexturePath(folder.Engine() + u"/");
  }
  void Run(std::u16string_view text) { processor.RunText(text); }

  testing::RenderLog log;
  testing::ScratchFolder folder;
  testing::TextureGl fake;
  ZyTextureDB db{fake.gl, fake.cache, fake.caps};
  ManualCommandClocks clocks;
  ZyCommandProcessor processor{clocks};
};

// Like a material's load: ten levels, compressed, the device's anisotropy.
TEST_F(TextureCommandsTest, PreloadTextureDefaultsAndOptions) {
  // With defaults, the 16x16 image gets max level 4 (16, 8, 4, 2, 1) even though ten levels are
  // asked for, uses the 8x anisotropy and is uploaded as compressed RGB because it has no alpha.
  Run(u"PreloadTexture(rock.png)");
  ASSERT_NE(db.FindByName(u"rock.png"), 0u);
  EXPECT_EQ(fake.Param(GL_TEXTURE_MAX_LEVEL), 4);
  EXPECT_EQ(fake.Param(GL_TEXTURE_MAX_ANISOTROPY_EXT), 8.0);
  EXPECT_EQ(fake.gl.Named("TexImage2D").at(0).args[2], GL_COMPRESSED_RGB);
  // One text runs both commands; the arguments 1 and false give an uncompressed RGB8 upload with
  // max level 0, and GenerateMipmap stays at the single call from the first load.
  Run(u"DeleteTexture(rock.png) PreloadTexture(rock.png,1,false)");
  EXPECT_EQ(fake.gl.Named("TexImage2D").at(1).args[2], GL_RGB8);
  EXPECT_EQ(fake.Param(GL_TEXTURE_MAX_LEVEL), 0);
  EXPECT_EQ(fake.gl.Count("GenerateMipmap"), 1u);
}

TEST_F(TextureCommandsTest, CountsAndMissingTextures) {
  // Each command given too few arguments logs the count it got, and deleting an unknown name logs
  // the name; one argument is too few even for the offset command.
  Run(u"SwapTextureOnWorldObject(a) SetTextureOnWorldObject(a) SetMipMapBiasWorldObj(a,1) "
      u"SetMipMapBiasOffsetOverall(1) DeleteTexture(none.png)");
  EXPECT_EQ(log.Lines(), (std::vector<std::u16string>{
                             u"SwapTextureOnWorldObject incorrect parameter count: 1",
                             u"SetTextureOnWorldObject incorrect parameter count: 1",
                             u"SetMipMapBiasWorldObj incorrect parameter count: 2",
                             u"SetMipMapBiasOffsetOverall incorrect parameter count: 1",
                             u"DeleteTexture cannot find texture:none.png"}));
}

TEST_F(TextureCommandsTest, SetTexturePathStaysInsideTheWorkingFolder) {
  // A relative path is kept exactly as written, backslash included; a path that climbs above the
  // folder or is absolute is refused, logged, and the old path is kept.
  Run(u"SetTexturePath(Textures\\)");
  EXPECT_EQ(db.Source().TexturePath(), u"Textures\\");
  Run(u"SetTexturePath(..\\..\\) SetTexturePath(/etc/)");
  EXPECT_EQ(db.Source().TexturePath(), u"Textures\\");
  EXPECT_EQ(log.Lines(), (std::vector<std::u16string>{
                             u"SetTexturePath refused a path outside the working folder:..\\..\\",
                             u"SetTexturePath refused a path outside the working folder:/etc/"}));
}

// ReinitAllTextures deletes the loaded texture from GL and from the database, then has the users
// reload once.
TEST_F(TextureCommandsTest, ReinitAllTexturesDeletesLoadedTextures) {
  RecordingUsers users;
  db.SetUsers(&users);
  Run(u"PreloadTexture(rock.png) ReinitAllTextures()");
  EXPECT_EQ(db.FindByName(u"rock.png"), 0u);
  EXPECT_EQ(fake.gl.Count("DeleteTextures"), 1u);
  EXPECT_EQ(users.calls, std::vector<std::u16string>{u"reload"});
}

// Without world objects every object is missing.
TEST_F(TextureCommandsTest, WorldObjectCommandsWithoutAScene) {
  // With no users set, swap and set say nothing, while the bias command logs that the object is
  // missing.
  Run(u"SwapTextureOnWorldObject(a.png,b.png) SetTextureOnWorldObject(a.png,b.png) "
      u"SetMipMapBiasWorldObj(Tower,0,1.5)");
  EXPECT_EQ(log.Lines(), std::vector<std::u16string>{
                             u"SetMipMapBiasWorldObj Cant find world object::Tower"});
}

// Arguments pass through in order: for SetTextureOnWorldObject the first is the match and the rest
// become the name list.
TEST_F(TextureCommandsTest, WorldObjectCommandsReachTheScene) {
  RecordingUsers users;
  db.SetUsers(&users);
  Run(u"SwapTextureOnWorldObject(a.png,b.png) SetTextureOnWorldObject(a.png,b.png,c.png) "
      u"SetMipMapBiasWorldObj(Tower,2,-0.5)");
  EXPECT_EQ(users.calls, (std::vector<std::u16string>{u"swap a.png b.png",
                                                     u"set a.png b.png c.png",
                                                     u"bias Tower 2 -0.5"}));
  EXPECT_TRUE(log.Lines().empty());
  // The no-mesh and no-object results each produce their own log line and name the object.
  users.bias_result = TextureUsers::BiasResult::kNoMesh;
  Run(u"SetMipMapBiasWorldObj(Ref,0,1)");
  users.bias_result = TextureUsers::BiasResult::kNoObject;
  Run(u"SetMipMapBiasWorldObj(Gone,0,1)");
  EXPECT_EQ(log.Lines(),
            (std::vector<std::u16string>{
                u"SetMipMapBiasWorldObj mesh null, if reference apply to primary instead::Ref",
                u"SetMipMapBiasWorldObj Cant find world object::Gone"}));
}

// The first SetLodBias stores 1.0. After the offset command, the same request reaches the driver
// as 1.0 + 0.5 = 1.5.
TEST_F(TextureCommandsTest, BiasOffsetIsAddedToTheNextBiasOfItsUnit) {
  fake.cache.SetLodBias(1, 1.0f);
  Run(u"SetMipMapBiasOffsetOverall(1,0.5)");
  fake.gl.calls.clear();
  fake.cache.SetLodBias(1, 1.0f);
  EXPECT_EQ(fake.gl.Named("TexEnvf"),
            (std::vector<GlCall>{{"TexEnvf", {GL_TEXTURE_FILTER_CONTROL, GL_TEXTURE_LOD_BIAS, 1.5}}}));
}

}  // namespace
}  // namespace zy
