// MenuSystem: the tree of menu visuals and its per-frame pass, drawn by the
// renderer through its GUI seam after the scene. It owns the top-level
// visuals (the order is the drawing order, the last on top), knows the
// active one and the focused edit box, and forgets either the moment it is
// destroyed. The pass polls the input handler: click-to-front, the input
// walk from the top down, then drawing from the bottom up with the fades,
// then the overlays (tooltips and the theme's list). Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "render/frame/scene_source.hpp"
#include "render/mesh/mesh_renderer.hpp"
#include "ui/menu/menu_painter.hpp"
#include "ui/menu/menu_visual.hpp"

namespace zy {

class MenuFrame;

class MenuSystem : public GuiLayer {
 public:
  // `host.state` and `host.textures` must be set and outlive the system.
  explicit MenuSystem(MenuHost host);
  ~MenuSystem() override;

  MenuHost& Host() { return m_host; }

  void FrameStarts() override;
  void Draw() override;

  // Empty id: none. Top-level visuals in order, each followed by its subtree.
  MenuVisual* Find(std::u16string_view id) const;
  // Replaces the first top-level visual of the same id, then appends.
  MenuVisual& AddTopLevel(std::unique_ptr<MenuVisual> visual);
  // Under the visual named `parent` (relative to it, taking its visibility),
  // or top-level at (x, y) when no visual has that id.
  MenuVisual& Place(std::unique_ptr<MenuVisual> visual, std::u16string_view parent, float x,
                    float y);
  // From the top down: the first of that id becomes active, moves on top and is shown.
  bool BringToFront(std::u16string_view id);
  void HideAll();
  // Destroys the child found under `parent`; false when there is none.
  bool RemoveChild(MenuVisual& parent, std::u16string_view child);
  void RefreshFonts();

  const std::vector<std::unique_ptr<MenuVisual>>& TopLevel() const { return m_top; }
  MenuVisual* Active() const { return m_active; }
  MenuVisual* FocusedEditBox() const { return m_focusedEditBox; }
  void SetFocusedEditBox(MenuVisual* box) { m_focusedEditBox = box; }

  // Widgets plug in here: builds a frame's close button (null: none).
  std::function<std::unique_ptr<MenuVisual>(MenuHost&, MenuFrame&)> closeButtonFactory;

 private:
  void Forget(const MenuVisual* visual);
  MenuInput CurrentInput();
  void ClickToFront(MenuInput& input);
  void InputPass(MenuInput& input);
  void DrawPass(MenuDrawContext& context);
  void DrawOverlays(MenuDrawContext& context);
  void MoveToTop(size_t index);

  MenuHost m_host;
  std::unique_ptr<MeshRenderer> m_ownMeshes;  // only without the frame's
  MenuPainter m_painter;
  std::vector<std::unique_ptr<MenuVisual>> m_top;
  MenuVisual* m_active = nullptr;
  MenuVisual* m_focusedEditBox = nullptr;
  bool m_pressLatch = false;
  std::vector<MenuVisual*> m_overlays;  // this pass only
};

}  // namespace zy
