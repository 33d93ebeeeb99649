#pragma once
// Diagnostics for developers: text to the debug output (standard error here) and the
// symbolic names of the result codes the display, sound and network layers report.
#include <cstdint>
#include <string>

namespace Nimb {

// The debug output is a developer's: it is written in debug builds and stays silent in a
// release build, so a player's terminal shows no statistics. Tests and tools may switch it.
bool DebugOutputEnabled();
void SetDebugOutputEnabled(bool enabled);

// printf-style wide format ("%ls" for wide strings); the text is narrowed in the code page
// and written as it is: callers end their lines with "\n".
void OutputDebug(const wchar_t* format, ...);
// Writes narrow text to the debug output unchanged.
void OutputDebugText(const std::string& text);
// A problem with a file the program reads: written (to standard error) in every build.
void OutputErrorText(const std::string& text);

// The symbolic name of a result code ("S_OK", "DDERR_SURFACELOST", "WSAECONNREFUSED" ...),
// or "Unknown".
std::string GetDirectXErrorString(uint32_t code);

}  // namespace Nimb
