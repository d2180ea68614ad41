// The menus' per-frame pass: 100 frames with 9 texts each (1,000 visuals),
// every frame moved each frame, drawn on a GL that does nothing. Beside it
// a bare loop draws the same meshes at the same places through the same GL
// interface (colour, matrix, arrays, one draw call each), the floor any
// menu pass pays.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "noop_gl_api.hpp"
#include "platform/clock.hpp"
#include "platform/log.hpp"
#include "render/gl/render_device.hpp"
#include "render/gl/state_manager.hpp"
#include "render/texture/texture_db.hpp"
#include "scene/mesh/mesh.hpp"
#include "ui/input/input_handler.hpp"
#include "ui/menu/menu_frame.hpp"
#include "ui/menu/menu_system.hpp"
#include "ui/menu/menu_text.hpp"
#include "ui/theme/ui_theme.hpp"

namespace zy {
namespace {

constexpr int kBenchFrames = 100;
constexpr int kTextsPerFrame = 9;

std::unique_ptr<CZyFont> BenchFont() {
  auto font = std::make_unique<CZyFont>();
  font->name = u"Default";
  font->atlasWidth = font->atlasHeight = 256;
  font->lineHeight = 12;
  font->glyphs.assign(256, GlyphEntry{});
  for (char16_t c = u' '; c < 128; ++c) font->glyphs[c] = {0, 0, 10};
  return font;
}

// The menu world on the do-nothing GL.
struct MenuBenchWorld {
  MenuBenchWorld() {
    state = std::make_unique<ZyStateManager>(
        std::make_unique<RenderDevice>(std::make_unique<NoopGlApi>(), nullptr));
    state->SetScreenSize(1280, 1024);
    textures = std::make_unique<ZyTextureDB>(state->Gl(), state->Cache(), state->Device().Caps());
    input = std::make_unique<InputHandler>(clock, nullptr, 1280, 1024);
    state->SetInput(input.get());
    state->Fonts().Add(BenchFont());
    theme.SetElement(ThemePart::kFrame, {0, 64, 0, 64});
    MenuHost host;
    host.state = state.get();
    host.textures = textures.get();
    host.theme = &theme;
    host.now = [this] { return clock.NowMs(); };
    host.post = [](std::u16string_view) {};
    menus = std::make_unique<MenuSystem>(std::move(host));
    for (int f = 0; f < kBenchFrames; ++f) {
      MenuFrameSettings settings{u"", false, false, 120, 100};
      const std::u16string id = u"frame" + std::u16string(1, char16_t(u'A' + f % 26)) +
                                std::u16string(1, char16_t(u'0' + f / 26));
      frames.push_back(
          &menus->AddTopLevel(std::make_unique<MenuFrame>(menus->Host(), id, settings)));
      for (int t = 0; t < kTextsPerFrame; ++t) {
        MenuTextStyle style;
        style.wrapWidth = 400;
        menus->Place(std::make_unique<MenuText>(menus->Host(), id + u"t", u"Label 12", style, true),
                     id, 4, float(t * 10));
      }
    }
  }
  ~MenuBenchWorld() { state->SetInput(nullptr); }

  void MoveFrames(int step) {
    for (size_t i = 0; i < frames.size(); ++i) {
      frames[i]->SetLocalTranslation(float(int(i % 10) * 120 - 600 + step % 5),
                                     float(int(i / 10) * 100 - 500));
    }
  }

  FakeClock clock{100000};
  UiTheme theme;
  std::unique_ptr<ZyStateManager> state;
  std::unique_ptr<ZyTextureDB> textures;
  std::unique_ptr<InputHandler> input;
  std::unique_ptr<MenuSystem> menus;
  std::vector<MenuVisual*> frames;
};

void BM_MenuPass(benchmark::State& bench) {
  MemoryLogSink sink;
  ScopedLogSink quiet(&sink);
  MenuBenchWorld world;
  int step = 0;
  for (auto _ : bench) {
    world.MoveFrames(++step);
    world.menus->FrameStarts();
    world.menus->Draw();
  }
  bench.counters["visuals"] = double(kBenchFrames * (kTextsPerFrame + 1));
}
BENCHMARK(BM_MenuPass)->Unit(benchmark::kMicrosecond);

// The same meshes (the frames' background quads and the texts' meshes) at
// the same world matrices, each drawn with the calls a drawn mesh needs.
void BM_BareQuadLoop(benchmark::State& bench) {
  MemoryLogSink sink;
  ScopedLogSink quiet(&sink);
  MenuBenchWorld world;
  world.MoveFrames(1);
  world.menus->Draw();  // builds and prepares every mesh once
  struct Item {
    const CZyMesh* mesh;
    const MenuVisual* visual;
  };
  std::vector<Item> items;
  for (MenuVisual* frame : world.frames) {
    const CZyMesh* background = nullptr;
    items.push_back({background, frame});
    for (const auto& child : frame->Children()) {
      items.push_back({static_cast<const MenuText*>(child.get())->Mesh(), child.get()});
    }
  }
  CZyMesh quad;  // a frame's background: four corners, two triangles
  quad.vertices.assign(20, 1.0f);
  quad.indices.indices32 = {0, 1, 3, 3, 1, 2};
  GlApi& gl = world.state->Gl();
  int step = 0;
  for (auto _ : bench) {
    world.MoveFrames(++step);
    for (const Item& item : items) {
      const CZyMesh& mesh = item.mesh ? *item.mesh : quad;
      const Matrix16 at = item.visual->WorldMatrix();
      gl.Color4f(1, 1, 1, 1);
      gl.BindTexture(GL_TEXTURE_2D, 0);
      gl.PushMatrix();
      gl.MultMatrixf(at.data());
      gl.VertexPointer(3, GL_FLOAT, 20, mesh.vertices.data());
      gl.TexCoordPointer(2, GL_FLOAT, 20, mesh.vertices.data() + 3);
      gl.DrawElements(GL_TRIANGLES, GLsizei(mesh.indices.indices32.size()), GL_UNSIGNED_INT,
                      mesh.indices.indices32.data());
      gl.PopMatrix();
    }
    benchmark::ClobberMemory();
  }
  bench.counters["visuals"] = double(items.size());
}
BENCHMARK(BM_BareQuadLoop)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace zy

BENCHMARK_MAIN();
