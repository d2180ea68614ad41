// What every menu visual reaches through its menu system: the state manager
// (screen size, GL, fonts, the input handler), the texture database, the
// theme, the clock and the command queue. The engine fills it once; menu
// visuals hold a reference for their whole life. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

namespace zy {

class MenuVisual;
class MeshRenderer;
class UiTheme;
class ZyStateManager;
class ZyTextureDB;

struct MenuHost {
  ZyStateManager* state = nullptr;
  ZyTextureDB* textures = nullptr;
  // The frame's mesh renderer (one renderer must know what the client
  // arrays point into); none: the menu system keeps its own.
  MeshRenderer* meshes = nullptr;
  UiTheme* theme = nullptr;
  std::function<uint32_t()> now;                      // milliseconds
  std::function<void(std::u16string_view)> post;      // queues command text
  std::function<bool(std::u16string_view)> isQueued;  // that text still waits in the queue
  // Called by every visual as it is destroyed, so the menu system forgets it.
  std::function<void(const MenuVisual*)> forget;

  uint32_t Now() const { return now ? now() : 0; }
  void Post(std::u16string_view text) const {
    if (post && !text.empty()) post(text);
  }
};

}  // namespace zy
