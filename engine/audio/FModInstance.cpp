/*
 * Fetches the sample music library and hands out a shared instance with its function pointers
 * filled in. Acquire goes through Shared, giving it Load as the way to make an instance; Load
 * opens the library, looks its functions up by name and connects the audio output, in that order,
 * and gives null if either of the first two steps fails.
 */
#include "engine/audio/FModInstance.h"

#include "engine/audio/AudioLibraries.h"

namespace Nimb {

std::shared_ptr<FMOD_INSTANCE> FMOD_INSTANCE::Acquire(AudioHost& host) {
  return Shared<FMOD_INSTANCE>([&host] { return Load(host); });
}

std::shared_ptr<FMOD_INSTANCE> FMOD_INSTANCE::Load(AudioHost& host) {
  auto instance = std::make_shared<FMOD_INSTANCE>();
  // The instance is held only by a local pointer until the end, so a step that fails returns null
  // and destroys the half-filled object with it.
  if (!instance->Open(host, kSampleMusicLibraryFile, ". ")) return nullptr;
  FMOD_INSTANCE& f = *instance;
  FunctionLookup look(instance->library_, host, kSampleMusicLibraryFile, true);
  // Exported under their plain names: the decorations of another platform's calling
  // convention do not exist here.
  look.Required("FSOUND_SetBufferSize", f.FSOUND_SetBufferSize)
      .Required("FSOUND_SetHWND", f.FSOUND_SetHWND)
      .Required("FSOUND_Init", f.FSOUND_Init)
      .Required("FSOUND_Close", f.FSOUND_Close)
      .Required("FSOUND_Sample_Load", f.FSOUND_Sample_Load)
      .Required("FSOUND_Sample_Alloc", f.FSOUND_Sample_Alloc)
      .Required("FSOUND_Sample_Free", f.FSOUND_Sample_Free)
      .Required("FSOUND_Sample_Lock", f.FSOUND_Sample_Lock)
      .Required("FSOUND_Sample_Unlock", f.FSOUND_Sample_Unlock)
      .Required("FSOUND_Sample_SetLoopPoints", f.FSOUND_Sample_SetLoopPoints)
      .Required("FSOUND_Sample_GetLength", f.FSOUND_Sample_GetLength)
      .Required("FSOUND_Sample_GetDefaults", f.FSOUND_Sample_GetDefaults)
      .Required("FSOUND_Sample_GetMode", f.FSOUND_Sample_GetMode)
      .Required("FSOUND_PlaySound", f.FSOUND_PlaySound)
      .Required("FSOUND_StopSound", f.FSOUND_StopSound)
      .Required("FSOUND_SetVolume", f.FSOUND_SetVolume)
      .Required("FSOUND_SetPaused", f.FSOUND_SetPaused)
      .Required("FSOUND_SetLoopMode", f.FSOUND_SetLoopMode)
      .Required("FSOUND_IsPlaying", f.FSOUND_IsPlaying)
      .Required("FSOUND_Stream_OpenFile", f.FSOUND_Stream_OpenFile)
      .Required("FSOUND_Stream_Close", f.FSOUND_Stream_Close)
      .Required("FSOUND_Stream_Play", f.FSOUND_Stream_Play)
      .Required("FMUSIC_LoadSong", f.FMUSIC_LoadSong)
      .Required("FMUSIC_PlaySong", f.FMUSIC_PlaySong)
      .Required("FMUSIC_StopSong", f.FMUSIC_StopSong)
      .Required("FMUSIC_SetLooping", f.FMUSIC_SetLooping)
      .Required("FMUSIC_SetOrder", f.FMUSIC_SetOrder)
      .Required("FMUSIC_SetPaused", f.FMUSIC_SetPaused)
      .Required("FMUSIC_SetMasterVolume", f.FMUSIC_SetMasterVolume)
      .Required("FMUSIC_IsPlaying", f.FMUSIC_IsPlaying);
  // One check covers the whole chain: a single missing function rejects the library, so holders of
  // an acquired instance can call its pointers without testing them. The output is attached only
  // after that.
  if (!look.ok()) return nullptr;
  instance->AttachOutput();
  return instance;
}

}  // namespace Nimb
