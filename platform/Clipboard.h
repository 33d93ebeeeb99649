#pragma once
// The desktop clipboard, as UTF-8 text.
#include <string>

namespace platform {

// False when there is no clipboard (video not running) or the system refused.
bool SetClipboardText(const std::string& utf8);
// Empty when the clipboard holds no text or there is none.
std::string GetClipboardText();

}  // namespace platform
