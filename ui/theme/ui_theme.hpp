// UiTheme: the stock decoration of the in-engine user interface: the theme
// texture, its named rectangles (theme elements, absent until a command sets
// them), the frame inset, the text colours and the theme font name. Widgets
// copy what they need when they are created, so the getters hand out
// values. The theme also keeps the overlay list: menu visuals the menu
// system draws after all others in the current frame and then empties; it
// has its own lock.
#pragma once

#include <array>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace zy {

// Four numbers of the theme texture (the pixel rectangle a quad shows).
struct ThemeElement {
  float p0 = 0, p1 = 0, p2 = 0, p3 = 0;
  bool operator==(const ThemeElement&) const = default;
};

struct ThemeColour {
  float r = 0, g = 0, b = 0;
  bool operator==(const ThemeColour&) const = default;
};

enum class ThemePart {
  kFrame,
  kControlBackground,
  kBasicEditBox,
  kSliderBackground,
  kSlider,
  kSliderArrows,
  kSliderBar,
  kSliderBarButton,
  kCheckBoxUnchecked,
  kCheckBoxUncheckedHovered,
  kCheckBoxChecked,
  kCheckBoxCheckedHovered,
  kButtonNormal,
  kButtonPressed,
  kButtonHovered,
  kCloseButton,
  kCloseButtonPressed,
  kStdButton,
  kMeter,
  kMeterBackground,
  kMeterOverlay,
  kCount
};

class UiTheme {
 public:
  UiTheme() = default;
  virtual ~UiTheme() = default;
  UiTheme(const UiTheme&) = delete;
  UiTheme& operator=(const UiTheme&) = delete;

  std::u16string TextureName() const { return m_textureName; }
  void SetTextureName(std::u16string name) { m_textureName = std::move(name); }

  std::optional<ThemeElement> Element(ThemePart part) const {
    return m_elements[static_cast<size_t>(part)];
  }
  // Replaces the element the part had.
  void SetElement(ThemePart part, const ThemeElement& element) {
    m_elements[static_cast<size_t>(part)] = element;
  }

  float FrameInsetX() const { return m_insetX; }
  float FrameInsetY() const { return m_insetY; }
  void SetFrameInset(float x, float y) {
    m_insetX = x;
    m_insetY = y;
  }

  ThemeColour TextColour() const { return m_textColour; }
  ThemeColour HighlightColour() const { return m_highlightColour; }
  ThemeColour HalfTextColour() const { return m_halfTextColour; }
  // The half text colour follows at half strength.
  void SetTextColour(const ThemeColour& colour);

  std::u16string FontName() const { return m_fontName; }
  void SetFontName(std::u16string name) { m_fontName = std::move(name); }

  // Overlay list: menu visuals by id, in the order added.
  void AddOverlay(std::u16string visual_id);
  // The list as it stands, emptied (after drawing).
  std::vector<std::u16string> TakeOverlays();
  size_t OverlayCount() const;

 private:
  std::u16string m_textureName;
  std::array<std::optional<ThemeElement>, static_cast<size_t>(ThemePart::kCount)> m_elements;
  float m_insetX = 0.0f;
  float m_insetY = 0.0f;
  ThemeColour m_textColour{0.9f, 0.9f, 0.9f};
  ThemeColour m_highlightColour{1.0f, 1.0f, 1.0f};
  ThemeColour m_halfTextColour{0.5f, 0.5f, 0.5f};
  std::u16string m_fontName = u"Default";

  mutable std::mutex m_overlayLock;
  std::vector<std::u16string> m_overlays;
};

}  // namespace zy
