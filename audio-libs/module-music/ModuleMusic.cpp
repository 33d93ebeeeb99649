// The module-and-stream music library: the exports of ModuleMusicApi.h.
#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "audio-libs/ModuleMusicApi.h"
#include "audio-libs/backend/ClipPlayer.h"
#include "audio-libs/backend/HostLink.h"
#include "audio-libs/backend/MixBuffer.h"
#include "audio-libs/backend/ModulePlayer.h"
#include "audio-libs/backend/OggStreamPlayer.h"

// C linkage keeps the names unmangled and default visibility keeps them exported, so that a lookup
// by name finds them.
#define GV_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

using gvaudio::ClipPlayer;
using gvaudio::ModulePlayer;
using gvaudio::OggStreamPlayer;

// One handle's player and settings. The player member owns the object; one of module, clip and ogg
// points at that same object by its real type, which tells modules from streams and reaches calls
// that Player lacks. Moving a Channel keeps these pointers good, since the object itself stays
// put.
struct Channel {
  std::unique_ptr<gvaudio::Player> player;
  ModulePlayer* module = nullptr;
  ClipPlayer* clip = nullptr;
  OggStreamPlayer* ogg = nullptr;
  int frameBytes = 4;  // bytes per frame of a stream's own samples
  int state = GV_ACTIVE_STOPPED;
  int volume = 100;
  // -100 leaves only the left side, 100 only the right.
  int pan = 0;
};

struct Library {
  // Guards the fields below except link. The exports hold it while they use them, and so does Mix
  // on the host's side.
  std::mutex mutex;
  std::map<GvMusicHandle, Channel> channels;
  GvMusicHandle nextHandle = 1;
  bool initialised = false;
  bool started = false;
  // Only handed back by BASS_GetConfig; the mix does not read it.
  uint32_t buffer = 500;
  int streamVolume = 100;
  int moduleVolume = 100;
  std::vector<float> scratch;
  gvaudio::HostLink link;
};

// Lets the unload function find the instance without creating one.
Library* gLibrary = nullptr;

// Not destroyed while attached: the sound device's thread may still mix while the program
// ends, and the end must not free the channels under it.
Library& Lib() {
  // Runs once, on the first call; the language makes this safe against two threads arriving
  // together.
  static Library* library = gLibrary = new Library();
  return *library;
}

// Once the mixer is detached nothing mixes any more, so the state goes with the library when
// it is unloaded: loading it again must not leave the last copy's samples behind.
__attribute__((destructor)) void FreeDetachedLibrary() {
  if (gLibrary && !gLibrary->link.Attached()) delete gLibrary;
  gLibrary = nullptr;
}

// Kept per thread, so a call on one thread does not overwrite the code another is about to read.
thread_local uint32_t gError = GV_OK;

// Answers 0 so that an export can record the error and fail in one statement; exports that return
// a handle cast the same 0.
int Fail(uint32_t code) {
  gError = code;
  return 0;
}

int Succeed() {
  gError = GV_OK;
  return 1;
}

// Sets the error itself, so callers can simply return on null. The caller must hold the mutex, and
// the pointer is good only that long, because another thread may free the channel afterwards.
Channel* Find(Library& lib, GvMusicHandle handle) {
  auto it = lib.channels.find(handle);
  if (it == lib.channels.end()) {
    gError = GV_ERROR_HANDLE;
    return nullptr;
  }
  return &it->second;
}

// Called by the host with the Library that was given to Attach. The mutex is held for the whole
// block, so an export called meanwhile waits until the block is mixed.
void Mix(void* user, int32_t* accumulator, int frames) {
  auto& lib = *static_cast<Library*>(user);
  std::lock_guard<std::mutex> lock(lib.mutex);
  // BASS_Stop takes effect here: channels keep their states and positions, and go on from there
  // after BASS_Start.
  if (!lib.started) return;
  for (auto& entry : lib.channels) {
    Channel& c = entry.second;
    if (c.state != GV_ACTIVE_PLAYING) continue;
    float global = (c.module ? lib.moduleVolume : lib.streamVolume) / 100.0f;
    float gain = global * c.volume / 100.0f;
    // Panning only lowers the opposite side. With a global volume of 80, a channel volume of 50
    // and a pan of 50, gain is 0.4, left 0.2 and right 0.4.
    float left = gain * (c.pan > 0 ? (100 - c.pan) / 100.0f : 1.0f);
    float right = gain * (c.pan < 0 ? (100 + c.pan) / 100.0f : 1.0f);
    // A channel that ends stays in the map, so its handle remains valid and can be played again.
    if (!gvaudio::MixPlayer(*c.player, accumulator, frames, left, right, lib.scratch))
      c.state = GV_ACTIVE_STOPPED;
  }
}

