/*
 * Opens a music library and joins its mixer to the shared audio output, undoing the join on
 * destruction. The destructor body runs before the members go, so detach_ still finds library and
 * output alive.
 */
#include "engine/audio/MusicLibrary.h"

#include "engine/audio/AudioLibraries.h"
#include "platform/AudioOutput.h"

namespace Nimb {

MusicLibrary::~MusicLibrary() {
  if (detach_) detach_();
}

bool MusicLibrary::Open(AudioHost& host, const char* fileName, const char* separator) {
  if (library_.Open(AudioLibraryFolder() + "/" + fileName)) return true;
  host.LogProblem(std::string("Can't find ") + fileName + separator + "(" + library_.Error() + ")");
  return false;
}

void MusicLibrary::AttachOutput() {
  auto attach = library_.Function<GvAudioAttachFunction>(GV_AUDIO_ATTACH_NAME);
  auto detach = library_.Function<GvAudioDetachFunction>(GV_AUDIO_DETACH_NAME);
  output_ = platform::AudioOutput::Acquire();
  // detach_ is set only after attach succeeds, so the destructor skips a mixer that never joined.
  if (output_ && attach && detach && attach(output_->Host())) detach_ = detach;
}

void FunctionLookup::Missing(const char* name) {
  const std::string shown = quoteNames_ ? std::string("\"") + name + "\"" : std::string(name);
  host_.LogProblem(shown + " function not found in " + fileName_);
  ok_ = false;
}

}  // namespace Nimb
