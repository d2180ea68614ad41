// Textures end to end. The real client loads images from loose files, from
// a ZIP bin and through a load batch, and refuses names outside its folder.
// On a GL context of the test's own (Xvfb), the texture database uploads
// PNGs from a file and from a bin, and an "NX_" texture with its alpha map;
// the uploaded texels are read back with glGetTexImage. Drawing them on a
// screen quad waits for the frame renderer.
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "assets/file_bin.hpp"
#include "assets/zip_writer.hpp"
#include "e2e/client_test.hpp"
#include "platform/scratch_folder.hpp"
#include "platform/text.hpp"
#include "platform/window.hpp"
#include "render/gl/epoxy_gl_api.hpp"
#include "render/gl/state_manager.hpp"
#include "render/texture/texture_db.hpp"
#include "render/texture_test_images.hpp"

namespace zy::e2e {
namespace {

using testing::PatternImage;
using testing::PngBytes;
using testing::Rgba8;
using testing::SolidImage;
using testing::TestImage;

class TextureClientTest : public ClientTest {};

// A texture that loaded is there to delete; "DeleteTexture cannot find
// texture" shows one that did not. The client's textures have one level:
// the software driver leaks at exit after generating mip levels, behind a
// frame the leak checker cannot see through (the in-process tests below
// generate them).
TEST_F(TextureClientTest, LooseFilesBinsAndBatchesLoadTheirImages) {
  ClientRunOptions options;
  options.files["Textures/red.png"] = PngBytes(SolidImage(8, 8, {255, 0, 0, 255}));
  options.files["Textures/NX_bump.png"] = PngBytes(PatternImage(4, 4, false));
  options.files["Textures/A_NX_bump.png"] = PngBytes(PatternImage(4, 2, false));
  options.files["Assets/NM_blue.png"] = PngBytes(SolidImage(16, 8, {0, 0, 255, 255}));
  options.files["tex.zip"] =
      testing::MakeZip({{"textures/green.png", PngBytes(SolidImage(4, 4, {0, 255, 0, 255}))}});
  const auto& run = Run(
      "SetTexturePath(Textures\\)\n"
      "PreloadTexture(red.png,1) DeleteTexture(red.png)\n"
      "PreloadTexture(NX_bump.png,1) DeleteTexture(NX_bump.png)\n"
      "PreloadTexture(..\\start.scp) PreloadTexture(nothing.png) DeleteTexture(nothing.png)\n"
      "SetTexturePath(..\\) SetTexturePath()\n"
      "LoadAsychronous(,Log(batch done) FileToBin(tex.zip) SetTexturePath(Textures\\) "
      "PreloadTexture(green.png,1) DeleteTexture(green.png) PreloadTexture(red.png) QuitApp(),"
      "NM_blue.png)\n",
      options);
  EXPECT_TRUE(run.HasLine("Texture A_NX_bump.png **does not match its color component map "
                          "size, this will ignore the alpha override"))
      << run.log;
  EXPECT_TRUE(run.HasLine("LoadTexture refused a name outside the texture folder:..\\start.scp"));
  EXPECT_TRUE(run.HasLine("Cannot load texture from file::nothing.png"));
  EXPECT_TRUE(run.HasLine("SetTexturePath refused a path outside the working folder:..\\"));
  EXPECT_TRUE(run.HasLine("Pending init Texture: Assets\\NM_blue.png 16X8"));
  EXPECT_LT(run.LineIndex("Pending init Texture: Assets\\NM_blue.png 16X8"),
            run.LineIndex("batch done"));
  // With the bin enabled, textures come from the bin alone.
  EXPECT_TRUE(run.HasLine("LoadTexture cannot find texture in FileBin::red.png"));
  std::vector<std::string> missing;
  for (const std::string& line : run.logLines) {
    if (line.find("DeleteTexture cannot find texture") != std::string::npos) missing.push_back(line);
    EXPECT_EQ(line.find("Cannot load texture from FileBin"), std::string::npos) << line;
  }
  EXPECT_EQ(missing, std::vector<std::string>{"DeleteTexture cannot find texture:nothing.png"});
}

// A hidden window with a compatibility context, the device and state
// manager on it as the client builds them, and the texture database.
class TextureUploadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!DisplayAvailable()) GTEST_SKIP() << "no display (run the suite under Xvfb)";
    ASSERT_TRUE(m_window.Create(u"texture test", DisplayMode{64, 64, 32}, false));
    ASSERT_TRUE(m_window.CreateGLContext());
    auto device = std::make_unique<RenderDevice>(std::make_unique<EpoxyGlApi>(), nullptr);
    ASSERT_TRUE(device->InitRenderSurface(m_window));
    m_state = std::make_unique<ZyStateManager>(std::move(device));
    m_textures = std::make_unique<ZyTextureDB>(m_state->Gl(), m_state->Cache(),
                                               m_state->Device().Caps());
    m_textures->Source().SetTexturePath(m_folder.Engine() + u"/");
  }
  void TearDown() override {
    m_textures.reset();
    m_state.reset();
    m_window.Destroy();
  }

  GLuint Load(const std::u16string& name, bool compress) {
    TextureRequest request;
    request.name = name;
    request.compress = compress;
    return m_textures->LoadTexture(request);
  }
  // Level `level` of the texture as RGBA bytes.
  TestImage ReadBack(GLuint texture, int level = 0) {
    glBindTexture(GL_TEXTURE_2D, texture);
    TestImage image;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_WIDTH, &image.width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_HEIGHT, &image.height);
    image.rgba.resize(size_t(image.width) * size_t(image.height) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, level, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    return image;
  }
  GLint Parameter(GLuint texture, GLenum pname) {
    GLint value = 0;
    glBindTexture(GL_TEXTURE_2D, texture);
    glGetTexParameteriv(GL_TEXTURE_2D, pname, &value);
    glBindTexture(GL_TEXTURE_2D, 0);
    return value;
  }

  testing::ScratchFolder m_folder;
  PlatformWindow m_window;
  std::unique_ptr<ZyStateManager> m_state;
  std::unique_ptr<ZyTextureDB> m_textures;
};

