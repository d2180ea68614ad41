// The common menu visual: tree, fades, placement, hit test, dragging,
// tooltips and the per-visual input and draw passes.
#include "ui/menu/menu_visual.hpp"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "render/gl/state_manager.hpp"
#include "ui/input/input_handler.hpp"
#include "ui/menu/menu_text.hpp"
#include "ui/theme/ui_theme.hpp"

namespace zy {

namespace {
// Pointer moves of up to 3 pixels on either axis keep the tooltip delay running; a larger move
// restarts it.
constexpr int kTooltipSlackPx = 3;

// local x parent; most visuals are only moved, and for those the product is
// the parent's matrix with the moved offset added.
Matrix16 ComposeMenuMatrix(const Matrix16& local, const Matrix16& parent) {
  // The first three rows and the last element as the identity's, bit for bit.
  const bool moved_only =
      std::memcmp(local.data(), kIdentity16.data(), 12 * sizeof(float)) == 0 && local[15] == 1.0f;
  if (!moved_only) return Multiply(local, parent);
  // For a translation-only local, the parent's translation moves by the local offset through the
  // parent's 3x3. Example: parent scale 2 at (10,0) and local offset (5,0) give world[12] = 10 +
  // 5·2 = 20.
  Matrix16 world = parent;
  for (int i = 0; i < 3; ++i) {
    world[size_t(12 + i)] += local[12] * parent[size_t(i)] + local[13] * parent[size_t(4 + i)] +
                             local[14] * parent[size_t(8 + i)];
  }
  return world;
}
}  // namespace

// Without an input handler, the button and keys read as up and the pointer as (0,0).
bool MenuInput::LeftDown() const { return input && input->ButtonState(0) != 0; }
bool MenuInput::KeyDown(int code) const { return input && input->KeyState(code) != 0; }
int MenuInput::PointerX() const { return input ? input->CentredX() : 0; }
int MenuInput::PointerY() const { return input ? input->CentredY() : 0; }

float MenuFadeAlpha(bool visible, uint32_t elapsed, int32_t fade_ms) {
  // Example: with a fade of 400 ms and 100 ms elapsed, alpha is 0.25 when showing and 0.75 when
  // hiding.
  if (fade_ms <= 0 || elapsed >= uint32_t(fade_ms)) return visible ? 1.0f : 0.0f;
  const float part = float(elapsed) / float(fade_ms);
  return visible ? part : 1.0f - part;
}

MenuVisual::MenuVisual(MenuHost& host, int kind, std::u16string id, bool visible)
    : m_host(host),
      m_kind(kind),
      m_id(std::move(id)),
      m_visible(visible),
      m_fadeAlpha(visible ? 1.0f : 0.0f),
      m_changedMs(host.Now() - kNeverChangedAgoMs) {}

// Children go first, so each of them is forgotten before its parent.
MenuVisual::~MenuVisual() {
  // The tooltip and children are destroyed first, and each of them calls forget before this visual
  // does.
  m_tooltip.reset();
  m_children.clear();
  if (m_host.forget) m_host.forget(this);
}

void MenuVisual::DrawSelf(MenuDrawContext&, const Matrix16&, float) {}
bool MenuVisual::HandleOwnInput(MenuInput&) { return false; }

void MenuVisual::SetColour(float r, float g, float b, float a) {
  colour[0] = r;
  colour[1] = g;
  colour[2] = b;
  colour[3] = a;
}

void MenuVisual::SetBlendMode(int) {}

MenuVisual& MenuVisual::AddChild(std::unique_ptr<MenuVisual> child) {
  child->m_parent = this;
  m_children.push_back(std::move(child));
  return *m_children.back();
}

MenuVisual* MenuVisual::FindChild(std::u16string_view id) {
  for (auto& child : m_children) {
    if (child->m_id == id) return child.get();
    if (MenuVisual* found = child->FindChild(id)) return found;
  }
  return nullptr;
}

bool MenuVisual::RemoveChild(std::u16string_view id) {
  for (auto it = m_children.begin(); it != m_children.end(); ++it) {
    if ((*it)->m_id == id) {
      // Erasing destroys the whole subtree; the loop returns at once, so the invalidated iterator
      // is not used.
      m_children.erase(it);
      return true;
    }
    // Only the first match in depth-first order is removed, even if ids repeat.
    if ((*it)->RemoveChild(id)) return true;
  }
  return false;
}

void MenuVisual::Show() {
  // Show on a visible visual does nothing, so its hidden children stay hidden.
  if (m_visible) return;
  m_visible = true;
  // The fade restarts from now, so alpha runs from 0 again rather than from where a fade-out had
  // reached.
  m_changedMs = m_host.Now();
  for (auto& child : m_children) child->Show();
}

void MenuVisual::Hide() {
  if (!m_visible) return;
  m_visible = false;
  m_changedMs = m_host.Now();
  for (auto& child : m_children) child->Hide();
}

void MenuVisual::StartAs(bool visible) {
  m_visible = visible;
  m_fadeAlpha = visible ? 1.0f : 0.0f;
  for (auto& child : m_children) child->StartAs(visible);
}

void MenuVisual::RunShowScripts() {
  m_host.Post(showScript);
  for (auto& child : m_children) child->RunShowScripts();
}

void MenuVisual::SetFadeTime(int32_t ms, bool recursive) {
  m_fadeMs = ms;
  if (!recursive) return;
  for (auto& child : m_children) child->SetFadeTime(ms, true);
}

void MenuVisual::UpdateFade(uint32_t now) {
  // The elapsed time is an unsigned difference, so it stays correct across a wrap of the
  // millisecond clock.
  m_fadeAlpha = MenuFadeAlpha(m_visible, now - m_changedMs, m_fadeMs);
}

void MenuVisual::SetGameInputFilter(bool on) {
  gameInputFilter = on;
  for (auto& child : m_children) child->SetGameInputFilter(on);
}

void MenuVisual::SetTooltipDelay(uint32_t ms) {
  tooltipDelayMs = ms;
  for (auto& child : m_children) child->SetTooltipDelay(ms);
}

Matrix16 MenuVisual::WorldMatrix() const {
  // Each call recurses up to the root, so its cost grows with the depth.
  return m_parent ? ComposeMenuMatrix(local, m_parent->WorldMatrix()) : local;
}

void MenuVisual::SetLocalTranslation(float x, float y) {
  local[12] = x;
  local[13] = y;
}

MenuRect MenuVisual::DrawnRect() const {
  const Point3 p = Position();
  // Example: a text with alignment 0.5 and width 100, at x 50 with origin 0, spans x 0 to 100.
  const float x0 = p.x + originX - DrawShiftFactor() * width;
  const float y0 = p.y + originY;
  return {x0, y0, x0 + width, y0 + height};
}

bool MenuVisual::HitTest(const MenuInput& input) const {
  if (!m_visible || !input.input) return false;
  // A negative channel accepts input from any channel.
  if (inputChannel >= 0 && inputChannel != input.input->Channel()) return false;
  const Point3 p = Position();
  // The default inset of -2 grows the rectangle by 2 pixels on every side. This rectangle ignores
  // the origin and the kind's shift used by DrawnRect.
  const float n = float(hitInset);
  const float cx = float(input.PointerX()), cy = float(input.PointerY());
  return p.x + n <= cx && cx <= p.x + width - n && p.y + n <= cy && cy <= p.y + height - n;
}

void MenuVisual::QueueDrawScript() {
  if (drawScript.empty()) return;
  // With no isQueued hook, the script is always posted.
  if (m_host.isQueued && m_host.isQueued(drawScript)) return;
  m_host.Post(drawScript);
}

// The anchor follows the pointer until a drag starts; a drag moves the
// visual by the pointer's travel since the last frame.
bool MenuVisual::DragInput(MenuInput& input) {
  // With no lock pointer, as with the tooltip's probe, no drag can start.
  if (!dragEnabled || !input.uiMouseLock) return false;
  uint32_t& lock = *input.uiMouseLock;
  const int px = input.PointerX(), py = input.PointerY();
  // While not dragging, the anchor follows the pointer, so the first drag frame moves by the
  // travel since the press.
  if (!m_dragging) {
    m_anchorX = px;
    m_anchorY = py;
  }
  if (!input.LeftDown()) {
    m_dragging = false;
    if (lock != 2) lock = 0;
    return false;
  }
  // Another visual or a script holds the lock.
  if (lock != 0 && !m_dragging) return false;
  if (lock == 0) {
    if (!m_visible || !DrawnRect().Contains(float(px), float(py))) return false;
    m_dragging = true;
    lock = 1;
    return true;
  }
  // Example: anchor (100,50) and pointer (104,47) move the visual by (4,-3), and the anchor
  // becomes (104,47). This returns false, so the drag does not consume the input.
  local[12] += float(px - m_anchorX);
  local[13] += float(py - m_anchorY);
  m_anchorX = px;
  m_anchorY = py;
  return false;
}

void MenuVisual::TooltipStep(MenuDrawContext& context) {
  if (tooltipText.empty() || !context.input) return;
  InputHandler& in = *context.input;
  const int px = in.CentredX(), py = in.CentredY();
  // The last position starts at -1000000, so the first call always restarts the delay.
  if (std::abs(px - m_tooltipX) > kTooltipSlackPx || std::abs(py - m_tooltipY) > kTooltipSlackPx) {
    m_tooltipResetMs = context.now;
    m_tooltipX = px;
    m_tooltipY = py;
  }
  MenuInput probe{context.input, nullptr, context.now};
  const bool due = HitTest(probe) && context.now - m_tooltipResetMs >= tooltipDelayMs;
  if (due && !m_tooltip) {
    MenuTextStyle style;
    style.font = m_host.theme ? m_host.theme->FontName() : std::u16string(u"Default");
    style.wrapWidth = float(tooltipWrap);
    style.alignment = tooltipAlignment;
    // The tooltip is created hidden, so the Show below starts its fade-in. It has no parent, so
    // its translation is in pointer coordinates.
    m_tooltip = std::make_unique<MenuText>(m_host, u"TOOLTIP", tooltipText, style, false);
  }
  if (!m_tooltip) return;
  if (due) {
    m_tooltip->SetLocalTranslation(float(px) + tooltipOffsetX, float(py) + tooltipOffsetY);
    m_tooltip->Show();
  } else {
    m_tooltip->Hide();
  }
  m_tooltip->UpdateFade(context.now);
  // The tooltip stays on the overlay list while it fades out.
  if (m_tooltip->Showing() && context.overlays) context.overlays->push_back(m_tooltip.get());
}

bool MenuVisual::RunInput(MenuInput& input) {
  for (auto& child : m_children) {
    // Children are asked in creation order; the kind's own handler runs only if none of them
    // consumed the input.
    if (child->Showing() && child->RunInput(input)) return true;
  }
  return HandleOwnInput(input);
}

// A hidden child whose fade has ended is neither drawn nor asked to draw:
// that keeps its draw script from being queued every frame.
void MenuVisual::RunDraw(MenuDrawContext& context, const Matrix16& parent_world, bool top_level) {
  UpdateFade(context.now);
  // A hidden visual whose fade has ended skips its whole subtree.
  if (!Showing()) return;
  const Matrix16 world = top_level ? local : ComposeMenuMatrix(local, parent_world);
  DrawSelf(context, world, m_fadeAlpha);
  for (auto& child : m_children) child->RunDraw(context, world, false);
}

}  // namespace zy
