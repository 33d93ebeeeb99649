/*
 * Picks the music backend: the fmod flag selects which shared library instance to acquire, and the
 * interface made receives that reference. A null instance in either branch falls through to the
 * silent base interface.
 */
#include "engine/audio/MusicInterfaceFactory.h"

#include "engine/audio/BassMusicInterface.h"
#include "engine/audio/FModMusicInterface.h"

namespace Nimb {

std::unique_ptr<MusicInterface> CreateMusicInterface(AudioWindow window, bool soundOff, bool fmod, AudioHost& host) {
  if (soundOff) return std::make_unique<MusicInterface>();
  if (fmod) {
    if (auto library = FMOD_INSTANCE::Acquire(host)) return std::make_unique<FModMusicInterface>(library, window, host);
  } else {
    if (auto library = BASS_INSTANCE::Acquire(host)) return std::make_unique<BassMusicInterface>(library, window);
  }
  return std::make_unique<MusicInterface>();
}

}  // namespace Nimb
