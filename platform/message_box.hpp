// Modal message boxes. Without a display, or when ZY_NO_DIALOGS is set (as
// test runs and unattended runs do), nothing is shown: the text goes to the
// log and a question takes the answer that lets an unattended run go on.
#pragma once

#include <string>

namespace zy {

enum class MessageIcon { kWarning, kError };

void ShowMessage(const std::u16string& title, const std::u16string& text, MessageIcon icon);
// Yes/No question; unattended runs answer `unattended_answer`.
bool AskYesNo(const std::u16string& title, const std::u16string& text, MessageIcon icon,
              bool unattended_answer);

}  // namespace zy
