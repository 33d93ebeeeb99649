#pragma once
// What the sound manager and the music interfaces need of the application: its data
// folder, its clock and a place to report problems. The application implements it; tests
// and tools use PlainAudioHost.
#include <cstdint>
#include <string>

namespace Nimb {

// The application's main window as the audio classes see it: only whether one was given
// matters (no window means sound is switched off).
using AudioWindow = void*;

class AudioHost {
 public:
  virtual ~AudioHost() = default;
  // The per-user data folder, ending with a separator once set; empty before.
  virtual std::string GetAppDataFolder() const = 0;
  // Millisecond ticks (wrapping 32-bit).
  virtual uint32_t TickCount() const = 0;
  // A problem worth a line in the log; the program goes on.
  virtual void LogProblem(const std::string& message) = 0;
};

}  // namespace Nimb
