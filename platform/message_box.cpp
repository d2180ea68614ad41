// Message boxes through SDL, with an unattended fallback to the log.
#include "platform/message_box.hpp"

#include <SDL2/SDL.h>

#include <cstdlib>

#include "platform/log.hpp"
#include "platform/text.hpp"

namespace zy {
namespace {

// True when ZY_NO_DIALOGS is set to anything not starting with '0', or when SDL's video subsystem
// is not initialised, so no window could hold a box.
bool Unattended() {
  const char* flag = std::getenv("ZY_NO_DIALOGS");
  if (flag && flag[0] && flag[0] != '0') return true;
  return (SDL_WasInit(SDL_INIT_VIDEO) & SDL_INIT_VIDEO) == 0;
}

Uint32 IconFlag(MessageIcon icon) {
  return icon == MessageIcon::kError ? SDL_MESSAGEBOX_ERROR : SDL_MESSAGEBOX_WARNING;
}

}  // namespace

// A box that SDL fails to show is logged just like an unattended one, so the text still reaches
// the log.
void ShowMessage(const std::u16string& title, const std::u16string& text, MessageIcon icon) {
  if (Unattended() || SDL_ShowSimpleMessageBox(IconFlag(icon), Utf16ToUtf8(title).c_str(),
                                               Utf16ToUtf8(text).c_str(), nullptr) != 0) {
    LogLinePair(u"Message box " + title, text);
  }
}

bool AskYesNo(const std::u16string& title, const std::u16string& text, MessageIcon icon,
              bool unattended_answer) {
  if (Unattended()) {
    LogLinePair(u"Message box " + title, text);
    return unattended_answer;
  }
  const std::string title8 = Utf16ToUtf8(title);
  const std::string text8 = Utf16ToUtf8(text);
  // Return picks Yes (id 1) and Escape picks No (id 0); these ids are what SDL writes into
  // `pressed`.
  const SDL_MessageBoxButtonData buttons[] = {
      {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 1, "Yes"},
      {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, "No"},
  };
  const SDL_MessageBoxData data = {IconFlag(icon), nullptr, title8.c_str(), text8.c_str(),
                                   2, buttons, nullptr};
  int pressed = -1;
  // If SDL cannot show the box, the question is logged and takes the unattended answer, as when no
  // display is present.
  if (SDL_ShowMessageBox(&data, &pressed) != 0) {
    LogLinePair(u"Message box " + title, text);
    return unattended_answer;
  }
  // Any id other than 1, including the initial -1 when SDL reports no button, reads as No.
  return pressed == 1;
}

}  // namespace zy
