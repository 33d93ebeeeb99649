// A demo file from the input is read and played back: every length must be checked against
// the bytes left, every command kind against what its reader expects, and playback must end
// (with a message) rather than read out of bounds, allocate without limit or loop for ever.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/app/NimbAppBase.h"
#include "platform/MessageBox.h"

namespace {

struct Setup {
  Setup() {
    setenv("HOME", "/tmp", 1);
    setenv("XDG_CONFIG_HOME", "/tmp/gv_fuzz_demo_unused", 1);
    platform::SetMessageBoxHandler([](const platform::MessageBoxRequest&) { return platform::IDOK; });
    // Every refused recording explains itself on the error stream, megabytes per run. The
    // engine's messages go to a discarded stream; the fuzzer keeps its own handle to the old
    // one and the sanitizers write to the descriptor, so their reports still show.
    if (FILE* quiet = std::fopen("/dev/null", "w")) stderr = quiet;
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Setup setup;
  Nimb::NimbAppBase app;
  app.mRegKey = "Fuzz";
  app.mNoSoundNeeded = true;
  std::string bytes(reinterpret_cast<const char*>(data), size);
  std::string error;
  // Files made by any version: the input's own version text is taken as ours.
  if (size >= 14) {
    size_t length = static_cast<uint8_t>(bytes[12]) | (static_cast<size_t>(static_cast<uint8_t>(bytes[13])) << 8);
    if (length > 255) length = 255;
    app.mProductVersion = bytes.substr(14, length);
  }
  if (!app.ParseDemoFile(bytes, error)) return 0;
  app.mPlayingDemoBuffer = true;
  for (int i = 0; i < 5000 && !app.mShutdown; ++i) {
    app.ProcessDemo();
    if (app.DoUpdateFrames()) continue;
    // Nothing ran: a command waits for its owner. Ask as an owner would, by turns.
    Nimb::Buffer block;
    int value = 0;
    switch (i % 3) {
      case 0: app.DemoSyncBuffer(&block); break;
      case 1: app.RegistryReadInteger("MusicVolume", &value); break;
      default: app.RegistryWriteInteger("SfxVolume", 1); break;
    }
  }
  app.mPlayingDemoBuffer = false;
  return 0;
}
