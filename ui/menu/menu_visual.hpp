// MenuVisual: one element of the in-engine user interface. It owns its
// children (drawn and polled after it, in creation order), keeps its local
// transform (children are placed relative to their parent), its show/hide
// fade, its scripts, hit inset, drag state and tooltip settings. A kind is a
// subclass that draws itself, handles its input and answers its own
// commands through the virtual hooks below; the common parts live here.
// Main thread only: creation, input and drawing all run inside the tick.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "render/gl/matrix16.hpp"
#include "ui/menu/menu_host.hpp"

namespace zy {

class ControlListView;
class InputHandler;
class MenuText;
class MenuPainter;

enum MenuKind : int {
  kMenuKindText = 0,
  kMenuKindStaticImage = 1,
  kMenuKindDynVisual = 3,
  kMenuKindTextList = 4,
  kMenuKindButton = 5,
  kMenuKindEditBox = 6,
  kMenuKindSlideBar = 7,
  kMenuKindCheckBox = 10,
  kMenuKindFrame = 11,
  kMenuKindProgressBar = 12,
  kMenuKindFixedMap = 13,
  kMenuKindDynamicMap = 14,
};

struct MenuRect {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool Contains(float x, float y) const { return x >= x0 && x <= x1 && y >= y0 && y <= y1; }
};

// The per-frame input state a visual's handler reads.
struct MenuInput {
  InputHandler* input = nullptr;
  uint32_t* uiMouseLock = nullptr;  // 0 free, 1 held by a drag, 2 held until a script frees it
  uint32_t now = 0;
  bool LeftDown() const;
  bool KeyDown(int code) const;
  int PointerX() const;
  int PointerY() const;
};

// What drawing one visual needs.
struct MenuDrawContext {
  MenuPainter* painter = nullptr;
  InputHandler* input = nullptr;
  uint32_t now = 0;
  // Visuals drawn after all others this frame (tooltips); valid for the pass only.
  std::vector<MenuVisual*>* overlays = nullptr;
};

class MenuVisual {
 public:
  static constexpr uint32_t kDefaultFadeMs = 400;
  static constexpr uint32_t kNeverChangedAgoMs = 5000;
  static constexpr int kDefaultHitInset = -2;
  static constexpr uint32_t kDefaultTooltipDelayMs = 1000;

  MenuVisual(MenuHost& host, int kind, std::u16string id, bool visible);
  virtual ~MenuVisual();
  MenuVisual(const MenuVisual&) = delete;
  MenuVisual& operator=(const MenuVisual&) = delete;

  // Hooks of a kind.
  // Draws the kind's own elements at `world`, alpha already faded.
  virtual void DrawSelf(MenuDrawContext& context, const Matrix16& world, float alpha);
  // The kind's own input, after the children's; true consumes it.
  virtual bool HandleOwnInput(MenuInput& input);
  // UISetColor on the kind's drawn elements.
  virtual void SetColour(float r, float g, float b, float a);
  // UISetBlend; kinds without a material ignore it.
  virtual void SetBlendMode(int mode);
  // Text lists answer with their rows; other kinds have none.
  virtual ControlListView* AsList() { return nullptr; }
  // UISetText: the kinds that show a text take it; false for the others.
  virtual bool SetShownText(std::u16string) { return false; }
  // Fonts changed (generated or imported): texts rebuild their meshes.
  virtual void RefreshFonts() {}
  // How far left of its position the kind draws, in widths (texts: their alignment factor).
  virtual float DrawShiftFactor() const { return 0.0f; }

  int Kind() const { return m_kind; }
  const std::u16string& Id() const { return m_id; }
  MenuHost& Host() const { return m_host; }

  // Tree.
  MenuVisual* Parent() const { return m_parent; }
  const std::vector<std::unique_ptr<MenuVisual>>& Children() const { return m_children; }
  MenuVisual& AddChild(std::unique_ptr<MenuVisual> child);
  MenuVisual* FindChild(std::u16string_view id);  // depth-first, creation order
  bool RemoveChild(std::u16string_view id);       // depth-first; destroys it

