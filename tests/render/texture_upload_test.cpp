// Creating GL textures: mip level counts, filters, compression, anisotropy,
// wrap, the unpack alignment of RGB rows, and binds that keep the state
// cache's idea of each unit true.
#include "render/texture/texture_upload.hpp"

#include <gtest/gtest.h>

#include "texture_gl_fixture.hpp"

namespace zy {
namespace {

// Checks texture creation against testing::TextureGl, a fake whose gl records each call with its
// arguments, the parameters set and the bytes uploaded. MipLevelCount is tested on its own from a
// table. The fixture tests build a ZyTexture and hand it, with the fake's gl and cache, to
// CreateGlTexture or CreateRenderTargetTexture. They then read back the fields the call wrote into
// the texture and the recorded calls, including their order. The last argument of CreateGlTexture
// says whether the driver offers compression.
TEST(TextureUploadTest, MipLevelCounts) {
  struct Case {
    int width, height, requested, levels;
  };
  // Read from the table: with a large request the count follows the smaller side (256x64 and
  // 64x256 give 6, 300x200 gives 7, 2x2 gives 1, 1x1 gives 0). A request of 3 cuts 256x256 from 8
  // to 2, a request of 1 keeps 1, and a request of zero or less gives 0.
  const Case cases[] = {
      {256, 256, 10, 8}, {1, 1, 10, 0},   {256, 64, 10, 6}, {64, 256, 10, 6},
      {300, 200, 10, 7}, {256, 256, 3, 2}, {2, 2, 10, 1},   {256, 256, 1, 1},
      {256, 256, 0, 0},  {256, 256, -3, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MipLevelCount(c.width, c.height, c.requested), c.levels)
        << c.width << "x" << c.height << " asking " << c.requested;
  }
}

class TextureUploadFixture : public ::testing::Test {
 protected:
  ZyTexture Texture(int width, int height, int channels, int mip_levels) {
    ZyTexture t;
    t.name = u"t.png";
    t.width = width;
    t.height = height;
    t.channels = channels;
    t.mipLevels = mip_levels;
    // Bytes follow i*7 cut to uint8_t, so neighbouring bytes differ and a padded, reordered or
    // dropped byte in an upload shows up in a comparison.
    for (int i = 0; i < width * height * channels; ++i) t.pixels.push_back(uint8_t(i * 7));
    return t;
  }
  testing::TextureGl fake;
};

TEST_F(TextureUploadFixture, MipmappedTextureIsTrilinearWithItsLevelsGeneratedUpToTheMax) {
  ZyTexture t = Texture(256, 256, 4, 10);
  t.compress = true;
  t.anisotropy = 4.0f;
  t.clamp = true;
  CreateGlTexture(fake.gl, fake.cache, t, true);
  EXPECT_EQ(t.glName, 1u);
  EXPECT_TRUE(t.mipmapped);
  EXPECT_EQ(t.mipLevels, 8);
  EXPECT_EQ(fake.Param(GL_TEXTURE_MIN_FILTER), GL_LINEAR_MIPMAP_LINEAR);
  EXPECT_EQ(fake.Param(GL_TEXTURE_MAG_FILTER), GL_LINEAR);
  EXPECT_EQ(fake.Param(GL_TEXTURE_MAX_LEVEL), 8);
  EXPECT_EQ(fake.Param(GL_TEXTURE_WRAP_S), GL_CLAMP);
  EXPECT_EQ(fake.Param(GL_TEXTURE_WRAP_T), GL_CLAMP);
  EXPECT_EQ(fake.Param(GL_TEXTURE_MAX_ANISOTROPY_EXT), 4.0);
  const auto upload = fake.gl.Named("TexImage2D");
  ASSERT_EQ(upload.size(), 1u);
  EXPECT_EQ(upload[0].args[2], GL_COMPRESSED_RGBA);
  EXPECT_EQ(upload[0].args[6], GL_RGBA);
  // Levels come from the uploaded image, and only up to the level cap.
  EXPECT_EQ(fake.gl.Count("GenerateMipmap"), 1u);
  // Level 0 must be uploaded before GenerateMipmap builds the other levels from it, and the max
  // level must be set before that call so generation stops at 8.
  EXPECT_LT(fake.IndexOf("TexImage2D"), fake.IndexOf("GenerateMipmap"));
  EXPECT_LT(fake.IndexOfParam(GL_TEXTURE_MAX_LEVEL), fake.IndexOf("GenerateMipmap"));
  EXPECT_TRUE(t.pixels.empty());
}

TEST_F(TextureUploadFixture, UnmipmappedTextureIsNearestWithoutLevels) {
  // Three routes to no mipmaps: a 1x1 image gives 0 levels, a request of 0 gives none, and a 2x2
  // image's single level still counts as unmipmapped.
  for (ZyTexture t : {Texture(1, 1, 3, 10), Texture(64, 64, 3, 0), Texture(2, 2, 3, 10)}) {
    fake.gl.calls.clear();
    CreateGlTexture(fake.gl, fake.cache, t, true);
    EXPECT_FALSE(t.mipmapped);
    EXPECT_EQ(fake.Param(GL_TEXTURE_MIN_FILTER), GL_NEAREST);
    EXPECT_EQ(fake.Param(GL_TEXTURE_MAG_FILTER), GL_NEAREST);
    EXPECT_EQ(fake.Param(GL_TEXTURE_MAX_LEVEL), 0);
    EXPECT_EQ(fake.gl.Count("GenerateMipmap"), 0u);
    EXPECT_FALSE(fake.Param(GL_TEXTURE_WRAP_S).has_value());
    EXPECT_FALSE(fake.Param(GL_TEXTURE_MAX_ANISOTROPY_EXT).has_value());
  }
}

TEST_F(TextureUploadFixture, CompressionNeedsTheRequestAndTheDriver) {
  struct Case {
    bool requested, driver;
    GLenum format;
  };
  // For 3 channels, compression needs both the compress flag and the driver argument; if either is
  // missing the format falls back to GL_RGB8, and a Hint call comes only with the compressed
  // format.
  for (const Case c : {Case{true, true, GL_COMPRESSED_RGB}, Case{true, false, GL_RGB8},
                       Case{false, true, GL_RGB8}}) {
    fake.gl.calls.clear();
    ZyTexture t = Texture(4, 4, 3, 1);
    t.compress = c.requested;
    CreateGlTexture(fake.gl, fake.cache, t, c.driver);
    EXPECT_EQ(fake.gl.Named("TexImage2D").at(0).args[2], c.format);
    EXPECT_EQ(fake.gl.Count("Hint"), c.format == GL_RGB8 ? 0u : 1u);
  }
}

// Rows of 3 RGB pixels are 9 bytes: read with the default alignment of 4
// the driver would skip 3 bytes after each row.
TEST_F(TextureUploadFixture, RgbRowsReachTheDriverUnpadded) {
  ZyTexture t = Texture(3, 2, 3, 1);
  // Copied first because creation empties t.pixels after uploading them.
  const std::vector<uint8_t> pixels = t.pixels;
  CreateGlTexture(fake.gl, fake.cache, t, false);
  ASSERT_EQ(fake.gl.uploads.size(), 1u);
  EXPECT_EQ(fake.gl.uploads[0], pixels);
}

// The texture is set up on unit 0 and unbound after; a texture bound there
// before must be bound again by the next draw, not skipped by the cache.
TEST_F(TextureUploadFixture, UnitZeroIsBoundAgainAfterACreation) {
  fake.cache.BindTexture(0, 7);
  ZyTexture t = Texture(2, 2, 3, 1);
  CreateGlTexture(fake.gl, fake.cache, t, false);
  const size_t binds = fake.BindsOf(7);
  fake.cache.BindTexture(0, 7);
  // The creation left unit 0 unbound, so one more recorded bind shows the cache passed this call
  // on instead of skipping it as already bound.
  EXPECT_EQ(fake.BindsOf(7), binds + 1);
}

TEST_F(TextureUploadFixture, RenderTargetTexturesHaveNoDataAndTheirOwnWrap) {
  ZyTexture color;
  color.width = 128;
  color.height = 64;
  CreateRenderTargetTexture(fake.gl, fake.cache, color, RenderTextureKind::kColor, GL_LINEAR);
  EXPECT_TRUE(color.permanent);
  EXPECT_EQ(fake.Param(GL_TEXTURE_WRAP_S), GL_CLAMP);
  EXPECT_EQ(fake.Param(GL_TEXTURE_MIN_FILTER), GL_LINEAR);
  EXPECT_EQ(fake.Param(GL_TEXTURE_MAG_FILTER), GL_LINEAR);
  const GlCall upload = fake.gl.Named("TexImage2D").at(0);
  // The final 0 is the data pointer: 128x64 RGBA8 storage is allocated with nothing uploaded.
  EXPECT_EQ(upload.args, (std::vector<double>{GL_TEXTURE_2D, 0, GL_RGBA8, 128, 64, 0, GL_RGBA,
                                              GL_UNSIGNED_BYTE, 0}));
  fake.gl.calls.clear();
  ZyTexture depth;
  depth.width = 512;
  depth.height = 512;
  CreateRenderTargetTexture(fake.gl, fake.cache, depth, RenderTextureKind::kDepth, GL_NEAREST);
  EXPECT_TRUE(depth.permanent);
  EXPECT_NE(depth.glName, color.glName);
  // Depth targets clamp to edge where color targets use GL_CLAMP, and they enable the GL_LEQUAL
  // reference comparison used for depth sampling.
  EXPECT_EQ(fake.Param(GL_TEXTURE_WRAP_T), GL_CLAMP_TO_EDGE);
  EXPECT_EQ(fake.Param(GL_TEXTURE_COMPARE_MODE), GL_COMPARE_REF_TO_TEXTURE);
  EXPECT_EQ(fake.Param(GL_TEXTURE_COMPARE_FUNC), GL_LEQUAL);
  EXPECT_EQ(fake.gl.Named("TexImage2D").at(0).args[2], GL_DEPTH_COMPONENT);
}

}  // namespace
}  // namespace zy
