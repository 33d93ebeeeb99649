#pragma once
// The application's music interface: silent when sound is off or no library can be loaded.
#include <memory>

#include "engine/audio/AudioHost.h"
#include "engine/audio/MusicInterface.h"

namespace Nimb {

// fmod selects the sample music library instead of the module music library. A missing
// library is logged through the host and gives the silent interface, never an exit.
std::unique_ptr<MusicInterface> CreateMusicInterface(AudioWindow window, bool soundOff, bool fmod, AudioHost& host);

}  // namespace Nimb
