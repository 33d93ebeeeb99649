/*
 * Opens the module music library and resolves its functions into the typed pointers that the music
 * interface calls through. Load first finds out which of two interface generations it has, because
 * two functions keep their names but change their arguments. It then checks the required names in
 * groups and returns null at the first incomplete group, so callers never receive a half-filled
 * table. The audio output is attached only once every check has passed.
 */
#include "engine/audio/BassInstance.h"

#include "engine/audio/AudioLibraries.h"

namespace Nimb {

namespace {

// Required after the configuration functions, in the order they are looked up (the first
// missing one is the one reported).
const char* const kRequiredNames[] = {
    "BASS_GetVolume", "BASS_GetInfo", "BASS_GetVersion", "BASS_ChannelStop", "BASS_ChannelPlay",
    "BASS_ChannelPause", "BASS_ChannelSetAttributes", "BASS_ChannelGetAttributes", "BASS_ChannelSetPosition",
    "BASS_ChannelGetPosition", "BASS_ChannelIsActive", "BASS_ChannelSetFlags", "BASS_ChannelSlideAttributes",
    "BASS_ChannelIsSliding", "BASS_ChannelGetLevel", "BASS_ChannelSetSync", "BASS_ChannelRemoveSync",
    "BASS_ChannelGetData", "BASS_FXSetParameters", "BASS_FXGetParameters", "BASS_ChannelSetFX",
    "BASS_ChannelRemoveFX", "BASS_MusicLoad", "BASS_MusicFree", "BASS_MusicGetAttribute",
    "BASS_MusicSetAttribute", "BASS_StreamCreateFile", "BASS_StreamFree", "BASS_MusicGetOrders",
    "BASS_MusicGetOrderPosition", "BASS_SampleLoad", "BASS_SampleFree", "BASS_SampleSetInfo",
    "BASS_SampleGetInfo", "BASS_SampleGetChannel", "BASS_SampleStop", "BASS_ErrorGetCode"};

}  // namespace

std::shared_ptr<BASS_INSTANCE> BASS_INSTANCE::Acquire(AudioHost& host) {
  return Shared<BASS_INSTANCE>([&host] { return Load(host); });
}

std::shared_ptr<BASS_INSTANCE> BASS_INSTANCE::Load(AudioHost& host) {
  auto instance = std::make_shared<BASS_INSTANCE>();
  BASS_INSTANCE& b = *instance;
  platform::SharedLibrary& lib = instance->library_;
  if (!instance->Open(host, kModuleMusicLibraryFile, " ")) return nullptr;
  FunctionLookup look(lib, host, kModuleMusicLibraryFile, false);
  // This probe has to come before BASS_Init and BASS_MusicLoad are bound: a pointer of the wrong
  // generation would be called with the wrong argument list.
  b.newer = lib.Symbol("BASS_SetConfig") != nullptr;
  if (b.newer) {
    look.Required("BASS_Init", b.BASS_Init);
  } else {
    // The exported name is the same, but the pointer goes into its own member, so callers must
    // test newer before choosing which one to call.
    look.Required("BASS_Init", b.BASS_InitOlder);
  }
  look.Required("BASS_Free", b.BASS_Free);
  look.Required("BASS_Stop", b.BASS_Stop);
  look.Required("BASS_Start", b.BASS_Start);
  if (!look.ok()) return nullptr;
  b.BASS_SetGlobalVolumes = lib.Function<GvSetGlobalVolumesFunction>("BASS_SetGlobalVolumes");
  // Either volume function is enough to go on, but only BASS_SetGlobalVolumes gets a pointer; when
  // just BASS_SetVolume exists the member stays null and has to be tested before use.
  if (!b.BASS_SetGlobalVolumes && !lib.Symbol("BASS_SetVolume")) {
    host.LogProblem(std::string("Neither BASS_SetGlobalVolumes or BASS_SetVolume found in ") +
                    kModuleMusicLibraryFile);
    return nullptr;
  }
  // BASS_SetConfig is null exactly when newer is false. BASS_GetConfig is not checked at all, so
  // test it before calling.
  b.BASS_SetConfig = lib.Function<GvSetConfigFunction>("BASS_SetConfig");
  b.BASS_GetConfig = lib.Function<GvGetConfigFunction>("BASS_GetConfig");
  // This pass only checks presence. Several of the names are never bound to a member, yet a
  // library lacking one of them is still refused.
  for (const char* name : kRequiredNames) look.Required(name);
  if (!look.ok()) return nullptr;
  // The names bound from here on were all checked by the loop above, so these lookups need no null
  // tests of their own.
  b.BASS_ChannelStop = lib.Function<GvHandleFunction>("BASS_ChannelStop");
  b.BASS_ChannelPlay = lib.Function<GvChannelPlayFunction>("BASS_ChannelPlay");
  b.BASS_ChannelPause = lib.Function<GvHandleFunction>("BASS_ChannelPause");
  b.BASS_ChannelSetAttributes = lib.Function<GvChannelSetAttributesFunction>("BASS_ChannelSetAttributes");
  b.BASS_ChannelSetPosition = lib.Function<GvChannelSetPositionFunction>("BASS_ChannelSetPosition");
  b.BASS_ChannelIsActive = lib.Function<GvChannelIsActiveFunction>("BASS_ChannelIsActive");
  b.BASS_ChannelSetFlags = lib.Function<GvChannelSetFlagsFunction>("BASS_ChannelSetFlags");
  if (b.newer) {
    b.BASS_MusicLoad = lib.Function<GvMusicLoadFunction>("BASS_MusicLoad");
  } else {
    b.BASS_MusicLoadOlder = lib.Function<GvMusicLoadOlderFunction>("BASS_MusicLoad");
  }
  b.BASS_MusicFree = lib.Function<GvHandleFunction>("BASS_MusicFree");
  b.BASS_MusicSetAttribute = lib.Function<GvMusicSetAttributeFunction>("BASS_MusicSetAttribute");
  b.BASS_StreamCreateFile = lib.Function<GvStreamCreateFileFunction>("BASS_StreamCreateFile");
  b.BASS_StreamFree = lib.Function<GvHandleFunction>("BASS_StreamFree");

  instance->AttachOutput();
  return instance;
}

}  // namespace Nimb