// The caller holds the mutex. Handles count up from 1 and skip 0 on wrapping, because 0 means
// failure.
GvMusicHandle AddChannel(Library& lib, Channel channel) {
  GvMusicHandle handle = lib.nextHandle++;
  if (lib.nextHandle == 0) lib.nextHandle = 1;
  lib.channels.emplace(handle, std::move(channel));
  gError = GV_OK;
  return handle;
}

}  // namespace

GV_EXPORT int GvAudioAttach(const GvAudioHost* host) {
  Library& lib = Lib();
  // The library is passed as the user pointer, so it must outlive the link; FreeDetachedLibrary
  // therefore leaves it alone while attached.
  return lib.link.Attach(host, &Mix, &lib) ? 1 : 0;
}

// The mutex is not taken here: detaching returns only once Mix is not running, and Mix needs that
// mutex, so holding it could deadlock.
GV_EXPORT void GvAudioDetach(void) { Lib().link.Detach(); }

// The arguments are ignored because the host sets the output. Mixing is started as well, so
// BASS_Start is needed only after BASS_Stop.
GV_EXPORT int BASS_Init(int /*device*/, uint32_t /*freq*/, uint32_t /*flags*/, void* /*window*/,
                        const void* /*classId*/) {
  Library& lib = Lib();
  std::lock_guard<std::mutex> lock(lib.mutex);
  if (lib.initialised) return Fail(GV_ERROR_ALREADY);
  lib.initialised = true;
  lib.started = true;
  return Succeed();
}

GV_EXPORT int BASS_Free(void) {
  Library& lib = Lib();
  std::lock_guard<std::mutex> lock(lib.mutex);
  if (!lib.initialised) return Fail(GV_ERROR_NOT_STARTED);
  // Every handle becomes invalid, while the volumes and the handle counter carry over to the next
  // BASS_Init.
  lib.channels.clear();
  lib.initialised = false;
  lib.started = false;
  return Succeed();
}

GV_EXPORT int BASS_Start(void) {
  Library& lib = Lib();
  std::lock_guard<std::mutex> lock(lib.mutex);
  if (!lib.initialised) return Fail(GV_ERROR_NOT_STARTED);
  lib.started = true;
  return Succeed();
}

GV_EXPORT int BASS_Stop(void) {
  Library& lib = Lib();
  std::lock_guard<std::mutex> lock(lib.mutex);
  if (!lib.initialised) return Fail(GV_ERROR_NOT_STARTED);
  lib.started = false;
  return Succeed();
}

GV_EXPORT int BASS_SetConfig(uint32_t option, uint32_t value) {
  Library& lib = Lib();
  std::lock_guard<std::mutex> lock(lib.mutex);
  // Limited while still unsigned, so 0xFFFFFFFF becomes 100 and not -1. The buffer option stores
  // the raw value.
  int v = static_cast<int>(std::min<uint32_t>(value, 100));
  switch (option) {
    case GV_CONFIG_BUFFER: lib.buffer = value; return Succeed();
    case GV_CONFIG_STREAM_VOLUME: lib.streamVolume = v; return Succeed();
    case GV_CONFIG_MODULE_VOLUME: lib.moduleVolume = v; return Succeed();
    default: return Fail(GV_ERROR_PARAMETER);
  }
}

GV_EXPORT uint32_t BASS_GetConfig(uint32_t option) {
  Library& lib = Lib();
  std::lock_guard<std::mutex> lock(lib.mutex);
  gError = GV_OK;
  switch (option) {
    case GV_CONFIG_BUFFER: return lib.buffer;
    case GV_CONFIG_STREAM_VOLUME: return static_cast<uint32_t>(lib.streamVolume);
    case GV_CONFIG_MODULE_VOLUME: return static_cast<uint32_t>(lib.moduleVolume);
    // 0 is a valid volume, so failure needs another value.
    default: gError = GV_ERROR_PARAMETER; return 0xFFFFFFFFu;
  }
}

