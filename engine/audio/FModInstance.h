#pragma once
// The sample music library, loaded once per process from the program's folder and shared by
// reference: the sound manager and the sample music interface both hold it.
#include <memory>

#include "audio-libs/SampleMusicApi.h"
#include "engine/audio/AudioHost.h"
#include "engine/audio/MusicLibrary.h"

namespace Nimb {

struct FMOD_INSTANCE : MusicLibrary {
  // The library's functions, in the order they are looked up; every one is required.
  GvSetIntFunction FSOUND_SetBufferSize = nullptr;
  GvSetWindowFunction FSOUND_SetHWND = nullptr;
  GvSoundInitFunction FSOUND_Init = nullptr;
  GvSoundCloseFunction FSOUND_Close = nullptr;
  GvSampleLoadFunction FSOUND_Sample_Load = nullptr;
  GvSampleAllocFunction FSOUND_Sample_Alloc = nullptr;
  GvSampleFreeFunction FSOUND_Sample_Free = nullptr;
  GvSampleLockFunction FSOUND_Sample_Lock = nullptr;
  GvSampleUnlockFunction FSOUND_Sample_Unlock = nullptr;
  GvSampleSetLoopPointsFunction FSOUND_Sample_SetLoopPoints = nullptr;
  GvSampleGetLengthFunction FSOUND_Sample_GetLength = nullptr;
  GvSampleGetDefaultsFunction FSOUND_Sample_GetDefaults = nullptr;
  GvSampleGetModeFunction FSOUND_Sample_GetMode = nullptr;
  GvPlaySoundFunction FSOUND_PlaySound = nullptr;
  GvChannelFunction FSOUND_StopSound = nullptr;
  GvChannelIntFunction FSOUND_SetVolume = nullptr;
  GvChannelIntFunction FSOUND_SetPaused = nullptr;
  GvChannelUnsignedFunction FSOUND_SetLoopMode = nullptr;
  GvChannelFunction FSOUND_IsPlaying = nullptr;
  GvStreamOpenFileFunction FSOUND_Stream_OpenFile = nullptr;
  GvStreamCloseFunction FSOUND_Stream_Close = nullptr;
  GvStreamPlayFunction FSOUND_Stream_Play = nullptr;
  GvModuleLoadFunction FMUSIC_LoadSong = nullptr;
  GvModuleFunction FMUSIC_PlaySong = nullptr;
  GvModuleFunction FMUSIC_StopSong = nullptr;
  GvModuleIntFunction FMUSIC_SetLooping = nullptr;
  GvModuleIntFunction FMUSIC_SetOrder = nullptr;
  GvModuleIntFunction FMUSIC_SetPaused = nullptr;
  GvModuleIntFunction FMUSIC_SetMasterVolume = nullptr;
  GvModuleFunction FMUSIC_IsPlaying = nullptr;

  // A reference to the process's library, loading it (and connecting it to the audio
  // output) on the first reference. Null, with the problem logged, when the library or one
  // of its functions is missing; the callers then go on without it.
  static std::shared_ptr<FMOD_INSTANCE> Acquire(AudioHost& host);

  // An instance whose functions the caller fills in (tests).
  FMOD_INSTANCE() = default;

 private:
  static std::shared_ptr<FMOD_INSTANCE> Load(AudioHost& host);
};

}  // namespace Nimb
