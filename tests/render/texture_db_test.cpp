// The texture database over a recording GL: loads from files and bins with
// their failure lines, the name rules and alpha maps at load time, the
// pending list, the size cap, refused names, and the state cache forgetting
// deleted texture names that the driver hands out again.
#include "render/texture/texture_db.hpp"

#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "assets/file_bin.hpp"
#include "assets/zip_writer.hpp"
#include "platform/scratch_folder.hpp"
#include "platform/text.hpp"
#include "render/texture/texture_users.hpp"
#include "render_test_support.hpp"
#include "texture_gl_fixture.hpp"
#include "texture_test_images.hpp"

namespace zy {
namespace {

using testing::PatternImage;
using testing::PngBytes;
using testing::SolidImage;

// The texture path points at the scratch folder. Load builds a request with compression on and ten
// levels unless told otherwise, and Upload picks the i-th TexImage2D call.
class TextureDBTest : public ::testing::Test {
 protected:
  TextureDBTest() { db.Source().SetTexturePath(folder.Engine() + u"/"); }

  void Write(const std::string& name, const testing::TestImage& image) {
    folder.MakeFile(name, PngBytes(image));
  }
  GLuint Load(std::u16string name, bool compress = true, int mip_levels = 10) {
    TextureRequest request;
    request.name = std::move(name);
    request.compress = compress;
    request.mipLevels = mip_levels;
    return db.LoadTexture(request);
  }
  GlCall Upload(size_t i = 0) const { return fake.gl.Named("TexImage2D").at(i); }