// Reading the code does not clear it.
GV_EXPORT uint32_t BASS_ErrorGetCode(void) { return gError; }

GV_EXPORT uint32_t BASS_GetVersion(void) { return 0x01000000u; }

GV_EXPORT GvMusicHandle BASS_MusicLoad(int memory, const void* file, uint64_t offset, uint32_t length,
                                       uint32_t flags, uint32_t /*freq*/) {
  Library& lib = Lib();
  std::lock_guard<std::mutex> lock(lib.mutex);
  if (!lib.initialised) return static_cast<GvMusicHandle>(Fail(GV_ERROR_NOT_STARTED));
  // Modules load from memory only; the bytes are copied, so the caller may free them.
  if (!memory || !file || length == 0) return static_cast<GvMusicHandle>(Fail(GV_ERROR_PARAMETER));
  auto player = ModulePlayer::Load(static_cast<const uint8_t*>(file) + offset, length);
  if (!player) return static_cast<GvMusicHandle>(Fail(GV_ERROR_FORMAT));
  player->SetLooping((flags & GV_FLAG_LOOP) != 0);
  Channel c;
  // Taken before the move below, which empties the local pointer.
  c.module = player.get();
  c.player = std::move(player);
  return AddChannel(lib, std::move(c));
}

GV_EXPORT int BASS_MusicFree(GvMusicHandle handle) {
  Library& lib = Lib();
  std::lock_guard<std::mutex> lock(lib.mutex);
  Channel* c = Find(lib, handle);
  if (!c) return 0;
  // A stream's handle is refused here, as a module's is in BASS_StreamFree.
  if (!c->module) return Fail(GV_ERROR_HANDLE);
  lib.channels.erase(handle);
  return Succeed();
}

GV_EXPORT GvMusicHandle BASS_StreamCreateFile(int memory, const void* file, uint64_t offset, uint64_t length,
                                              uint32_t flags) {
  Library& lib = Lib();
  std::lock_guard<std::mutex> lock(lib.mutex);
  if (!lib.initialised) return static_cast<GvMusicHandle>(Fail(GV_ERROR_NOT_STARTED));
  // Streams play from the caller's memory, which must stay until BASS_StreamFree.
  if (!memory || !file || length == 0 || length > SIZE_MAX)
    return static_cast<GvMusicHandle>(Fail(GV_ERROR_PARAMETER));
  const uint8_t* bytes = static_cast<const uint8_t*>(file) + offset;
  size_t size = static_cast<size_t>(length);
  Channel c;
  // Ogg data is decoded while it plays, straight from the caller's bytes; anything else is tried
  // as WAV and decoded into a clip at once.
  if (size >= 4 && std::memcmp(bytes, "OggS", 4) == 0) {
    auto ogg = std::make_unique<OggStreamPlayer>(bytes, size);
    if (!ogg->IsOpen()) return static_cast<GvMusicHandle>(Fail(GV_ERROR_FORMAT));
    c.ogg = ogg.get();
    // The decoder gives 16-bit samples, so a frame takes 2 bytes in mono and 4 in stereo.
    c.frameBytes = ogg->Channels() * 2;
    c.player = std::move(ogg);
  } else {
    auto clip = std::make_shared<gvaudio::PcmClip>();
    if (!gvaudio::DecodeWav(bytes, size, *clip)) return static_cast<GvMusicHandle>(Fail(GV_ERROR_FORMAT));
    auto player = std::make_unique<ClipPlayer>(clip);
    c.clip = player.get();
    c.frameBytes = clip->FrameBytes();
    c.player = std::move(player);
  }
  c.player->SetLooping((flags & GV_FLAG_LOOP) != 0);
  return AddChannel(lib, std::move(c));
}

GV_EXPORT int BASS_StreamFree(GvMusicHandle handle) {
  Library& lib = Lib();
  std::lock_guard<std::mutex> lock(lib.mutex);
  Channel* c = Find(lib, handle);
  if (!c) return 0;
  if (c->module) return Fail(GV_ERROR_HANDLE);
  // Erasing under the mutex destroys the player while Mix is shut out, so the caller may release
  // the stream's bytes once this returns.
  lib.channels.erase(handle);
  return Succeed();
}

