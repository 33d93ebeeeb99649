/*
 * Answers ticks from the platform clock until a fixed value is set, and keeps each problem even
 * when quiet.
 */
#include "engine/audio/PlainAudioHost.h"

#include <cstdio>

#include "platform/Time.h"

namespace Nimb {

uint32_t PlainAudioHost::TickCount() const { return useFixedTicks_ ? fixedTicks_ : platform::TickCountMs(); }

void PlainAudioHost::LogProblem(const std::string& message) {
  problems_.push_back(message);
  if (!quiet_) std::fprintf(stderr, "audio: %s\n", message.c_str());
}

}  // namespace Nimb
