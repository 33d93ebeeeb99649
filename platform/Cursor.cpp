/*
 * Maps system cursor numbers and AND/XOR masks onto SDL cursors, and reads, moves, shows or hides
 * the pointer. Calls that reach SDL first check that its video is running and otherwise return
 * without effect. System cursors sit in one map keyed by SDL shape, which loading fills,
 * destroying consults and ForgetCursors empties; mask cursors stay out of it.
 */
#include "platform/Cursor.h"

#include <SDL.h>

#include <map>
#include <vector>

#include "platform/WinMessages.h"

namespace platform {

namespace {

SDL_SystemCursor SystemShape(int idc) {
  switch (idc) {
    case IDC_IBEAM: return SDL_SYSTEM_CURSOR_IBEAM;
    case IDC_WAIT: return SDL_SYSTEM_CURSOR_WAIT;
    case IDC_CROSS: return SDL_SYSTEM_CURSOR_CROSSHAIR;
    case IDC_SIZENWSE: return SDL_SYSTEM_CURSOR_SIZENWSE;
    case IDC_SIZENESW: return SDL_SYSTEM_CURSOR_SIZENESW;
    case IDC_SIZEWE: return SDL_SYSTEM_CURSOR_SIZEWE;
    case IDC_SIZENS: return SDL_SYSTEM_CURSOR_SIZENS;
    case IDC_SIZEALL: return SDL_SYSTEM_CURSOR_SIZEALL;
    case IDC_NO: return SDL_SYSTEM_CURSOR_NO;
    case IDC_HAND: return SDL_SYSTEM_CURSOR_HAND;
    default: return SDL_SYSTEM_CURSOR_ARROW;
  }
}

std::map<int, SDL_Cursor*>& SystemCursors() {
  static std::map<int, SDL_Cursor*> cursors;
  return cursors;
}

}  // namespace

void MasksToSdl(const uint8_t* andMask, const uint8_t* xorMask, int bytes, uint8_t* data, uint8_t* mask) {
  for (int i = 0; i < bytes; ++i) {
    uint8_t a = andMask[i], x = xorMask[i];
    // SDL: data 1 / mask 1 black, 0/1 white, 0/0 transparent, 1/0 inverted.
    mask[i] = static_cast<uint8_t>(~a);
    // Takes XOR where AND is 1 and its complement where AND is 0: AND 0xF0 with XOR 0xCC gives
    // mask 0x0F and data 0xC3.
    data[i] = static_cast<uint8_t>((a & x) | (~a & ~x));
  }
}

CursorHandle LoadSystemCursor(int idc) {
  if (!SDL_WasInit(SDL_INIT_VIDEO)) return nullptr;
  SDL_SystemCursor shape = SystemShape(idc);
  auto& cache = SystemCursors();
  auto it = cache.find(shape);
  if (it != cache.end()) return it->second;
  SDL_Cursor* c = SDL_CreateSystemCursor(shape);
  // The fallback is cached too, so a shape the system lacks is not tried again.
  if (!c) c = SDL_GetDefaultCursor();
  cache[shape] = c;
  return c;
}

CursorHandle CreateMaskCursor(int hotX, int hotY, int width, int height, const uint8_t* andMask,
                              const uint8_t* xorMask) {
  // A row must fill whole bytes, so 32 by 32 takes 4 * 32 = 128 bytes from each mask.
  if (!SDL_WasInit(SDL_INIT_VIDEO) || width <= 0 || height <= 0 || width % 8 != 0) return nullptr;
  int bytes = width / 8 * height;
  std::vector<uint8_t> data(static_cast<size_t>(bytes)), mask(static_cast<size_t>(bytes));
  MasksToSdl(andMask, xorMask, bytes, data.data(), mask.data());
  return SDL_CreateCursor(data.data(), mask.data(), width, height, hotX, hotY);
}

void DestroyCursor(CursorHandle cursor) {
  if (!cursor || !SDL_WasInit(SDL_INIT_VIDEO)) return;
  for (auto& entry : SystemCursors()) {
    // Searched by pointer, since the map is keyed by shape; freeing one here would leave a
    // dangling entry for LoadSystemCursor to return.
    if (entry.second == cursor) return;  // system cursors live for the run
  }
  SDL_FreeCursor(static_cast<SDL_Cursor*>(cursor));
}

// Only drops the pointers, so that after a video restart LoadSystemCursor makes new cursors.
void ForgetCursors() { SystemCursors().clear(); }

void SetCursor(CursorHandle cursor) {
  if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
  if (!cursor) {
    SDL_ShowCursor(SDL_DISABLE);
    return;
  }
  SDL_SetCursor(static_cast<SDL_Cursor*>(cursor));
  SDL_ShowCursor(SDL_ENABLE);
}

bool GetCursorPos(int& x, int& y) {
  if (!SDL_WasInit(SDL_INIT_VIDEO)) return false;
  SDL_GetGlobalMouseState(&x, &y);
  return true;
}

bool SetCursorPos(int x, int y) {
  if (!SDL_WasInit(SDL_INIT_VIDEO)) return false;
  return SDL_WarpMouseGlobal(x, y) == 0;
}

}  // namespace platform