GV_EXPORT int BASS_ChannelPlay(GvMusicHandle handle, int restart) {
  Library& lib = Lib();
  std::lock_guard<std::mutex> lock(lib.mutex);
  Channel* c = Find(lib, handle);
  if (!c) return 0;
  // A channel that played to its end starts again from the beginning.
  if (restart || c->player->Ended()) c->player->Restart();
  // Stopping and pausing do not move the player, so without a restart it goes on from where it
  // stood.
  c->state = GV_ACTIVE_PLAYING;
  return Succeed();
}

GV_EXPORT int BASS_ChannelStop(GvMusicHandle handle) {
  Library& lib = Lib();
  std::lock_guard<std::mutex> lock(lib.mutex);
  Channel* c = Find(lib, handle);
  if (!c) return 0;
  c->state = GV_ACTIVE_STOPPED;
  return Succeed();
}

GV_EXPORT int BASS_ChannelPause(GvMusicHandle handle) {
  Library& lib = Lib();
  std::lock_guard<std::mutex> lock(lib.mutex);
  Channel* c = Find(lib, handle);
  if (!c) return 0;
  if (c->state != GV_ACTIVE_PLAYING) return Fail(GV_ERROR_NOT_PLAYING);
  c->state = GV_ACTIVE_PAUSED;
  return Succeed();
}

GV_EXPORT uint32_t BASS_ChannelIsActive(GvMusicHandle handle) {
  Library& lib = Lib();
  std::lock_guard<std::mutex> lock(lib.mutex);
  Channel* c = Find(lib, handle);
  // The error code set by Find tells an unknown handle from a channel that is really stopped.
  if (!c) return GV_ACTIVE_STOPPED;
  gError = GV_OK;
  return static_cast<uint32_t>(c->state);
}

GV_EXPORT int BASS_ChannelSetAttributes(GvMusicHandle handle, int /*freq*/, int volume, int pan) {
  Library& lib = Lib();
  std::lock_guard<std::mutex> lock(lib.mutex);
  Channel* c = Find(lib, handle);
  if (!c) return 0;
  // The no-change values lie just outside the valid ranges; others out of range are clamped, so a
  // volume of 150 becomes 100.
  if (volume != -1) c->volume = std::clamp(volume, 0, 100);
  if (pan != -101) c->pan = std::clamp(pan, -100, 100);
  return Succeed();
}

GV_EXPORT int BASS_ChannelSetFlags(GvMusicHandle handle, uint32_t flags) {
  Library& lib = Lib();
  std::lock_guard<std::mutex> lock(lib.mutex);
  Channel* c = Find(lib, handle);
  if (!c) return 0;
  // Leaving the loop bit out turns looping off; other bits are ignored.
  c->player->SetLooping((flags & GV_FLAG_LOOP) != 0);
  return Succeed();
}

GV_EXPORT int BASS_ChannelSetPosition(GvMusicHandle handle, uint64_t position) {
  Library& lib = Lib();
  std::lock_guard<std::mutex> lock(lib.mutex);
  Channel* c = Find(lib, handle);
  if (!c) return 0;
  bool ok = false;
  if (c->module) {
    // 0x80030002 selects order 2, row 3. Without the top bit, 176400 bytes (44100 frames of 4
    // bytes) make one second.
    uint32_t low = static_cast<uint32_t>(position);
    if (low & 0x80000000u)
      ok = c->module->SetOrder(static_cast<int>(low & 0xFFFF), static_cast<int>((low >> 16) & 0x7FFF));
    else
      ok = c->module->SetSeconds(static_cast<double>(position) / (gvaudio::kMixRate * 4.0));
  } else {
    // Rounds down to a whole frame: byte 1003 with 4-byte frames gives frame 250.
    uint64_t frame = position / static_cast<uint64_t>(c->frameBytes);
    if (c->ogg) {
      ok = c->ogg->SetFrame(frame);
    } else if (frame <= c->clip->Clip().Frames()) {
      // ClipPlayer::SetFrame would clamp a position past the end; the check above makes it an
      // error instead.
      c->clip->SetFrame(frame);
      ok = true;
    }
  }
  return ok ? Succeed() : Fail(GV_ERROR_PARAMETER);
}

