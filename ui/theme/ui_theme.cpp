// Theme colours and the overlay list.
#include "ui/theme/ui_theme.hpp"

namespace zy {

// Example: 0.9 gives 0.45; the highlight colour is left unchanged.
void UiTheme::SetTextColour(const ThemeColour& colour) {
  m_textColour = colour;
  m_halfTextColour = {colour.r * 0.5f, colour.g * 0.5f, colour.b * 0.5f};
}

void UiTheme::AddOverlay(std::u16string visual_id) {
  std::lock_guard<std::mutex> lock(m_overlayLock);
  m_overlays.push_back(std::move(visual_id));
}

// The swap under the lock hands back the whole list and leaves it empty; overlays added afterwards
// wait for the next call.
std::vector<std::u16string> UiTheme::TakeOverlays() {
  std::lock_guard<std::mutex> lock(m_overlayLock);
  std::vector<std::u16string> taken;
  taken.swap(m_overlays);
  return taken;
}

size_t UiTheme::OverlayCount() const {
  std::lock_guard<std::mutex> lock(m_overlayLock);
  return m_overlays.size();
}

}  // namespace zy
