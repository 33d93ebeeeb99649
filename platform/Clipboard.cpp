/*
 * Moves text to and from the desktop clipboard through SDL, touching it only while the video
 * subsystem runs.
 */
#include "platform/Clipboard.h"

#include <SDL.h>

namespace platform {

bool SetClipboardText(const std::string& utf8) {
  if (!SDL_WasInit(SDL_INIT_VIDEO)) return false;
  return SDL_SetClipboardText(utf8.c_str()) == 0;
}

std::string GetClipboardText() {
  if (!SDL_WasInit(SDL_INIT_VIDEO) || !SDL_HasClipboardText()) return std::string();
  char* text = SDL_GetClipboardText();
  if (!text) return std::string();
  // The buffer belongs to the caller: copied, then freed.
  std::string result(text);
  SDL_free(text);
  return result;
}

}  // namespace platform
