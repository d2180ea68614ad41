// A small world for the menu tests: the menu system over a state manager on
// the recording GL (640 x 480), an input handler driven by the test on a
// fake clock, a letter font named "Default", the menu commands on a command
// processor, and the scripts the menus queue (with a stand-in queue for the
// draw-script check).
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/clock.hpp"
#include "render/font/font.hpp"
#include "render/gl/recording_gl_api.hpp"
#include "render/gl/render_device.hpp"
#include "render/gl/state_manager.hpp"
#include "render/texture/texture_db.hpp"
#include "script/command_clocks.hpp"
#include "script/command_processor.hpp"
#include "support/captured_log.hpp"
#include "ui/input/input_handler.hpp"
#include "ui/menu/menu_commands.hpp"
#include "ui/menu/menu_system.hpp"
#include "ui/theme/ui_theme.hpp"

namespace zy {

// Every letter 10 wide with a margin of 4 (advance 6), lines 12 high.
inline std::unique_ptr<CZyFont> MenuTestFont(std::u16string name) {
  auto font = std::make_unique<CZyFont>();
  font->name = std::move(name);
  font->atlasWidth = font->atlasHeight = 256;
  font->lineHeight = 12;
  font->glyphMargin = 4;
  font->glyphs.assign(256, GlyphEntry{});
  for (char16_t c = u'A'; c <= u'z'; ++c) font->glyphs[c] = {0, 0, 10};
  font->glyphs[u' '] = {0, 0.5f, 8};
  return font;
}

class MenuFixture : public ::testing::Test {
 protected:
  static constexpr int kWidth = 640;
  static constexpr int kHeight = 480;

  MenuFixture() {
    auto gl = std::make_unique<RecordingGlApi>();
    recording = gl.get();
    state =
        std::make_unique<ZyStateManager>(std::make_unique<RenderDevice>(std::move(gl), nullptr));
    state->SetScreenSize(kWidth, kHeight);
    textures = std::make_unique<ZyTextureDB>(state->Gl(), state->Cache(), state->Device().Caps());
    input = std::make_unique<InputHandler>(clock, nullptr, kWidth, kHeight);
    state->SetInput(input.get());
    state->Fonts().Add(MenuTestFont(u"Default"));
    MenuHost host;
    host.state = state.get();
    host.textures = textures.get();
    host.theme = &theme;
    host.now = [this] { return clock.NowMs(); };
    host.post = [this](std::u16string_view text) {
      posted.emplace_back(text);
      queue.emplace_back(text);
    };
    host.isQueued = [this](std::u16string_view text) {
      return std::find(queue.begin(), queue.end(), text) != queue.end();
    };
    menus = std::make_unique<MenuSystem>(std::move(host));
    MenuCommandContext context;
    context.menus = menus.get();
    context.resolutions = [this] { return resolutions; };
    RegisterMenuCommands(commands, context);
  }
  ~MenuFixture() override { state->SetInput(nullptr); }

  void Run(std::u16string_view text) { commands.RunText(text); }
  MenuVisual* Find(std::u16string_view id) { return menus->Find(id); }
  // One frame of the renderer: the start, then the GUI step.
  void Frame() {
    menus->FrameStarts();
    menus->Draw();
  }
  // The pointer at a centred position.
  void PointerAt(int cx, int cy) {
    input->PointerMoved(cx + kWidth / 2, cy + kHeight / 2, kWidth, kHeight);
  }
  void Press() { input->ButtonDown(0); }
  void Release() { input->ButtonUp(0); }
  std::vector<std::u16string> TopIds() const {
    std::vector<std::u16string> ids;
    for (const auto& v : menus->TopLevel()) ids.push_back(v->Id());
    return ids;
  }

  testing::CapturedLog log;
  FakeClock clock{100000};
  ManualCommandClocks clocks;
  ZyCommandProcessor commands{clocks};
  UiTheme theme;
  RecordingGlApi* recording = nullptr;
  std::unique_ptr<ZyStateManager> state;
  std::unique_ptr<ZyTextureDB> textures;
  std::unique_ptr<InputHandler> input;
  std::unique_ptr<MenuSystem> menus;
  std::vector<std::u16string> posted;
  std::vector<std::u16string> queue;  // what "still waits": the test empties it
  ResolutionListing resolutions;
};

}  // namespace zy
