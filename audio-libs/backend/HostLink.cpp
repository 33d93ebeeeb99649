/*
 * Registers a mix function with the host and keeps a copy of the host's function table, so that
 * Detach can remove the source later by its id.
 */
#include "HostLink.h"

#include "Player.h"

namespace gvaudio {

bool HostLink::Attach(const GvAudioHost* host, GvAudioMixFunction mix, void* user) {
  // The old link goes first, even when the new host is then refused.
  Detach();
  if (!host || host->version != GV_AUDIO_HOST_VERSION || host->channels != 2 ||
      host->sampleRate != static_cast<uint32_t>(kMixRate) || !host->addSource || !host->removeSource)
    return false;
  int id = host->addSource(host->context, mix, user);
  if (id <= 0) return false;
  host_ = *host;
  source_ = id;
  return true;
}

void HostLink::Detach() {
  if (source_ > 0) host_.removeSource(host_.context, source_);
  source_ = 0;
}

}  // namespace gvaudio
