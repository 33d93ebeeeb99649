#pragma once
// What every demonstration program does around its pictures: the screen written as an opaque
// PNG, names of the pictures beside the main one, and the command line joined for the engine.
#include <cstdint>
#include <string>

#include "engine/gfx/MemoryImage.h"
#include "engine/res/ImageLib.h"

namespace demo {

// "x.png" with "_end" gives "x_end.png".
inline std::string shot_path_with(const std::string& path, const std::string& suffix) {
  std::string base = path;
  if (base.size() > 4 && base.compare(base.size() - 4, 4, ".png") == 0) base.resize(base.size() - 4);
  return base + suffix + ".png";
}

inline void write_screen_png(Nimb::MemoryImage* screen, const std::string& path) {
  if (screen == nullptr) return;
  const uint32_t* bits = screen->GetBits();
  if (bits == nullptr) return;
  Nimb::ImageLib::Image shot(screen->GetWidth(), screen->GetHeight());
  for (int i = 0; i < shot.mWidth * shot.mHeight; ++i) shot.mBits[i] = bits[i] | 0xFF000000u;
  Nimb::ImageLib::WritePNGImage(path, &shot);
}

// The program name first, then the arguments, separated by blanks.
inline std::string command_line(int argc, char** argv) {
  std::string line;
  for (int i = 0; i < argc; ++i) line += (i ? " " : "") + std::string(argv[i]);
  return line;
}

}  // namespace demo