  // Visibility and fade.
  bool Visible() const { return m_visible; }
  void Show();
  void Hide();
  // A new visual takes its parent's state as it is, without a fade.
  void StartAs(bool visible);
  void RunShowScripts();  // own first, then the children's
  void SetFadeTime(int32_t ms, bool recursive);
  int32_t FadeTime() const { return m_fadeMs; }
  void UpdateFade(uint32_t now);
  float FadeAlpha() const { return m_fadeAlpha; }
  // Visible, or hidden and still fading out.
  bool Showing() const { return m_visible || m_fadeAlpha != 0.0f; }

  // Placement. The local transform is relative to the parent's world one.
  Matrix16 local = kIdentity16;
  Matrix16 WorldMatrix() const;
  Point3 Position() const { return MatrixPosition(WorldMatrix()); }
  void SetLocalTranslation(float x, float y);
  float width = 0.0f, height = 0.0f;
  float originX = 0.0f, originY = 0.0f;
  // The rectangle as drawn: position, origin offset and the kind's shift.
  MenuRect DrawnRect() const;
  // Hidden: false; else the rectangle shrunk by the hit inset on every side.
  bool HitTest(const MenuInput& input) const;

  // Scripts.
  std::u16string showScript, focusScript, unfocusScript, drawScript;
  // Queues the draw script unless the same text still waits in the queue.
  void QueueDrawScript();

  // Focus and filters.
  bool focused = false;
  bool gameInputFilter = true;
  int focusFilter = 0;
  void SetGameInputFilter(bool on);  // with the subtree
  int hitInset = kDefaultHitInset;
  int inputChannel = -1;

  // Dragging (frames, static images, progress bars, dynamic maps call DragInput).
  bool dragEnabled = false;
  bool Dragging() const { return m_dragging; }
  // True when a drag starts (the input is consumed).
  bool DragInput(MenuInput& input);

  // Tooltip.
  std::u16string tooltipText;
  uint32_t tooltipDelayMs = kDefaultTooltipDelayMs;
  float tooltipAlignment = 0.5f;
  float tooltipOffsetX = 0.0f, tooltipOffsetY = -15.0f;
  int tooltipWrap = 200;
  void SetTooltipDelay(uint32_t ms);  // with the subtree
  // Kinds with tooltips call this while drawing: shows, hides and queues the tooltip.
  void TooltipStep(MenuDrawContext& context);
  MenuText* Tooltip() const { return m_tooltip.get(); }

  // The colour and blend mode of the drawn elements.
  float colour[4] = {1.0f, 1.0f, 1.0f, 1.0f};

  // Facing direction (UISetRotationOnly keeps it as the z axis).
  Point3 facing{0.0f, 0.0f, 1.0f};
  std::u16string themeName = u"Default";

  // Input pass: children first, then the kind; true when consumed.
  bool RunInput(MenuInput& input);
  // Draw pass: fade, then the kind and the children at the parent's world.
  void RunDraw(MenuDrawContext& context, const Matrix16& parent_world, bool top_level);

 private:
  MenuHost& m_host;
  int m_kind;
  std::u16string m_id;
  MenuVisual* m_parent = nullptr;
  std::vector<std::unique_ptr<MenuVisual>> m_children;
  bool m_visible;
  float m_fadeAlpha;
  int32_t m_fadeMs = kDefaultFadeMs;
  uint32_t m_changedMs;
  bool m_dragging = false;
  int m_anchorX = 0, m_anchorY = 0;
  uint32_t m_tooltipResetMs = 0;
  int m_tooltipX = -1000000, m_tooltipY = -1000000;
  std::unique_ptr<MenuText> m_tooltip;
};

// The fade alpha at `elapsed` ms after the last show or hide; a fade time of
// 0 or less shows or hides at once.
float MenuFadeAlpha(bool visible, uint32_t elapsed, int32_t fade_ms);

}  // namespace zy
