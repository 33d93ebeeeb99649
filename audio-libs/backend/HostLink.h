#pragma once
// A library's connection to the program's audio output (see platform/AudioHostAbi.h).
#include "platform/AudioHostAbi.h"

namespace gvaudio {

class HostLink {
 public:
  // Adds the library's mix function to the host's mix; false when the host is not one this
  // back end can feed (another version, rate or channel count). Replaces an earlier link.
  bool Attach(const GvAudioHost* host, GvAudioMixFunction mix, void* user);
  // Removes the mix function; once it returns, the mix function is not running.
  void Detach();
  bool Attached() const { return source_ > 0; }

 private:
  GvAudioHost host_{};
  int source_ = 0;
};

}  // namespace gvaudio
