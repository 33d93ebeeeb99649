#pragma once
// What every demonstration program does around its pictures: the screen written as an opaque
// PNG, names of the pictures beside the main one, the command line joined for the engine, and
// the messages handed to the engine's widgets and to a screen system alike.
#include <cstdint>
#include <string>

#include "engine/app/NimbAppBase.h"
#include "engine/gfx/MemoryImage.h"
#include "engine/res/ImageLib.h"
#include "platform/MessagePump.h"

namespace demo {

// "x.png" with "_end" gives "x_end.png".
inline std::string shot_path_with(const std::string& path, const std::string& suffix) {
  std::string base = path;
  if (base.size() > 4 && base.compare(base.size() - 4, 4, ".png") == 0) base.resize(base.size() - 4);
  return base + suffix + ".png";
}

// False when there is no picture or it cannot be written.
inline bool write_screen_png(Nimb::MemoryImage* screen, const std::string& path) {
  if (screen == nullptr) return false;
  const uint32_t* bits = screen->GetBits();
  if (bits == nullptr) return false;
  Nimb::ImageLib::Image shot(screen->GetWidth(), screen->GetHeight());
  for (int i = 0; i < shot.mWidth * shot.mHeight; ++i) shot.mBits[i] = bits[i] | 0xFF000000u;
  return Nimb::ImageLib::WritePNGImage(path, &shot);
}

// The program name first, then the arguments, separated by blanks.
inline std::string command_line(int argc, char** argv) {
  std::string line;
  for (int i = 0; i < argc; ++i) line += (i ? " " : "") + std::string(argv[i]);
  return line;
}

// Takes every waiting message, for the screen system (when there is one) and the engine's window
// procedure, until the application shuts down.
template <class Screens>
void pump_messages(Nimb::NimbAppBase& app, Screens* screens) {
  platform::MessageRecord msg;
  while (!app.mShutdown && platform::PeekMessage(msg)) {
    if (screens)
      screens->process_message(msg.message, static_cast<uint32_t>(msg.wParam), static_cast<int32_t>(msg.lParam));
    Nimb::NimbAppBase::WndProc(msg.window, msg.message, msg.wParam, msg.lParam);
  }
}

}  // namespace demo
