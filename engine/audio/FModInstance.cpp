#include "engine/audio/FModInstance.h"

#include <mutex>

#include "engine/audio/AudioLibraries.h"
#include "platform/AudioOutput.h"

namespace Nimb {

namespace {

std::mutex gInstanceMutex;
std::weak_ptr<FMOD_INSTANCE> gInstance;

template <typename F>
bool Look(platform::SharedLibrary& library, AudioHost& host, const char* name, F& slot) {
  slot = library.Function<F>(name);
  if (slot) return true;
  host.LogProblem(std::string("\"") + name + "\" function not found in " + kSampleMusicLibraryFile);
  return false;
}

}  // namespace

FMOD_INSTANCE::~FMOD_INSTANCE() {
  // The library's mix function must be out of the output before the library is unloaded.
  if (detach_) detach_();
}

std::shared_ptr<FMOD_INSTANCE> FMOD_INSTANCE::Acquire(AudioHost& host) {
  std::lock_guard<std::mutex> lock(gInstanceMutex);
  if (std::shared_ptr<FMOD_INSTANCE> existing = gInstance.lock()) return existing;

  auto instance = std::make_shared<FMOD_INSTANCE>();
  platform::SharedLibrary& lib = instance->library_;
  if (!lib.Open(AudioLibraryFolder() + "/" + kSampleMusicLibraryFile)) {
    host.LogProblem(std::string("Can't find ") + kSampleMusicLibraryFile + ". (" + lib.Error() + ")");
    return nullptr;
  }
  FMOD_INSTANCE& f = *instance;
  // Exported under their plain names: the decorations of another platform's calling
  // convention do not exist here.
  bool ok = Look(lib, host, "FSOUND_SetBufferSize", f.FSOUND_SetBufferSize) &&
            Look(lib, host, "FSOUND_SetHWND", f.FSOUND_SetHWND) && Look(lib, host, "FSOUND_Init", f.FSOUND_Init) &&
            Look(lib, host, "FSOUND_Close", f.FSOUND_Close) &&
            Look(lib, host, "FSOUND_Sample_Load", f.FSOUND_Sample_Load) &&
            Look(lib, host, "FSOUND_Sample_Alloc", f.FSOUND_Sample_Alloc) &&
            Look(lib, host, "FSOUND_Sample_Free", f.FSOUND_Sample_Free) &&
            Look(lib, host, "FSOUND_Sample_Lock", f.FSOUND_Sample_Lock) &&
            Look(lib, host, "FSOUND_Sample_Unlock", f.FSOUND_Sample_Unlock) &&
            Look(lib, host, "FSOUND_Sample_SetLoopPoints", f.FSOUND_Sample_SetLoopPoints) &&
            Look(lib, host, "FSOUND_Sample_GetLength", f.FSOUND_Sample_GetLength) &&
            Look(lib, host, "FSOUND_Sample_GetDefaults", f.FSOUND_Sample_GetDefaults) &&
            Look(lib, host, "FSOUND_Sample_GetMode", f.FSOUND_Sample_GetMode) &&
            Look(lib, host, "FSOUND_PlaySound", f.FSOUND_PlaySound) &&
            Look(lib, host, "FSOUND_StopSound", f.FSOUND_StopSound) &&
            Look(lib, host, "FSOUND_SetVolume", f.FSOUND_SetVolume) &&
            Look(lib, host, "FSOUND_SetPaused", f.FSOUND_SetPaused) &&
            Look(lib, host, "FSOUND_SetLoopMode", f.FSOUND_SetLoopMode) &&
            Look(lib, host, "FSOUND_IsPlaying", f.FSOUND_IsPlaying) &&
            Look(lib, host, "FSOUND_Stream_OpenFile", f.FSOUND_Stream_OpenFile) &&
            Look(lib, host, "FSOUND_Stream_Close", f.FSOUND_Stream_Close) &&
            Look(lib, host, "FSOUND_Stream_Play", f.FSOUND_Stream_Play) &&
            Look(lib, host, "FMUSIC_LoadSong", f.FMUSIC_LoadSong) &&
            Look(lib, host, "FMUSIC_PlaySong", f.FMUSIC_PlaySong) &&
            Look(lib, host, "FMUSIC_StopSong", f.FMUSIC_StopSong) &&
            Look(lib, host, "FMUSIC_SetLooping", f.FMUSIC_SetLooping) &&
            Look(lib, host, "FMUSIC_SetOrder", f.FMUSIC_SetOrder) &&
            Look(lib, host, "FMUSIC_SetPaused", f.FMUSIC_SetPaused) &&
            Look(lib, host, "FMUSIC_SetMasterVolume", f.FMUSIC_SetMasterVolume) &&
            Look(lib, host, "FMUSIC_IsPlaying", f.FMUSIC_IsPlaying);
  if (!ok) return nullptr;

  // Without an output (or the connection functions) the library still works, silently.
  auto attach = lib.Function<GvAudioAttachFunction>(GV_AUDIO_ATTACH_NAME);
  auto detach = lib.Function<GvAudioDetachFunction>(GV_AUDIO_DETACH_NAME);
  instance->output_ = platform::AudioOutput::Acquire();
  if (instance->output_ && attach && detach && attach(instance->output_->Host())) instance->detach_ = detach;
  gInstance = instance;
  return instance;
}

}  // namespace Nimb
