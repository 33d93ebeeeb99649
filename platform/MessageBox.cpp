/*
 * Turns a request's MB_* flags into a list of buttons, and from that list derives the default
 * answer and the answer for closing the box. ShowMessageBox first offers the request to an
 * installed handler; otherwise it logs the text and either returns the default answer or shows an
 * SDL box. The handler and the interactive switch are shared by the whole process.
 */
#include "platform/MessageBox.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/Window.h"

namespace platform {

namespace {

struct Button {
  int id;
  const char* label;
};

std::vector<Button> ButtonsOf(uint32_t flags) {
  switch (flags & MB_TYPEMASK) {
    case MB_OKCANCEL: return {{IDOK, "OK"}, {IDCANCEL, "Cancel"}};
    case MB_ABORTRETRYIGNORE: return {{IDABORT, "Abort"}, {IDRETRY, "Retry"}, {IDIGNORE, "Ignore"}};
    case MB_YESNOCANCEL: return {{IDYES, "Yes"}, {IDNO, "No"}, {IDCANCEL, "Cancel"}};
    case MB_YESNO: return {{IDYES, "Yes"}, {IDNO, "No"}};
    case MB_RETRYCANCEL: return {{IDRETRY, "Retry"}, {IDCANCEL, "Cancel"}};
    // Covers MB_OK and unknown types, so the list is never empty; DefaultIndex and EscapeAnswer
    // rely on that.
    default: return {{IDOK, "OK"}};
  }
}

size_t DefaultIndex(uint32_t flags, size_t count) {
  // The default button is stored in steps of 0x100: MB_DEFBUTTON2 is 0x100 and gives index 1. An
  // index past the last button falls back to the first.
  size_t index = (flags & MB_DEFMASK) >> 8;
  return index < count ? index : 0;
}

// The answer of closing the box without a button: Cancel or No where the box has one.
int EscapeAnswer(const std::vector<Button>& buttons) {
  for (const Button& b : buttons) {
    if (b.id == IDCANCEL) return IDCANCEL;
  }
  // A lone OK is also the answer for closing. Abort, Retry, Ignore has neither Cancel nor No and
  // ends at its last button, Ignore.
  if (buttons.size() == 1) return buttons[0].id;
  for (const Button& b : buttons) {
    if (b.id == IDNO) return IDNO;
  }
  return buttons.back().id;
}

// The environment is read once, on first use; unset, empty or "0" leaves boxes on. The reference
// lets SetMessageBoxesInteractive override it later.
bool& InteractiveFlag() {
  static bool interactive = [] {
    const char* off = std::getenv("GV_NO_MESSAGE_BOXES");
    return !(off && off[0] && std::strcmp(off, "0") != 0);
  }();
  return interactive;
}

std::function<int(const MessageBoxRequest&)>& Handler() {
  static std::function<int(const MessageBoxRequest&)> handler;
  return handler;
}

}  // namespace

int DefaultMessageBoxAnswer(uint32_t flags) {
  std::vector<Button> buttons = ButtonsOf(flags);
  return buttons[DefaultIndex(flags, buttons.size())].id;
}

void SetMessageBoxesInteractive(bool interactive) { InteractiveFlag() = interactive; }

bool MessageBoxesInteractive() { return InteractiveFlag() && HasVisibleDisplay(); }

void SetMessageBoxHandler(std::function<int(const MessageBoxRequest&)> handler) { Handler() = std::move(handler); }

int ShowMessageBox(const MessageBoxRequest& request) {
  // A handler takes the request before anything is logged or the display is checked.
  if (Handler()) return Handler()(request);
  std::fprintf(stderr, "[message box] %s: %s\n", request.title.c_str(), request.text.c_str());
  int fallback = DefaultMessageBoxAnswer(request.flags);
  if (!MessageBoxesInteractive()) return fallback;

  std::vector<Button> buttons = ButtonsOf(request.flags);
  size_t def = DefaultIndex(request.flags, buttons.size());
  int escape = EscapeAnswer(buttons);
  std::vector<SDL_MessageBoxButtonData> sdlButtons;
  for (size_t i = 0; i < buttons.size(); ++i) {
    SDL_MessageBoxButtonData b{};
    if (i == def) b.flags |= SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
    // One button may carry both flags, as a single OK does.
    if (buttons[i].id == escape) b.flags |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
    b.buttonid = buttons[i].id;
    // The text is borrowed from the request or from literals, both of which outlast the SDL call.
    b.text = request.labels.size() == buttons.size() ? request.labels[i].c_str() : buttons[i].label;
    sdlButtons.push_back(b);
  }
  SDL_MessageBoxData data{};
  switch (request.flags & MB_ICONMASK) {
    case MB_ICONERROR: data.flags = SDL_MESSAGEBOX_ERROR; break;
    case MB_ICONWARNING: data.flags = SDL_MESSAGEBOX_WARNING; break;
    default: data.flags = SDL_MESSAGEBOX_INFORMATION; break;
  }
  // Window lookup needs SDL's video part running; without an owner the box has no parent.
  data.window = (request.owner != kNoWindow && SDL_WasInit(SDL_INIT_VIDEO)) ? SDL_GetWindowFromID(request.owner) : nullptr;
  data.title = request.title.c_str();
  data.message = request.text.c_str();
  data.numbuttons = static_cast<int>(sdlButtons.size());
  // Taken after the loop, since growing the vector may move its elements.
  data.buttons = sdlButtons.data();
  int pressed = -1;
  if (SDL_ShowMessageBox(&data, &pressed) != 0) {
    std::fprintf(stderr, "[message box] could not be shown: %s\n", SDL_GetError());
    return fallback;
  }
  // SDL reports -1 when the box was closed without a button.
  return pressed < 0 ? escape : pressed;
}

}  // namespace platform
