// The menu system's tree operations and its per-frame pass.
#include "ui/menu/menu_system.hpp"

#include <algorithm>

#include "render/gl/state_manager.hpp"
#include "ui/input/input_handler.hpp"
#include "ui/theme/ui_theme.hpp"

namespace zy {

// The mesh renderer is the host's when it supplies one; otherwise the system creates and owns one.
// m_ownMeshes must be built before m_painter, which takes a reference to it.
MenuSystem::MenuSystem(MenuHost host)
    : m_host(std::move(host)),
      m_ownMeshes(m_host.meshes ? nullptr
                                : std::make_unique<MeshRenderer>(*m_host.state, *m_host.textures)),
      m_painter(*m_host.state, m_host.meshes ? *m_host.meshes : *m_ownMeshes) {
  // Each visual's destructor calls the host's forget hook. This lambda routes that call here, so a
  // destroyed visual is cleared from the active, focused and overlay pointers.
  m_host.forget = [this](const MenuVisual* visual) { Forget(visual); };
}

// The visuals go while the pointers they clear still exist.
MenuSystem::~MenuSystem() {
  m_top.clear();
  // Cleared only after the visuals are gone, so from then on the hook no longer reaches this
  // system.
  m_host.forget = nullptr;
}

void MenuSystem::Forget(const MenuVisual* visual) {
  if (m_active == visual) m_active = nullptr;
  if (m_focusedEditBox == visual) m_focusedEditBox = nullptr;
  // std::erase drops every copy of the pointer, so a visual queued twice leaves no stale entry.
  std::erase(m_overlays, visual);
}

MenuVisual* MenuSystem::Find(std::u16string_view id) const {
  // An empty id matches nothing, not even a visual whose id is empty.
  if (id.empty()) return nullptr;
  for (const auto& visual : m_top) {
    if (visual->Id() == id) return visual.get();
    // The search takes each top-level visual, then its whole subtree depth-first, before the next
    // one; the first match wins.
    if (MenuVisual* found = visual->FindChild(id)) return found;
  }
  return nullptr;
}

MenuVisual& MenuSystem::AddTopLevel(std::unique_ptr<MenuVisual> visual) {
  // Only top-level ids are compared. Erasing destroys the old visual, whose destructor calls
  // Forget, so m_active no longer points at it.
  const auto same = std::find_if(m_top.begin(), m_top.end(),
                                 [&](const auto& v) { return v->Id() == visual->Id(); });
  if (same != m_top.end()) m_top.erase(same);
  m_top.push_back(std::move(visual));
  return *m_top.back();
}

MenuVisual& MenuSystem::Place(std::unique_ptr<MenuVisual> visual, std::u16string_view parent,
                              float x, float y) {
  visual->SetLocalTranslation(x, y);
  // An unknown or empty parent id makes the visual top-level, with x and y as its absolute
  // translation.
  MenuVisual* owner = Find(parent);
  if (!owner) return AddTopLevel(std::move(visual));
  // The child takes its parent's visibility at once: a child created visible under a hidden frame
  // starts hidden with alpha 0.
  visual->StartAs(owner->Visible());
  return owner->AddChild(std::move(visual));
}

void MenuSystem::MoveToTop(size_t index) {
  // index must be below m_top.size(). The pointer is moved out first, so the erase does not
  // destroy the visual.
  std::unique_ptr<MenuVisual> moved = std::move(m_top[index]);
  m_top.erase(m_top.begin() + std::ptrdiff_t(index));
  m_top.push_back(std::move(moved));
}

bool MenuSystem::BringToFront(std::u16string_view id) {
  // The walk runs from the end (the top) down, so with duplicate ids the topmost wins. `i-- > 0`
  // stops after index 0 without unsigned wrap.
  for (size_t i = m_top.size(); i-- > 0;) {
    if (m_top[i]->Id() != id) continue;
    // m_active is taken before MoveToTop, because after the move m_top[i] holds another visual.
    m_active = m_top[i].get();
    MoveToTop(i);
    m_active->Show();
    return true;
  }
  return false;
}

void MenuSystem::HideAll() {
  for (auto& visual : m_top) {
    if (visual->Visible()) visual->Hide();
  }
}

bool MenuSystem::RemoveChild(MenuVisual& parent, std::u16string_view child) {
  return parent.RemoveChild(child);
}

void MenuSystem::RefreshFonts() {
  std::vector<MenuVisual*> walk;
  for (auto& visual : m_top) walk.push_back(visual.get());
  while (!walk.empty()) {
    MenuVisual* visual = walk.back();
    walk.pop_back();
    visual->RefreshFonts();
    for (auto& child : visual->Children()) walk.push_back(child.get());
  }
}

// The frame turns game input on as it starts; a drawn frame with its
// filter on switches it off again for the next tick.
void MenuSystem::FrameStarts() {
  // With no input handler, this does nothing.
  if (InputHandler* input = m_host.state->Input()) input->SetGameInput(true);
}

MenuInput MenuSystem::CurrentInput() {
  // The lock points into the shared state, so ClickToFront and every visual's DragInput read and
  // change the same value.
  return {m_host.state->Input(), &m_host.state->uiMouseLock, m_host.Now()};
}

void MenuSystem::Draw() {
  MenuInput input = CurrentInput();
  // Click-to-front runs first, so the clicked visual is already last in m_top when InputPass
  // starts from the top.
  ClickToFront(input);
  // With the state's input filter set, visuals get no input this frame but are still drawn.
  if (!m_host.state->uiInputFilter && input.input) InputPass(input);
  GlStateCache& cache = m_host.state->Cache();
  GlApi& gl = m_host.state->Gl();
  // Lighting, depth writes and the depth test are off for the menus and restored at the end. The
  // modelview is reset because each visual is drawn at its own world matrix.
  cache.SetLighting(false);
  gl.DepthMask(GL_FALSE);
  gl.Disable(GL_DEPTH_TEST);
  gl.MatrixMode(GL_MODELVIEW);
  gl.LoadIdentity();
  m_painter.Begin();
  MenuDrawContext context{&m_painter, input.input, input.now, &m_overlays};
  DrawPass(context);
  DrawOverlays(context);
  // The colour is reset to white so later drawing is not tinted by the last menu colour.
  gl.Color4f(1.0f, 1.0f, 1.0f, 1.0f);
  gl.Enable(GL_DEPTH_TEST);
  gl.DepthMask(GL_TRUE);
  cache.SetLighting(true);
}

// The rectangle tested is the one drawn (origin offset included), as for
// dragging.
void MenuSystem::ClickToFront(MenuInput& input) {
  if (!input.input) return;
  uint32_t& lock = *input.uiMouseLock;
  if (!input.LeftDown()) {
    // On release the latch clears, and the lock is freed unless a script holds it (2).
    m_pressLatch = false;
    if (lock != 2) lock = 0;
    return;
  }
  // The latch makes one press act once: holding the button over several frames brings nothing else
  // to the front until it is released.
  if (lock != 0 || m_host.state->uiInputFilter || m_pressLatch) return;
  m_pressLatch = true;
  const float px = float(input.PointerX()), py = float(input.PointerY());
  // Only the topmost visible visual under the pointer is raised. A click on empty space leaves the
  // order and m_active as they were.
  for (size_t i = m_top.size(); i-- > 0;) {
    MenuVisual* visual = m_top[i].get();
    if (!visual->Visible() || !visual->DrawnRect().Contains(px, py)) continue;
    if (visual != m_active) {
      m_active = visual;
      MoveToTop(i);
    }
    return;
  }
}

// Top down, over a snapshot of the order: a handler that hides a visual or
// changes the order cannot upset the walk.
void MenuSystem::InputPass(MenuInput& input) {
  std::vector<MenuVisual*> order;
  order.reserve(m_top.size());
  for (auto& visual : m_top) order.push_back(visual.get());
  // The first visual to consume the input stops the walk, so lower visuals never see it.
  for (size_t i = order.size(); i-- > 0;) {
    if (order[i]->Showing() && order[i]->RunInput(input)) return;
  }
}

void MenuSystem::DrawPass(MenuDrawContext& context) {
  // Bottom to top, so later visuals cover earlier ones. Top-level visuals use their local matrix
  // as their world.
  for (auto& visual : m_top) visual->RunDraw(context, kIdentity16, true);
}

// Tooltips gathered while drawing, then the theme's list (by id).
void MenuSystem::DrawOverlays(MenuDrawContext& context) {
  std::vector<MenuVisual*> overlays;
  // The swap leaves m_overlays empty for the next pass.
  overlays.swap(m_overlays);
  for (MenuVisual* visual : overlays) {
    visual->DrawSelf(context, visual->WorldMatrix(), visual->FadeAlpha());
  }
  if (!m_host.theme) return;
  // Ids that are not found are skipped. A found visual is drawn again over the tree, at its
  // parent's world, or at its own local one when it is top-level.
  for (const std::u16string& id : m_host.theme->TakeOverlays()) {
    MenuVisual* visual = Find(id);
    if (!visual) continue;
    const Matrix16 parent = visual->Parent() ? visual->Parent()->WorldMatrix() : kIdentity16;
    visual->RunDraw(context, parent, visual->Parent() == nullptr);
  }
}

}  // namespace zy
