// Building the text mesh of a 10,000-character text wrapped at 400 pixels
// (words of 3 to 9 letters, spaces between), next to a bare loop writing
// the same quads (4 vertices of 5 floats, 6 indices each) from the glyph
// table without wrapping, escapes or bounds. Goal: the builder within 2x
// of the bare loop.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "render/font/font.hpp"
#include "ui/font/text_mesh.hpp"

namespace {

constexpr size_t kTextLength = 10000;

struct BenchFont : zy::CZyFont {
  BenchFont() {
    name = u"Bench";
    atlasWidth = atlasHeight = 512;
    lineHeight = 16;
    glyphs.assign(256, zy::GlyphEntry{});
    for (char16_t c = 32; c < 127; ++c)
      glyphs[c] = {float(c % 32) * 16 / 512, float(c / 32) * 16 / 512, float(8 + c % 5)};
  }
};

std::u16string BenchText() {
  std::u16string text;
  uint32_t seed = 12345;
  while (text.size() < kTextLength) {
    seed = seed * 1103515245u + 12345u;
    const size_t word = 3 + (seed >> 16) % 7;
    for (size_t i = 0; i < word && text.size() < kTextLength; ++i)
      text += char16_t(u'a' + (seed >> (i % 16)) % 26);
    if (text.size() < kTextLength) text += u' ';
  }
  return text;
}

void BM_TextMeshWrapped(benchmark::State& state) {
  const BenchFont font;
  const std::u16string text = BenchText();
  zy::TextStyle style;
  style.wrapWidth = 400;
  for (auto _ : state) {
    zy::TextMesh mesh = zy::BuildTextMesh(&font, text, style);
    benchmark::DoNotOptimize(mesh.mesh->vertices.data());
  }
  state.SetItemsProcessed(state.iterations() * int64_t(text.size()));
}
BENCHMARK(BM_TextMeshWrapped)->Unit(benchmark::kMicrosecond);

// The same quads in one line: nothing but the glyph look-ups and the writes.
void BM_BareQuadLoop(benchmark::State& state) {
  const BenchFont font;
  const std::u16string text = BenchText();
  for (auto _ : state) {
    std::vector<float> vertices;
    std::vector<uint32_t> indices;
    vertices.reserve(text.size() * 20);
    indices.reserve(text.size() * 6);
    float x = 0;
    const float h = font.lineHeight, atlas = font.AtlasSize();
    for (char16_t c : text) {
      const zy::GlyphEntry& g = font.Glyph(c);
      const float x0 = x - 4, x1 = x0 + g.width, u1 = g.u + g.width / atlas, v1 = g.v + h / atlas;
      const uint32_t first = uint32_t(vertices.size() / 5);
      vertices.insert(vertices.end(),
                      {x0, 0, 0, g.u, g.v, x1, 0, 0, u1, g.v, x1, h, 0, u1, v1, x0, h, 0, g.u, v1});
      indices.insert(indices.end(), {first, first + 1, first + 3, first + 3, first + 1, first + 2});
      x += g.width - 4;
    }
    benchmark::DoNotOptimize(vertices.data());
    benchmark::DoNotOptimize(indices.data());
  }
  state.SetItemsProcessed(state.iterations() * int64_t(text.size()));
}
BENCHMARK(BM_BareQuadLoop)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
