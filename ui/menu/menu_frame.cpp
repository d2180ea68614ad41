// Frames: theme background and title at creation, drag and Escape input,
// drawing with the game-input switch.
#include "ui/menu/menu_frame.hpp"

#include "render/font/font_db.hpp"
#include "render/gl/state_manager.hpp"
#include "scene/mesh/mesh.hpp"
#include "ui/font/text_mesh.hpp"
#include "ui/input/input_handler.hpp"
#include "ui/menu/menu_painter.hpp"
#include "ui/menu/theme_quad.hpp"
#include "ui/theme/ui_theme.hpp"

namespace zy {

MenuFrame::MenuFrame(MenuHost& host, std::u16string id, const MenuFrameSettings& settings)
    : MenuVisual(host, kMenuKindFrame, std::move(id), true),
      m_titleText(settings.title),
      m_escapeCloses(settings.escapeCloses),
      m_closeButton(settings.closeButton) {
  // Size is taken before the theme check, so a frame without a theme keeps its size but has zero
  // insets and no background.
  width = settings.width;
  height = settings.height;
  if (!host.theme) return;
  const UiTheme& theme = *host.theme;
  m_insetX = theme.FrameInsetX();
  m_insetY = theme.FrameInsetY();
  // The theme is read once: a frame made before SetThemeFrame keeps no background.
  const std::optional<ThemeElement> element = theme.Element(ThemePart::kFrame);
  // Without a frame element there is no background and the title is never built; RefreshFonts
  // likewise rebuilds the title only for frames with a background.
  if (!element) return;
  m_background = std::make_unique<ThemeQuad>(theme.TextureName(), *element, width, height);
  const ThemeColour text = theme.TextColour();
  m_titleColour[0] = text.r;
  m_titleColour[1] = text.g;
  m_titleColour[2] = text.b;
  m_titleFont = theme.FontName();
  BuildTitle();
}

MenuFrame::~MenuFrame() = default;

void MenuFrame::BuildTitle() {
  if (m_titleText.empty() || !Host().state) return;
  const CZyFont* font = Host().state->Fonts().Find(m_titleFont);
  if (!font) return;  // built when the font arrives
  TextStyle style;
  style.wrapWidth = width;  // one line unless the title is wider than the frame
  style.red = m_titleColour[0];
  style.green = m_titleColour[1];
  style.blue = m_titleColour[2];
  m_title = BuildTextMesh(font, m_titleText, style).mesh;
}

void MenuFrame::RefreshFonts() {
  if (m_background) BuildTitle();
}

bool MenuFrame::HandleOwnInput(MenuInput& input) {
  const bool consumed = DragInput(input);
  if (consumed) return true;
  // Drag input goes first and ends the handling when it consumes the input; after that, a nonzero
  // UI mouse lock skips Escape and focus.
  if (input.uiMouseLock && *input.uiMouseLock != 0) return false;
  if (m_escapeCloses && input.KeyDown(kEscapeKey)) Hide();
  // Each left press sets focus to whether the press hit the frame, so pressing elsewhere unfocuses
  // it.
  if (input.LeftDown()) focused = HitTest(input);
  return false;
}

void MenuFrame::DrawSelf(MenuDrawContext& context, const Matrix16& world, float alpha) {
  if (!context.painter) return;
  if (m_background && Host().textures) {
    const float rgba[4] = {colour[0], colour[1], colour[2], colour[3] * alpha};
    m_background->Draw(*context.painter, *Host().textures, world, rgba);
  }
  if (m_title && m_title->vertexCount > 0 && m_title->material) {
    Matrix16 at = world;
    // The title is offset by (10 + insetX, 3 + insetY) along the world's x and y axes; with an
    // identity world and insets 8 and 4 it lands at (18, 7).
    at[12] += (10.0f + m_insetX) * world[0] + (3.0f + m_insetY) * world[4];
    at[13] += (10.0f + m_insetX) * world[1] + (3.0f + m_insetY) * world[5];
    // The title keeps its own colour but takes the frame's alpha, faded.
    const float rgba[4] = {m_titleColour[0], m_titleColour[1], m_titleColour[2], colour[3] * alpha};
    context.painter->Draw(*m_title, at, rgba);
  }
  // Game input is turned off on every draw while the filter is on.
  if (gameInputFilter && context.input) context.input->SetGameInput(false);
}

}  // namespace zy
