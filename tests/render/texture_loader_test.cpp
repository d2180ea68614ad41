// The texture database joined to the asset system: "jpg" and "png" files of
// a load batch are decoded on the loader's worker and created by the batch's
// tick steps, never more than one per step, before the completion script.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "assets/asset_system.hpp"
#include "assets/zip_writer.hpp"
#include "platform/scratch_folder.hpp"
#include "render/texture/texture_db.hpp"
#include "render/texture/texture_setup.hpp"
#include "render_test_support.hpp"
#include "script/command_processor.hpp"
#include "texture_gl_fixture.hpp"
#include "texture_test_images.hpp"

namespace zy {
namespace {

// Members are built in declaration order: folder exists before here changes into it, and the fake
// GL and its cache exist before db takes them. The constructor body then connects db to assets,
// processor and the cache, and writes the three images under Assets.
class TextureLoaderTest : public ::testing::Test {
 protected:
  TextureLoaderTest() : here(folder.Path()) {
    ConnectTextureDB(db, assets, processor, fake.cache);
    folder.MakeFile("Assets/a.png", testing::PngBytes(testing::PatternImage(4, 4, false)));
    folder.MakeFile("Assets/b.jpg", testing::JpegBytes(testing::SolidImage(8, 8, {9, 9, 9, 255})));
    folder.MakeFile("Assets/c.png", testing::PngBytes(testing::PatternImage(2, 6, true)));
  }
  // DisconnectTextureDB runs before any member is destroyed, while assets, processor and db all
  // still exist.
  ~TextureLoaderTest() override { DisconnectTextureDB(assets); }

  testing::RenderLog log;
  testing::ScratchFolder folder;
  testing::ScopedCurrentDirectory here;
  testing::TextureGl fake;
  ZyTextureDB db{fake.gl, fake.cache, fake.caps};
  ManualCommandClocks clocks;
  ZyCommandProcessor processor{clocks};
  // Batch names are joined to this prefix, so the database and the log know them as Assets\a.png
  // and so on.
  AssetSystem assets{u"Assets\\"};
};

TEST_F(TextureLoaderTest, BatchImagesAreCreatedOnePerTickBeforeCompletion) {
  ASSERT_TRUE(assets.StartLoadBatch(u"", u"Log(done)", {u"a.png", u"b.jpg", u"c.png"}));
  std::vector<std::u16string> posted;
  const PostText post = [&](std::u16string_view text) { posted.emplace_back(text); };
  size_t created = 0;
  int last_creation = -1, completion = -1;
  // Up to 5000 ticks with a 1 ms sleep each give the worker time to decode; the loop ends once the
  // batch is gone.
  for (int tick = 0; tick < 5000 && assets.CurrentBatch(); ++tick) {
    assets.StepLoadBatch(post);
    const size_t now = fake.gl.Count("TexImage2D");
    // At most one TexImage2D per step, so a.png, b.jpg and c.png must each be created on a tick of
    // its own.
    EXPECT_LE(now - created, 1u) << "tick " << tick;
    if (now > created) last_creation = tick;
    if (!posted.empty() && completion < 0) completion = tick;
    created = now;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_EQ(assets.CurrentBatch(), nullptr) << "the batch did not complete";
  EXPECT_EQ(created, 3u);
  // Every creation tick comes strictly before the tick on which the completion script was posted.
  EXPECT_LT(last_creation, completion);
  EXPECT_EQ(posted, std::vector<std::u16string>{u"Log(done)"});
  for (const char16_t* name : {u"Assets\\a.png", u"Assets\\b.jpg", u"Assets\\c.png"}) {
    EXPECT_NE(db.FindByName(name), 0u) << Utf16ToUtf8(name);
  }
  EXPECT_TRUE(log.Contains(u"Pending init Texture: Assets\\a.png 4X4"));
  EXPECT_TRUE(log.Contains(u"Pending init Texture: Assets\\b.jpg 8X8"));
  EXPECT_TRUE(log.Contains(u"Pending init Texture: Assets\\c.png 2X6"));
  EXPECT_TRUE(log.Contains(u"Async complete::Assets\\b.jpg"));
}

// With the file bin enabled during the batch, images come from it.
TEST_F(TextureLoaderTest, BatchImagesComeFromTheFileBin) {
  // The zip entry assets/inbin.png is found under Assets\inbin.png. a.png, which exists only on
  // disk, is not created once the bin is enabled.
  assets.EnableFileBin().AddFromMemory(
      u"pack.zip", testing::Bytes(testing::MakeZip(
                       {{"assets/inbin.png", testing::PngBytes(testing::PatternImage(3, 3, false))}})));
  ASSERT_TRUE(assets.StartLoadBatch(u"", u"", {u"inbin.png", u"a.png"}));
  const PostText post = [](std::u16string_view) {};
  for (int tick = 0; tick < 5000 && assets.CurrentBatch(); ++tick) {
    assets.StepLoadBatch(post);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_NE(db.FindByName(u"Assets\\inbin.png"), 0u);
  EXPECT_EQ(db.FindByName(u"Assets\\a.png"), 0u);
  EXPECT_TRUE(log.Contains(u"LoadTexture cannot find texture in FileBin::Assets\\a.png"));
}

}  // namespace
}  // namespace zy
