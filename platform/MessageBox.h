#pragma once
// Message boxes. A box is shown only where someone can answer it: without a visible display,
// or when boxes are switched off (tests, GV_NO_MESSAGE_BOXES=1 in the environment), its text
// is logged and the default button's answer is returned at once.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/WinMessages.h"

namespace platform {

struct MessageBoxRequest {
  WindowHandle owner = kNoWindow;
  std::string text;   // UTF-8
  std::string title;  // UTF-8
  uint32_t flags = 0; // MB_* buttons, icon and default button
  // The buttons' own labels in place of the standard ones, in the same order (the answers
  // stay those of the MB_* buttons); ignored unless there is one per button.
  std::vector<std::string> labels;
};

// Shows the box and returns the ID* answer of the pressed button.
int ShowMessageBox(const MessageBoxRequest& request);

// The answer of the box's default button (MB_DEFBUTTONn of its buttons).
int DefaultMessageBoxAnswer(uint32_t flags);

void SetMessageBoxesInteractive(bool interactive);
bool MessageBoxesInteractive();

// When set, every box goes to this function instead (tests); its result is the answer.
void SetMessageBoxHandler(std::function<int(const MessageBoxRequest&)> handler);

}  // namespace platform