  testing::RenderLog log;
  testing::ScratchFolder folder;
  testing::TextureGl fake;
  ZyTextureDB db{fake.gl, fake.cache, fake.caps};
};

// A second load of the same name returns the same GL name without another upload and counts two
// uses. The record keeps the size and three channels but drops its pixels after upload.
TEST_F(TextureDBTest, ALoadedNameIsServedFromTheDatabase) {
  Write("rock.png", PatternImage(4, 4, false));
  const GLuint name = Load(u"rock.png");
  ASSERT_NE(name, 0u);
  EXPECT_EQ(Load(u"rock.png"), name);
  EXPECT_EQ(fake.gl.Count("GenTextures"), 1u);
  EXPECT_EQ(fake.gl.Count("TexImage2D"), 1u);
  EXPECT_EQ(db.FindByName(u"rock.png"), name);
  const ZyTexture* record = db.FindByGlName(name);
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->uses, 2);
  EXPECT_EQ(record->width, 4);
  EXPECT_EQ(record->channels, 3);
  EXPECT_TRUE(record->pixels.empty());
  EXPECT_TRUE(log.Lines().empty());
}

// Empty or extensionless names give 0 silently, unreadable files log a load failure, and names
// leaving the texture folder are refused. None of these makes a GL call or adds a record.
TEST_F(TextureDBTest, NamesThatGiveNoTextureAndWhatTheyLog) {
  folder.MakeFile("bad.png", "not an image");
  struct Case {
    const char16_t* name;
    const char16_t* line;  // null: nothing logged
  };
  const Case cases[] = {
      {u"", nullptr},
      {u"rock", nullptr},
      {u"missing.png", u"Cannot load texture from file::missing.png"},
      {u"bad.png", u"Cannot load texture from file::bad.png"},
      {u"../outside.png", u"LoadTexture refused a name outside the texture folder:../outside.png"},
      {u"/etc/hostname.png",
       u"LoadTexture refused a name outside the texture folder:/etc/hostname.png"},
  };
  for (const Case& c : cases) {
    log.Clear();
    EXPECT_EQ(Load(c.name), 0u);
    if (c.line) {
      EXPECT_EQ(log.Lines(), std::vector<std::u16string>{c.line});
    } else {
      EXPECT_TRUE(log.Lines().empty());
    }
  }
  EXPECT_TRUE(fake.gl.calls.empty());
  EXPECT_EQ(db.Count(), 0u);
}

// A failed decode is not remembered: the next load of the name tries again.
TEST_F(TextureDBTest, AFailedLoadIsTriedAgain) {
  // The first load fails because the file does not exist yet; the file is written only afterwards.
  EXPECT_EQ(Load(u"late.png"), 0u);
  Write("late.png", PatternImage(2, 2, false));
  EXPECT_NE(Load(u"late.png"), 0u);
}

// Once a file bin is set, lookups go only to the bin. "Rock.PNG" under the path "Textures\" finds
// the entry textures/rock.png, a file on disk is not found, and the junk entry fails to decode.
TEST_F(TextureDBTest, WithAFileBinTexturesComeFromItAlone) {
  ZyFileBin bin;
  bin.AddFromMemory(u"pack.zip",
                    testing::Bytes(testing::MakeZip(
                        {{"textures/rock.png", PngBytes(PatternImage(4, 2, false))},
                         {"textures/bad.png", "junk"}})));
  folder.MakeFile("Textures/loose.png", PngBytes(PatternImage(2, 2, false)));
  log.Clear();
  // The current directory becomes the scratch folder, so the relative texture path would reach the
  // loose file if the disk were searched.
  testing::ScopedCurrentDirectory here(folder.Path());
  db.Source().SetTexturePath(u"Textures\\");
  db.Source().SetFileBin([&bin] { return &bin; });
  const GLuint rock = Load(u"Rock.PNG");
  EXPECT_NE(rock, 0u);
  EXPECT_EQ(db.FindByGlName(rock)->width, 4);
  EXPECT_EQ(Load(u"loose.png"), 0u);
  EXPECT_EQ(Load(u"bad.png"), 0u);
  EXPECT_EQ(log.Lines(), (std::vector<std::u16string>{
                             u"LoadTexture cannot find texture in FileBin::loose.png",
                             u"Cannot load texture from FileBin::bad.png"}));
}

// For an NX_ texture with a same-size A_ map, the upload becomes RGBA: each texel takes the map's
// red, and its own red moves to alpha, so texel 0 (10,20,30) becomes 100,20,30,10.
TEST_F(TextureDBTest, NormalMapTakesItsRedFromTheAlphaMapAndKeepsItsRedInAlpha) {
  Write("NX_bump.png", testing::MakeImage(2, 1, false, [](int x, int) {
          return testing::Rgba8{uint8_t(10 + x), 20, 30, 255};
        }));
  Write("A_NX_bump.png", testing::MakeImage(2, 1, false, [](int x, int) {
          return testing::Rgba8{uint8_t(100 + x), 0, 0, 255};
        }));
  ASSERT_NE(Load(u"NX_bump.png"), 0u);
  EXPECT_EQ(Upload().args[6], GL_RGBA);
  ASSERT_EQ(fake.gl.uploads.size(), 1u);
  EXPECT_EQ(fake.gl.uploads[0], (std::vector<uint8_t>{100, 20, 30, 10, 101, 20, 30, 11}));
}

// A 256x128 map against a 256x256 texture is ignored with a log line, the upload stays RGB, and
// the texture still loads as the fake's first name, 1.
TEST_F(TextureDBTest, AnAlphaMapOfAnotherSizeIsDroppedWithItsLine) {
  Write("rock.png", PatternImage(256, 256, false));
  Write("A_rock.png", PatternImage(256, 128, false));
  ASSERT_NE(Load(u"rock.png"), 0u);
  EXPECT_EQ(log.Lines(), std::vector<std::u16string>{
                             u"Texture A_rock.png **does not match its color component map size, "
                             u"this will ignore the alpha override"});
  EXPECT_EQ(Upload().args[6], GL_RGB);
  EXPECT_EQ(db.FindByName(u"rock.png"), 1u);
}

// Even with compression requested, NC_ gives an uncompressed RGB8 upload, and NM_ skips mipmap
// generation.
TEST_F(TextureDBTest, NamePrefixesDecideCompressionAndMipmaps) {
  struct Case {
    const char16_t* name;
    GLenum format;
    size_t mipmaps;
  };
  const Case cases[] = {
      {u"plain.png", GL_COMPRESSED_RGB, 1},
      {u"NC_plain.png", GL_RGB8, 1},
      {u"NM_plain.png", GL_RGB8, 0},
  };
  for (const Case& c : cases) {
    folder.MakeFile(Utf16ToUtf8(c.name), PngBytes(PatternImage(16, 16, false)));
    fake.gl.calls.clear();
    ASSERT_NE(Load(c.name, true), 0u);
    EXPECT_EQ(Upload().args[2], c.format) << Utf16ToUtf8(c.name);
    EXPECT_EQ(fake.gl.Count("GenerateMipmap"), c.mipmaps) << Utf16ToUtf8(c.name);
  }
}

// The texture is filed only under the alias, and asking again returns the same name without a
// second upload.
TEST_F(TextureDBTest, AnAliasFilesTheTextureUnderItsOwnName) {
  Write("rock.png", PatternImage(2, 2, false));
  TextureRequest request;
  request.name = u"rock.png";
  request.alias = u"Stone";
  const GLuint name = db.LoadTexture(request);
  ASSERT_NE(name, 0u);
  EXPECT_EQ(db.FindByName(u"Stone"), name);
  EXPECT_EQ(db.FindByName(u"rock.png"), 0u);
  EXPECT_EQ(db.LoadTexture(request), name);
  EXPECT_EQ(fake.gl.Count("TexImage2D"), 1u);
}

// The loader's images wait, decoded, until a tick creates them, one at a time.
TEST_F(TextureDBTest, PendingTexturesAreCreatedOnePerStep) {
  Write("a.png", PatternImage(4, 4, false));
  Write("b.png", PatternImage(8, 2, true));
  // Queuing decodes without GL; the repeated a.png is not queued twice, so two are pending.
  db.QueueTexture(u"a.png");
  db.QueueTexture(u"b.png");
  db.QueueTexture(u"a.png");
  EXPECT_EQ(db.PendingCount(), 2);
  EXPECT_TRUE(fake.gl.calls.empty());
  EXPECT_EQ(Load(u"a.png"), 0u);  // not created yet
  // Each InitializeOne creates the oldest pending image and logs its name and size.
  db.InitializeOne();
  EXPECT_EQ(fake.gl.Count("TexImage2D"), 1u);
  EXPECT_EQ(db.PendingCount(), 1);
  EXPECT_EQ(log.Lines(), std::vector<std::u16string>{u"Pending init Texture: a.png 4X4"});
  EXPECT_NE(Load(u"a.png"), 0u);
  EXPECT_EQ(db.FindByName(u"b.png"), 0u);
  db.InitializeOne();
  EXPECT_EQ(fake.gl.Count("TexImage2D"), 2u);
  EXPECT_NE(db.FindByName(u"b.png"), 0u);
  EXPECT_TRUE(log.Contains(u"Pending init Texture: b.png 8X2"));
  // With an empty queue, InitializeOne does nothing.
  db.InitializeOne();  // nothing left
  EXPECT_EQ(fake.gl.Count("TexImage2D"), 2u);
}

// GL belongs to the main thread: a worker asking to create now only queues.
TEST_F(TextureDBTest, ALoadOffTheMainThreadMakesNoGlCall) {
  Write("a.png", PatternImage(4, 4, false));
  GLuint from_worker = 99;
  // A load on another thread returns 0 and queues the decoded image for the main thread instead.
  std::thread worker([&] { from_worker = Load(u"a.png"); });
  worker.join();
  EXPECT_EQ(from_worker, 0u);
  EXPECT_TRUE(fake.gl.calls.empty());
  EXPECT_EQ(db.PendingCount(), 1);
}

TEST_F(TextureDBTest, ImagesOverTheSizeCapAreRefused) {
  std::string huge = PngBytes(SolidImage(2, 2, {1, 2, 3, 255}));
  // Patching only the stored dimensions makes the file claim a huge image, so the cap check runs
  // without the file itself being large.
  huge[18] = 0x20, huge[19] = 0x01;  // 8193 wide
  huge[22] = 0x20, huge[23] = 0x00;  // 8192 high
  folder.MakeFile("huge.png", huge);
  Write("eight.png", PatternImage(8, 8, false));
  EXPECT_EQ(Load(u"huge.png"), 0u);
  // A cap of 8 * 8 * 4 - 1 = 255 bytes refuses the 8x8 image even without alpha, so the cap counts
  // four bytes per texel (256 > 255).
  db.SetImageSizeCap(8 * 8 * 4 - 1);
  EXPECT_EQ(Load(u"eight.png"), 0u);
  EXPECT_EQ(log.Lines(), (std::vector<std::u16string>{
                             u"LoadTexture image larger than the texture size cap:huge.png",
                             u"LoadTexture image larger than the texture size cap:eight.png"}));
  EXPECT_TRUE(fake.gl.calls.empty());
}

// A texture bound on unit 2 is deleted; the next texture gets the same GL
// name back. Binding it on unit 2 must reach the driver, whichever way the
// first texture went.
TEST_F(TextureDBTest, ADeletedTexturesNameIsBoundAgainWhenReused) {
  Write("a.png", PatternImage(2, 2, false));
  Write("b.png", PatternImage(2, 2, false));
  // Three ways to remove a single-use texture: delete by name, reinitialise everything, or release
  // its only use.
  const std::function<void()> removals[] = {
      [&] { EXPECT_TRUE(db.DeleteTexture(u"a.png")); },
      [&] { db.ReinitAll(); },
      [&] { EXPECT_TRUE(db.ReleaseTexture(db.FindByName(u"a.png"))); },
  };
  for (const auto& remove : removals) {
    // Each round starts from an empty database, so a and b are the only textures and the fake
    // hands b the freed name.
    db.ReinitAll();
    const GLuint a = Load(u"a.png");
    fake.cache.BindTexture(2, a);
    remove();
    EXPECT_EQ(db.FindByName(u"a.png"), 0u);
    const GLuint b = Load(u"b.png");
    ASSERT_EQ(b, a) << "the fake driver reuses names";
    // The cache last saw this name bound on unit 2, yet binding b there must count as a new driver
    // bind.
    const size_t binds = fake.BindsOf(b);
    fake.cache.BindTexture(2, b);
    EXPECT_EQ(fake.BindsOf(b), binds + 1);
  }
}

// Two loads make two uses: the first release keeps the GL texture, and the second deletes it.
// Afterwards neither a release nor a delete by name finds it.
TEST_F(TextureDBTest, ReleaseDeletesOnlyWhenTheLastUseGoes) {
  Write("a.png", PatternImage(2, 2, false));
  const GLuint a = Load(u"a.png");
  Load(u"a.png");
  EXPECT_TRUE(db.ReleaseTexture(a));
  EXPECT_EQ(fake.gl.Count("DeleteTextures"), 0u);
  EXPECT_TRUE(db.ReleaseTexture(a));
  EXPECT_EQ(fake.gl.Named("DeleteTextures"), (std::vector<GlCall>{{"DeleteTextures", {1, 1}}}));
  EXPECT_FALSE(db.ReleaseTexture(a));
  EXPECT_FALSE(db.DeleteTexture(u"a.png"));
}

// Counts reloads; the other hooks do nothing and report the bias as set.
class CountingUsers : public TextureUsers {
 public:
  void ReloadTextures() override { ++reloads; }
  void SwapWorldObjectTexture(std::u16string_view, std::u16string_view) override {}
  void SetWorldObjectTextures(std::u16string_view, std::span<const std::u16string>) override {}
  BiasResult SetWorldObjectMipBias(std::u16string_view, int, float) override {
    return BiasResult::kSet;
  }
  int reloads = 0;
};

// ReinitAll deletes only the file texture and keeps the render and depth targets. Asking again for
// "glow" returns the existing target, whatever size and filter are asked for.
TEST_F(TextureDBTest, ReinitKeepsRenderTargetsAndHasTheUsersLoadAgain) {
  CountingUsers users;
  db.SetUsers(&users);
  Write("a.png", PatternImage(2, 2, false));
  const GLuint a = Load(u"a.png");
  const GLuint target = db.CreateRenderTexture(u"glow", 64, 32, GL_LINEAR);
  const GLuint depth = db.CreateDepthTexture(u"shadow", 512, 512, GL_NEAREST);
  EXPECT_EQ(db.CreateRenderTexture(u"glow", 8, 8, GL_NEAREST), target);
  db.ReinitAll();
  EXPECT_EQ(users.reloads, 1);
  EXPECT_EQ(db.FindByName(u"a.png"), 0u);
  EXPECT_EQ(db.FindByName(u"glow"), target);
  EXPECT_EQ(db.FindByName(u"shadow"), depth);
  EXPECT_EQ(fake.gl.Named("DeleteTextures"), (std::vector<GlCall>{{"DeleteTextures", {1, double(a)}}}));
}

// A zero side or a 65536 side is refused and logged before any GL call.
TEST_F(TextureDBTest, RenderTargetsOfNoSizeOrTooLargeAreRefused) {
  EXPECT_EQ(db.CreateRenderTexture(u"none", 0, 64, GL_LINEAR), 0u);
  EXPECT_EQ(db.CreateDepthTexture(u"vast", 65536, 65536, GL_LINEAR), 0u);
  EXPECT_EQ(log.Lines(), (std::vector<std::u16string>{
                             u"CreateRenderTexture size out of range:none 0X64",
                             u"CreateRenderTexture size out of range:vast 65536X65536"}));
  EXPECT_TRUE(fake.gl.calls.empty());
}

// With a driver maximum of 16, 64x8 is halved twice (32x4, then 16x2), giving 16 * 2 * 3 = 96
// bytes, and the shrink logs one line.
TEST_F(TextureDBTest, AnImageLargerThanTheDriverAllowsIsHalvedUntilItFits) {
  fake.caps.maxTextureSize = 16;
  Write("wide.png", PatternImage(64, 8, false));
  ASSERT_NE(Load(u"wide.png", false, 1), 0u);
  const GlCall upload = Upload();
  EXPECT_EQ(upload.args[3], 16);  // width
  EXPECT_EQ(upload.args[4], 2);   // height
  EXPECT_EQ(fake.gl.uploads.at(0).size(), 16u * 2u * 3u);
  EXPECT_EQ(log.Lines().size(), 1u);
}

}  // namespace
}  // namespace zy
