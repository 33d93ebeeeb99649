#pragma once
// Mouse cursors: the system's shapes by their numbers and two-colour cursors from masks.
#include <cstdint>

namespace platform {

using CursorHandle = void*;

// The system cursor of an IDC_* number (the arrow for unknown numbers); kept for the whole
// run. Null while video is not running.
CursorHandle LoadSystemCursor(int idc);

// A cursor from a pair of 1-bit masks, rows padded to whole bytes, most significant bit
// first, in the original's sense: AND 1 / XOR 0 transparent, 0/0 black, 0/1 white, 1/1
// inverted.
CursorHandle CreateMaskCursor(int hotX, int hotY, int width, int height, const uint8_t* andMask,
                              const uint8_t* xorMask);
void DestroyCursor(CursorHandle cursor);

// Forgets the cursors kept for the run (the video is shutting down and frees them).
void ForgetCursors();

// Shows the cursor over our windows; null hides the pointer.
void SetCursor(CursorHandle cursor);

// The pointer's place on the desktop; false, with nothing written, while video is not running.
bool GetCursorPos(int& x, int& y);
// Moves the pointer to a place on the desktop (which tells the windows under it of a move);
// false while video is not running or the video driver cannot move it.
bool SetCursorPos(int x, int y);

// Turns the original's AND/XOR masks into SDL's data/mask pair (same layout).
void MasksToSdl(const uint8_t* andMask, const uint8_t* xorMask, int bytes, uint8_t* data, uint8_t* mask);

}  // namespace platform