::testing::AssertionResult Near(const TestImage& actual, const TestImage& expected,
                                int tolerance) {
  if (actual.width != expected.width || actual.height != expected.height) {
    return ::testing::AssertionFailure() << "size " << actual.width << "x" << actual.height;
  }
  for (int y = 0; y < expected.height; ++y) {
    for (int x = 0; x < expected.width; ++x) {
      const Rgba8 a = actual.At(x, y), e = expected.At(x, y);
      for (int c = 0; c < 4; ++c) {
        if (std::abs(a[c] - e[c]) > tolerance) {
          return ::testing::AssertionFailure()
                 << "texel (" << x << ", " << y << ") channel " << c << " is " << int(a[c])
                 << ", expected " << int(e[c]);
        }
      }
    }
  }
  return ::testing::AssertionSuccess();
}

TEST_F(TextureUploadTest, PngFromAFileUploadsItsPixels) {
  const TestImage pattern = PatternImage(8, 8, false);
  m_folder.MakeFile("NC_pattern.png", PngBytes(pattern));
  const GLuint texture = Load(u"NC_pattern.png", true);
  ASSERT_NE(texture, 0u);
  EXPECT_TRUE(Near(ReadBack(texture), pattern, 0));
  EXPECT_EQ(Parameter(texture, GL_TEXTURE_MAX_LEVEL), 3);
  EXPECT_EQ(Parameter(texture, GL_TEXTURE_MIN_FILTER), GL_LINEAR_MIPMAP_LINEAR);
  EXPECT_EQ(ReadBack(texture, 3).width, 1);
}

// Compression may be lossy: the texels come back near the image.
TEST_F(TextureUploadTest, PngFromAZipBinUploadsItsPixels) {
  const TestImage color = SolidImage(16, 16, {40, 160, 220, 255});
  ZyFileBin bin;
  bin.AddFromMemory(u"pack.zip", testing::Bytes(testing::MakeZip(
                                     {{"textures/sky.png", PngBytes(color)}})));
  m_textures->Source().SetFileBin([&bin] { return &bin; });
  testing::ScopedCurrentDirectory here(m_folder.Path());
  m_textures->Source().SetTexturePath(u"Textures\\");
  const GLuint texture = Load(u"sky.png", true);
  ASSERT_NE(texture, 0u);
  EXPECT_TRUE(Near(ReadBack(texture), color, 8));
  EXPECT_TRUE(Near(ReadBack(texture, 4), SolidImage(1, 1, {40, 160, 220, 255}), 8));
}

// Red and alpha change places: the alpha map's red lands in red, the image's
// red in alpha.
TEST_F(TextureUploadTest, NormalMapWithItsAlphaMap) {
  const TestImage bump = PatternImage(4, 4, false);
  const TestImage alpha = testing::MakeImage(4, 4, false, [](int x, int y) {
    return Rgba8{uint8_t(7 * x + 50 * y), 0, 0, 255};
  });
  m_folder.MakeFile("NX_bump.png", PngBytes(bump));
  m_folder.MakeFile("A_NX_bump.png", PngBytes(alpha));
  const GLuint texture = Load(u"NX_bump.png", false);
  ASSERT_NE(texture, 0u);
  const TestImage expected = testing::MakeImage(4, 4, true, [&](int x, int y) {
    const Rgba8 b = bump.At(x, y);
    return Rgba8{alpha.At(x, y)[0], b[1], b[2], b[0]};
  });
  EXPECT_TRUE(Near(ReadBack(texture), expected, 0));
}

}  // namespace
}  // namespace zy::e2e
