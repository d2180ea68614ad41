// MenuFrame (kind 11): a window of the menus: a background of the theme's
// frame element, a title in the theme font and text colour, Escape to close
// when asked, dragging once UISetDragState allows it; while drawn with its
// game-input filter on it keeps the control bindings off for the next tick.
// Its close button is a button (a widget kind); the menu system adds it
// through its widget hook.
#pragma once

#include <memory>
#include <string>

#include "ui/menu/menu_visual.hpp"

namespace zy {

class CZyMesh;
class ThemeQuad;

struct MenuFrameSettings {
  std::u16string title;
  bool escapeCloses = false;
  bool closeButton = false;
  float width = 0.0f, height = 0.0f;
};

class MenuFrame : public MenuVisual {
 public:
  static constexpr int kEscapeKey = 27;

  MenuFrame(MenuHost& host, std::u16string id, const MenuFrameSettings& settings);
  ~MenuFrame() override;

  void DrawSelf(MenuDrawContext& context, const Matrix16& world, float alpha) override;
  bool HandleOwnInput(MenuInput& input) override;

  bool EscapeCloses() const { return m_escapeCloses; }
  bool HasCloseButton() const { return m_closeButton; }
  float InsetX() const { return m_insetX; }
  float InsetY() const { return m_insetY; }
  bool HasBackground() const { return m_background != nullptr; }
  const CZyMesh* TitleMesh() const { return m_title.get(); }
  void RefreshFonts() override;

 private:
  void BuildTitle();

  std::u16string m_titleText;
  bool m_escapeCloses;
  bool m_closeButton;
  float m_insetX = 0.0f, m_insetY = 0.0f;
  float m_titleColour[3] = {0.9f, 0.9f, 0.9f};
  std::u16string m_titleFont;
  std::unique_ptr<ThemeQuad> m_background;
  std::unique_ptr<CZyMesh> m_title;
};

}  // namespace zy
