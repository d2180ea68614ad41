// MenuText (kind 0): a text set in a font of the font database, wrapped,
// aligned by a factor and coloured; its size is the size of its mesh. It
// keeps the font's name, not the font, and rebuilds its mesh when fonts
// change, so a text created before its font is generated shows up once the
// font exists.
#pragma once

#include <memory>
#include <string>

#include "ui/font/text_mesh.hpp"
#include "ui/menu/menu_visual.hpp"

namespace zy {

struct MenuTextStyle {
  std::u16string font = u"Default";
  float wrapWidth = 0.0f;
  float alignment = 0.0f;
  float red = 1.0f, green = 1.0f, blue = 1.0f;
};

class MenuText : public MenuVisual {
 public:
  static constexpr float kLineSpacing = 7.0f;

  MenuText(MenuHost& host, std::u16string id, std::u16string text, const MenuTextStyle& style,
           bool visible);
  ~MenuText() override;

  void DrawSelf(MenuDrawContext& context, const Matrix16& world, float alpha) override;
  void SetColour(float r, float g, float b, float a) override;
  void RefreshFonts() override { Rebuild(false); }
  bool SetShownText(std::u16string text) override {
    SetText(std::move(text));
    return true;
  }
  float DrawShiftFactor() const override { return m_style.alignment; }

  const std::u16string& Text() const { return m_text; }
  void SetText(std::u16string text);
  const MenuTextStyle& Style() const { return m_style; }
  const CZyMesh* Mesh() const { return m_mesh.get(); }

 private:
  // `log_missing`: a missing font is logged (at creation, not on every refresh).
  void Rebuild(bool log_missing);

  std::u16string m_text;
  MenuTextStyle m_style;
  std::unique_ptr<CZyMesh> m_mesh;
};

}  // namespace zy
