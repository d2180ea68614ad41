// SDL2_ttf glyphs on a fontconfig match.
#include "ui/font/sdl_glyph_painter.hpp"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/log.hpp"
#include "platform/text.hpp"
#include "ui/font/font_canvas.hpp"

namespace zy {

// Trace: size 12 on a 96 dpi screen gives 90 / 96 × 12 = 11.25, truncated to 11 points; at 144 dpi
// the same size gives 7.5, so 7. The negated test also catches NaN, so a zero, negative or NaN dpi
// falls back to 96.
int FontPointSize(int size, float dpi) {
  if (!(dpi > 0)) dpi = 96.0f;
  return int(std::trunc(90.0 / double(dpi) * double(size)));
}

// Asks display 0 only once SDL video is up; before that, or on a failed query or a non-positive
// answer, the result is 96, the same fallback FontPointSize uses.
float DisplayVerticalDpi() {
  float vertical = 0.0f;
  if (SDL_WasInit(SDL_INIT_VIDEO) && SDL_GetDisplayDPI(0, nullptr, nullptr, &vertical) == 0 &&
      vertical > 0) {
    return vertical;
  }
  return 96.0f;
}

namespace {

// What fontconfig chose: the face file to open, every family name the face lists (a face can list
// several), and its weight, which stays regular when the match carries none.
struct FontFaceMatch {
  std::string file;
  std::vector<std::string> families;
  int weight = FC_WEIGHT_REGULAR;
};

// Compares byte by byte through std::tolower, so "Sans" and "SANS" match; strings of different
// length never do.
bool SameFamilyName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  }
  return true;
}

// The family goes in as a value of the family property: fontconfig never
// parses it as a pattern or reads it as a file name.
std::optional<FontFaceMatch> MatchFontFamily(const std::string& family, bool bold) {
  if (!FcInit()) return std::nullopt;
  FcPattern* pattern = FcPatternCreate();
  if (!pattern) return std::nullopt;
  // An empty family adds no family value, so the configuration's default face is matched.
  if (!family.empty())
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
  // Configuration substitution runs before the defaults are filled in. FcFontMatch then returns
  // the closest installed face even for a family it does not know, which is why the caller checks
  // the family list.
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  FcPatternDestroy(pattern);
  if (!match) return std::nullopt;
  FontFaceMatch found;
  FcChar8* value = nullptr;
  if (FcPatternGetString(match, FC_FILE, 0, &value) == FcResultMatch && value)
    found.file = reinterpret_cast<const char*>(value);
  // Walks the family values by index until fontconfig reports no more.
  for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &value) == FcResultMatch && value; ++i)
    found.families.emplace_back(reinterpret_cast<const char*>(value));
  FcPatternGetInteger(match, FC_WEIGHT, 0, &found.weight);
  FcPatternDestroy(match);
  // SDL_ttf cannot open a match that has no file, so such a match counts as none.
  if (found.file.empty()) return std::nullopt;
  return found;
}

bool TtfReady() {
  // The static is set on the first call only: an SDL_ttf that is already running counts as ready,
  // and later calls do not retry a failed TTF_Init.
  static const bool ready = TTF_WasInit() > 0 || TTF_Init() == 0;
  return ready;
}

class SdlGlyphPainter final : public GlyphPainter {
 public:
  explicit SdlGlyphPainter(TTF_Font* font) : m_font(font) {}
  ~SdlGlyphPainter() override { TTF_CloseFont(m_font); }

  GlyphSize Measure(char16_t c) override {
    const Uint16 text[2] = {Uint16(c), 0};
    int w = 0, h = 0;
    // A character SDL_ttf cannot size gets width 0 and the font's line height, so it takes no room
    // across but keeps the line tall.
    if (TTF_SizeUNICODE(m_font, text, &w, &h) != 0) return {0, TTF_FontHeight(m_font)};
    return {w, h};
  }

  void Draw(char16_t c, int x, int y, FontCanvas& canvas, Rgb8 colour) override {
    const Uint16 text[2] = {Uint16(c), 0};
    // Renders in white and uses only each pixel's alpha as coverage, so the canvas applies
    // `colour` itself.
    SDL_Surface* glyph = TTF_RenderUNICODE_Blended(m_font, text, SDL_Color{255, 255, 255, 255});
    if (!glyph) return;
    // RGBA32 names a byte order, so byte 3 of each 4-byte pixel is alpha on any host; rows are
    // stepped by pitch, which can be larger than width × 4.
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(glyph, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(glyph);
    if (!argb) return;
    const auto* pixels = static_cast<const uint8_t*>(argb->pixels);
    for (int row = 0; row < argb->h; ++row) {
      for (int col = 0; col < argb->w; ++col) {
        canvas.Blend(x + col, y + row, colour, pixels[row * argb->pitch + col * 4 + 3]);
      }
    }
    SDL_FreeSurface(argb);
  }

 private:
  TTF_Font* m_font;
};

}  // namespace

std::unique_ptr<GlyphPainter> OpenSdlGlyphPainter(const std::u16string& family, int size,
                                                  bool bold) {
  if (!TtfReady()) {
    LogLinePair(u"Font rendering could not start, SDL_ttf", Utf8ToUtf16(TTF_GetError()));
    return nullptr;
  }
  const std::string wanted = Utf16ToUtf8(family);
  const std::optional<FontFaceMatch> match = MatchFontFamily(wanted, bold);
  if (!match) {
    LogLinePair(u"No typeface found for font family", family);
    return nullptr;
  }
  // The match is used even when none of its family names equals the request; the only difference
  // is the log line.
  const bool known = std::any_of(match->families.begin(), match->families.end(),
                                 [&wanted](const std::string& f) { return SameFamilyName(f, wanted); });
  if (!known) {
    LogLinePair(u"Font family not installed, using the default typeface instead", family);
  }
  const float dpi = DisplayVerticalDpi();
  // At least 1 point, since small sizes or a high dpi can truncate to 0.
  const int points = std::max(1, FontPointSize(size, dpi));
  // Both the horizontal and the vertical dpi are the vertical value, the same dpi FontPointSize
  // was given.
  TTF_Font* font = TTF_OpenFontDPI(match->file.c_str(), points, unsigned(dpi), unsigned(dpi));
  if (!font) {
    LogLinePair(u"Typeface could not be opened", Utf8ToUtf16(match->file));
    return nullptr;
  }
  // A family without a bold face is emboldened by the renderer.
  if (bold && match->weight < FC_WEIGHT_BOLD) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
  // The painter owns the TTF_Font and closes it in its destructor.
  return std::make_unique<SdlGlyphPainter>(font);
}

}  // namespace zy
