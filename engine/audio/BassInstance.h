#pragma once
// The module music library, loaded once per process from the program's folder and shared by
// reference.
#include <memory>

#include "audio-libs/ModuleMusicApi.h"
#include "engine/audio/AudioHost.h"
#include "engine/audio/MusicLibrary.h"

namespace Nimb {

struct BASS_INSTANCE : MusicLibrary {
  // The newer interface (recognised by its configuration function) takes longer argument
  // lists for initialising and for loading modules; exactly one of each pair is set.
  bool newer = false;
  GvInitFunction BASS_Init = nullptr;
  GvInitOlderFunction BASS_InitOlder = nullptr;
  GvVoidFunction BASS_Free = nullptr;
  GvVoidFunction BASS_Stop = nullptr;
  GvVoidFunction BASS_Start = nullptr;
  GvSetGlobalVolumesFunction BASS_SetGlobalVolumes = nullptr;  // may be missing
  GvSetConfigFunction BASS_SetConfig = nullptr;                // missing in the older interface
  GvGetConfigFunction BASS_GetConfig = nullptr;
  GvHandleFunction BASS_ChannelStop = nullptr;
  GvChannelPlayFunction BASS_ChannelPlay = nullptr;
  GvHandleFunction BASS_ChannelPause = nullptr;
  GvChannelSetAttributesFunction BASS_ChannelSetAttributes = nullptr;
  GvChannelSetPositionFunction BASS_ChannelSetPosition = nullptr;
  GvChannelIsActiveFunction BASS_ChannelIsActive = nullptr;
  GvChannelSetFlagsFunction BASS_ChannelSetFlags = nullptr;
  GvMusicLoadFunction BASS_MusicLoad = nullptr;
  GvMusicLoadOlderFunction BASS_MusicLoadOlder = nullptr;
  GvHandleFunction BASS_MusicFree = nullptr;
  GvMusicSetAttributeFunction BASS_MusicSetAttribute = nullptr;
  GvStreamCreateFileFunction BASS_StreamCreateFile = nullptr;
  GvHandleFunction BASS_StreamFree = nullptr;

  // A reference to the process's library, loading it (and connecting it to the audio
  // output) on the first reference. Null, with the problem logged, when the library or a
  // required function is missing; the caller then uses the silent music interface.
  static std::shared_ptr<BASS_INSTANCE> Acquire(AudioHost& host);

  // An instance whose functions the caller fills in (tests).
  BASS_INSTANCE() = default;

 private:
  static std::shared_ptr<BASS_INSTANCE> Load(AudioHost& host);
};

}  // namespace Nimb