GV_EXPORT uint64_t BASS_ChannelGetPosition(GvMusicHandle handle) {
  Library& lib = Lib();
  std::lock_guard<std::mutex> lock(lib.mutex);
  Channel* c = Find(lib, handle);
  // All bits set means failure, since 0 is a valid position.
  if (!c) return ~uint64_t(0);
  gError = GV_OK;
  // Cut to whole frames before multiplying, so the answer falls on a frame boundary: 1.5 seconds
  // give 66150 frames, or 264600 bytes.
  if (c->module) return static_cast<uint64_t>(c->module->Seconds() * gvaudio::kMixRate) * 4;
  uint64_t frame = c->ogg ? c->ogg->Frame() : c->clip->Frame();
  return frame * static_cast<uint64_t>(c->frameBytes);
}

GV_EXPORT int BASS_MusicSetAttribute(GvMusicHandle handle, uint32_t attribute, uint32_t value) {
  Library& lib = Lib();
  std::lock_guard<std::mutex> lock(lib.mutex);
  Channel* c = Find(lib, handle);
  if (!c) return 0;
  if (!c->module || attribute != GV_ATTRIBUTE_AMPLIFY) return Fail(GV_ERROR_PARAMETER);
  // 50 gives a factor of 1, 100 a factor of 2 and 0 silence.
  c->module->SetAmplification(std::min<uint32_t>(value, 100) / 50.0f);
  return Succeed();
}

GV_EXPORT uint32_t BASS_MusicGetOrders(GvMusicHandle handle) {
  Library& lib = Lib();
  std::lock_guard<std::mutex> lock(lib.mutex);
  Channel* c = Find(lib, handle);
  if (!c || !c->module) return static_cast<uint32_t>(-1);
  gError = GV_OK;
  return static_cast<uint32_t>(c->module->Orders());
}

GV_EXPORT uint32_t BASS_MusicGetOrderPosition(GvMusicHandle handle) {
  Library& lib = Lib();
  std::lock_guard<std::mutex> lock(lib.mutex);
  Channel* c = Find(lib, handle);
  if (!c || !c->module) return static_cast<uint32_t>(-1);
  gError = GV_OK;
  // The order fills the low 16 bits, where BASS_ChannelSetPosition also expects it.
  return static_cast<uint32_t>(c->module->Order()) & 0xFFFF;
}

// Present so that every name the engine looks up exists; none of them is used.
#define GV_NOT_AVAILABLE(name) \
  GV_EXPORT uint32_t name(void) { return static_cast<uint32_t>(Fail(GV_ERROR_NOT_AVAILABLE)); }
// Each line defines an export that records the error for the calling thread and answers 0, without
// touching the library's state.
GV_NOT_AVAILABLE(BASS_SetVolume)
GV_NOT_AVAILABLE(BASS_GetVolume)
GV_NOT_AVAILABLE(BASS_GetInfo)
GV_NOT_AVAILABLE(BASS_ChannelGetAttributes)
GV_NOT_AVAILABLE(BASS_ChannelSlideAttributes)
GV_NOT_AVAILABLE(BASS_ChannelIsSliding)
GV_NOT_AVAILABLE(BASS_ChannelGetLevel)
GV_NOT_AVAILABLE(BASS_ChannelSetSync)
GV_NOT_AVAILABLE(BASS_ChannelRemoveSync)
GV_NOT_AVAILABLE(BASS_ChannelGetData)
GV_NOT_AVAILABLE(BASS_FXSetParameters)
GV_NOT_AVAILABLE(BASS_FXGetParameters)
GV_NOT_AVAILABLE(BASS_ChannelSetFX)
GV_NOT_AVAILABLE(BASS_ChannelRemoveFX)
GV_NOT_AVAILABLE(BASS_MusicGetAttribute)
GV_NOT_AVAILABLE(BASS_SampleLoad)
GV_NOT_AVAILABLE(BASS_SampleFree)
GV_NOT_AVAILABLE(BASS_SampleSetInfo)
GV_NOT_AVAILABLE(BASS_SampleGetInfo)
GV_NOT_AVAILABLE(BASS_SampleGetChannel)
GV_NOT_AVAILABLE(BASS_SampleStop)
