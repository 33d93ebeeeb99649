// The sample-and-module music library: the exports of SampleMusicApi.h.
#include <algorithm>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "audio-libs/SampleMusicApi.h"
#include "audio-libs/backend/ClipPlayer.h"
#include "audio-libs/backend/HostLink.h"
#include "audio-libs/backend/MixBuffer.h"
#include "audio-libs/backend/ModulePlayer.h"
#include "platform/AudioHostAbi.h"
#include "platform/CoreFiles.h"

// Exposes a C interface that plays sampled sounds on numbered channels and songs from modules,
// mixing both into an accumulator the host supplies. All state sits in one Library. The exported
// calls look up a handle or channel in it and change flags, volumes or players, and Mix, handed to
// the host link by GvAudioAttach, later reads those same entries to produce sound. One mutex
// covers both sides. Apart from freeing a sample, calls on samples, channels and songs fail until
// FSOUND_Init has run, and Mix adds nothing before then.
#define GV_EXPORT extern "C" __attribute__((visibility("default")))

// The handle a caller holds for a sample. The clip is shared so that a channel can go on playing
// it after the handle is freed. A sample loaded from a file keeps the volume, pan and priority
// defaults given here, while both ways of creating one overwrite mode and freq. Pan, priority and
// freq are only reported back; starting a sound does not read them.
struct GvSample {
  std::shared_ptr<gvaudio::PcmClip> clip;
  unsigned mode = GV_SAMPLE_LOOP_OFF;
  int freq = 44100;
  int volume = 255;
  int pan = 128;
  int priority = 0;
  uint64_t loopStart = 0;
  uint64_t loopLength = 0;
};

// A loaded song. Paused is separate from playing, so a paused song still counts as playing and
// resumes where its player stood.
struct GvModule {
  std::unique_ptr<gvaudio::ModulePlayer> player;
  bool playing = false;
  bool paused = false;
  int volume = 100;
};

namespace {

// Samples above this many bytes are refused rather than allocated.
constexpr uint64_t kMaxSampleBytes = 1ull << 31;

// One numbered voice. The entry outlives its sound: when the sound ends or is stopped only playing
// turns false, so the number can be reused and still accepts volume, pause and loop calls.
struct SoundChannel {
  std::unique_ptr<gvaudio::ClipPlayer> player;
  int volume = 100;
  bool paused = false;
  bool playing = false;
};

// The maps own the samples and modules, keyed by the very address given out as the handle, so a
// handle can be checked without being dereferenced. The mutex guards everything here but the link,
// which is used without it. Scratch is one working buffer lent to each player in turn during a
// mix.
struct Library {
  std::mutex mutex;
  bool initialised = false;
  std::map<GvSample*, std::unique_ptr<GvSample>> samples;
  std::map<GvModule*, std::unique_ptr<GvModule>> modules;
  std::map<int, SoundChannel> channels;
  std::vector<float> scratch;
  gvaudio::HostLink link;
};

// Lets the unload hook see whether a library was ever made, without making one by calling Lib().
Library* gLibrary = nullptr;

// Not destroyed while attached: the sound device's thread may still mix while the program
// ends, and the end must not free the channels under it.
Library& Lib() {
  static Library* library = gLibrary = new Library();
  return *library;
}

// Once the mixer is detached nothing mixes any more, so the state goes with the library when
// it is unloaded: loading it again must not leave the last copy's samples behind.
__attribute__((destructor)) void FreeDetachedLibrary() {
  if (gLibrary && !gLibrary->link.Attached()) delete gLibrary;
  gLibrary = nullptr;
}

// Turns a 0 to 100 volume into a factor: 50 gives 0.5, while 255 gives 1.0 and -5 gives 0. Setters
// may therefore store out-of-range values unchanged.
float Gain(int volume) { return std::clamp(volume, 0, 100) / 100.0f; }

// Called through the host link, with the Library passed back as user. It holds the mutex for the
// whole pass, so an exported call that needs the mutex waits until the pass ends.
void Mix(void* user, int32_t* accumulator, int frames) {
  auto& lib = *static_cast<Library*>(user);
  std::lock_guard<std::mutex> lock(lib.mutex);
  if (!lib.initialised) return;
  for (auto& entry : lib.channels) {
    SoundChannel& c = entry.second;
    if (!c.playing || c.paused) continue;
    float g = Gain(c.volume);
    // A false result marks the end of the sound, and clearing playing is what lets the IsPlaying
    // call and the channel search notice it. The same gain is given twice, so pan has no effect.
    if (!gvaudio::MixPlayer(*c.player, accumulator, frames, g, g, lib.scratch)) c.playing = false;
  }
  for (auto& entry : lib.modules) {
    GvModule& m = *entry.second;
    if (!m.playing || m.paused) continue;
    float g = Gain(m.volume);
    if (!gvaudio::MixPlayer(*m.player, accumulator, frames, g, g, lib.scratch)) m.playing = false;
  }
}

// Compares the pointer with the known keys and never follows it, so a null or already freed handle
// is turned away before any field is read. Callers must hold the mutex.
GvSample* FindSample(Library& lib, GvSample* sample) {
  return lib.samples.count(sample) ? sample : nullptr;
}

GvModule* FindModule(Library& lib, GvModule* module) {
  return lib.modules.count(module) ? module : nullptr;
}

// The pointer refers into the map, so it is good only while the caller keeps the mutex; closing
// the library erases the entries.
SoundChannel* FindChannel(Library& lib, int channel) {
  auto it = lib.channels.find(channel);
  return it == lib.channels.end() ? nullptr : &it->second;
}

// Builds the format flags from the clip itself, so the reported mode matches the stored data
// rather than what the caller asked for.
unsigned ModeOf(const gvaudio::PcmClip& clip) {
  return (clip.bits == 8 ? GV_SAMPLE_8BITS : GV_SAMPLE_16BITS) |
         (clip.channels == 1 ? GV_SAMPLE_MONO : GV_SAMPLE_STEREO);
}

// The host names files by their path on the disk. Only a regular file of at most
// GV_MAX_SOUND_FILE_BYTES is read: a FIFO or a device under the name would block the caller.
bool ReadFile(const char* name, std::vector<uint8_t>& bytes) {
  const int fd = platform::OpenRegularForReading(name);
  if (fd < 0) return false;
  const int64_t size = platform::FileSize(fd);
  // The size is checked before the buffer grows, so an oversized file costs no memory. An empty
  // file passes here and is left to the decoder.
  bool ok = size >= 0 && size <= GV_MAX_SOUND_FILE_BYTES;
  if (ok) {
    bytes.resize(static_cast<size_t>(size));
    // A short read counts as failure, so callers never decode a partly filled buffer.
    ok = platform::FileRead(fd, bytes.data(), bytes.size()) == size;
  }
  platform::FileClose(fd);
  return ok;
}

GvSample* AddSample(Library& lib, std::unique_ptr<GvSample> sample) {
  // The address must be taken before the move, which leaves the unique_ptr empty.
  GvSample* key = sample.get();
  lib.samples.emplace(key, std::move(sample));
  return key;
}

}  // namespace

// May come before FSOUND_Init: Mix returns at once until the library is initialised.
GV_EXPORT int GvAudioAttach(const GvAudioHost* host) {
  Library& lib = Lib();
  return lib.link.Attach(host, &Mix, &lib) ? 1 : 0;
}

GV_EXPORT void GvAudioDetach(void) { Lib().link.Detach(); }

GV_EXPORT int FSOUND_SetBufferSize(int /*milliseconds*/) { return 1; }
GV_EXPORT int FSOUND_SetHWND(void* /*window*/) { return 1; }

// The arguments are ignored, and a repeated call changes nothing.
GV_EXPORT int FSOUND_Init(int /*mixRate*/, int /*maxChannels*/, unsigned /*flags*/) {
  Library& lib = Lib();
  std::lock_guard<std::mutex> lock(lib.mutex);
  lib.initialised = true;
  return 1;
}

// Channels are dropped, but samples and modules stay loaded, so their handles work again after
// another FSOUND_Init. Songs are only stopped and need a new FMUSIC_PlaySong.
GV_EXPORT void FSOUND_Close(void) {
  Library& lib = Lib();
  std::lock_guard<std::mutex> lock(lib.mutex);
  lib.initialised = false;
  lib.channels.clear();
  for (auto& m : lib.modules) m.second->playing = false;
}

GV_EXPORT GvSample* FSOUND_Sample_Load(int /*index*/, const char* name, unsigned /*mode*/, int /*memoryLength*/) {
  Library& lib = Lib();
  {
    // The lock is held just for this check and released before the file is read and decoded, so
    // slow disk work does not hold up Mix.
    std::lock_guard<std::mutex> lock(lib.mutex);
    if (!lib.initialised || !name) return nullptr;
  }
  std::vector<uint8_t> bytes;
  if (!ReadFile(name, bytes)) return nullptr;
  auto sample = std::make_unique<GvSample>();
  sample->clip = std::make_shared<gvaudio::PcmClip>();
  if (!gvaudio::DecodeSoundFile(bytes.data(), bytes.size(), *sample->clip)) return nullptr;
  sample->mode = ModeOf(*sample->clip) | GV_SAMPLE_LOOP_OFF;
  sample->freq = static_cast<int>(sample->clip->rate);
  std::lock_guard<std::mutex> lock(lib.mutex);
  return AddSample(lib, std::move(sample));
}

GV_EXPORT GvSample* FSOUND_Sample_Alloc(int /*index*/, int length, unsigned mode, int defaultFreq,
                                        int defaultVolume, int defaultPan, int defaultPriority) {
  Library& lib = Lib();
  std::lock_guard<std::mutex> lock(lib.mutex);
  if (!lib.initialised || length < 0 || defaultFreq <= 0) return nullptr;
  auto sample = std::make_unique<GvSample>();
  sample->clip = std::make_shared<gvaudio::PcmClip>();
  // Without the 8-bit flag the sample is 16-bit, and without the mono flag it is stereo.
  sample->clip->bits = (mode & GV_SAMPLE_8BITS) ? 8 : 16;
  sample->clip->channels = (mode & GV_SAMPLE_MONO) ? 1 : 2;
  sample->clip->rate = static_cast<uint32_t>(defaultFreq);
  // Length counts frames, and the product is taken in 64 bits so it cannot wrap before the limit
  // check. At 4 bytes a frame, 536870912 frames make exactly 2^31 bytes and pass; one more is
  // refused.
  uint64_t bytes = static_cast<uint64_t>(length) * static_cast<uint64_t>(sample->clip->FrameBytes());
  if (bytes > kMaxSampleBytes) return nullptr;
  // Fills the sample with silence, which is 128 for unsigned 8-bit sound and 0 for 16-bit.
  sample->clip->data.assign(static_cast<size_t>(bytes), sample->clip->bits == 8 ? 128 : 0);
  sample->mode = ModeOf(*sample->clip) | (mode & (GV_SAMPLE_LOOP_OFF | GV_SAMPLE_LOOP_NORMAL));
  sample->freq = defaultFreq;
  sample->volume = defaultVolume;
  sample->pan = defaultPan;
  sample->priority = defaultPriority;
  return AddSample(lib, std::move(sample));
}

// Works even after FSOUND_Close, since it does not test initialised. An unknown handle erases
// nothing.
GV_EXPORT void FSOUND_Sample_Free(GvSample* sample) {
  Library& lib = Lib();
  std::lock_guard<std::mutex> lock(lib.mutex);
  lib.samples.erase(sample);  // playing channels keep the samples they play
}

// Gives direct access to the clip's bytes; offset and length are in bytes, not frames. The range
// is cut at the end of the data: with 1000 bytes, offset 900 and length 400 yield 100. The data is
// one unbroken run, so the second part is always empty.
GV_EXPORT int FSOUND_Sample_Lock(GvSample* sample, int offset, int length, void** first, void** second,
                                 unsigned* firstLength, unsigned* secondLength) {
  Library& lib = Lib();
  std::lock_guard<std::mutex> lock(lib.mutex);
  if (!lib.initialised || !FindSample(lib, sample) || offset < 0 || length < 0 || !first || !firstLength)
    return 0;
  std::vector<uint8_t>& data = sample->clip->data;
  // An offset equal to the size is accepted and yields a length of zero.
  if (static_cast<size_t>(offset) > data.size()) return 0;
  *first = data.data() + offset;
  *firstLength = static_cast<unsigned>(std::min(data.size() - static_cast<size_t>(offset), static_cast<size_t>(length)));
  if (second) *second = nullptr;
  if (secondLength) *secondLength = 0;
  return 1;
}

// Nothing needs copying back, as the caller wrote straight into the clip; this only confirms the
// handle.
GV_EXPORT int FSOUND_Sample_Unlock(GvSample* sample, void*, void*, unsigned, unsigned) {
  Library& lib = Lib();
  std::lock_guard<std::mutex> lock(lib.mutex);
  return lib.initialised && FindSample(lib, sample) ? 1 : 0;
}

// The points are just stored. FSOUND_PlaySound reads them when it starts a sound, and a length of
// 0 means no region is set.
GV_EXPORT int FSOUND_Sample_SetLoopPoints(GvSample* sample, int loopStart, int loopLength) {
  Library& lib = Lib();
  std::lock_guard<std::mutex> lock(lib.mutex);
  if (!lib.initialised || !FindSample(lib, sample) || loopStart < 0 || loopLength < 0) return 0;
  sample->loopStart = static_cast<uint64_t>(loopStart);
  sample->loopLength = static_cast<uint64_t>(loopLength);
  return 1;
}

GV_EXPORT unsigned FSOUND_Sample_GetLength(GvSample* sample) {
  Library& lib = Lib();
  std::lock_guard<std::mutex> lock(lib.mutex);
  if (!lib.initialised || !FindSample(lib, sample)) return 0;
  return static_cast<unsigned>(sample->clip->Frames());
}

// Each output pointer may be null. Volume is returned as stored, so 255 comes back as 255 although
// playback caps it at 100.
GV_EXPORT int FSOUND_Sample_GetDefaults(GvSample* sample, int* freq, int* volume, int* pan, int* priority) {
  Library& lib = Lib();
  std::lock_guard<std::mutex> lock(lib.mutex);
  if (!lib.initialised || !FindSample(lib, sample)) return 0;
  if (freq) *freq = sample->freq;
  if (volume) *volume = sample->volume;
  if (pan) *pan = sample->pan;
  if (priority) *priority = sample->priority;
  return 1;
}

GV_EXPORT unsigned FSOUND_Sample_GetMode(GvSample* sample) {
  Library& lib = Lib();
  std::lock_guard<std::mutex> lock(lib.mutex);
  if (!lib.initialised || !FindSample(lib, sample)) return 0;
  return sample->mode;
}

GV_EXPORT int FSOUND_PlaySound(int channel, GvSample* sample) {
  Library& lib = Lib();
  std::lock_guard<std::mutex> lock(lib.mutex);
  if (!lib.initialised || !FindSample(lib, sample)) return -1;
  // A negative channel asks for the lowest number not playing: with 0 and 1 busy and 2 finished,
  // it picks 2. Paused channels count as busy. Testing count first keeps the lookup from creating
  // entries.
  if (channel < 0) {
    channel = 0;
    while (lib.channels.count(channel) && lib.channels[channel].playing) ++channel;
  }
  // The channel is built afresh and then replaces the old entry whole, so an earlier sound's pause
  // state or volume does not carry over.
  SoundChannel c;
  c.player = std::make_unique<gvaudio::ClipPlayer>(sample->clip);
  if (sample->loopLength > 0) c.player->SetLoopRegion(sample->loopStart, sample->loopLength);
  c.player->SetLooping((sample->mode & GV_SAMPLE_LOOP_NORMAL) != 0);
  c.volume = std::min(sample->volume, 100);
  c.playing = true;
  lib.channels[channel] = std::move(c);
  return channel;
}

GV_EXPORT int FSOUND_StopSound(int channel) {
  Library& lib = Lib();
  std::lock_guard<std::mutex> lock(lib.mutex);
  SoundChannel* c = lib.initialised ? FindChannel(lib, channel) : nullptr;
  if (!c) return 0;
  c->playing = false;
  return 1;
}

GV_EXPORT int FSOUND_SetVolume(int channel, int volume) {
  Library& lib = Lib();
  std::lock_guard<std::mutex> lock(lib.mutex);
  SoundChannel* c = lib.initialised ? FindChannel(lib, channel) : nullptr;
  if (!c) return 0;
  c->volume = volume;
  return 1;
}

// Leaves playing alone, so FSOUND_IsPlaying still returns 1 for a paused sound.
GV_EXPORT int FSOUND_SetPaused(int channel, int paused) {
  Library& lib = Lib();
  std::lock_guard<std::mutex> lock(lib.mutex);
  SoundChannel* c = lib.initialised ? FindChannel(lib, channel) : nullptr;
  if (!c) return 0;
  c->paused = paused != 0;
  return 1;
}

GV_EXPORT int FSOUND_SetLoopMode(int channel, unsigned mode) {
  Library& lib = Lib();
  std::lock_guard<std::mutex> lock(lib.mutex);
  SoundChannel* c = lib.initialised ? FindChannel(lib, channel) : nullptr;
  if (!c) return 0;
  c->player->SetLooping((mode & GV_SAMPLE_LOOP_NORMAL) != 0);
  return 1;
}

GV_EXPORT int FSOUND_IsPlaying(int channel) {
  Library& lib = Lib();
  std::lock_guard<std::mutex> lock(lib.mutex);
  SoundChannel* c = lib.initialised ? FindChannel(lib, channel) : nullptr;
  return c && c->playing ? 1 : 0;
}

// Streams are not offered: opening yields null, and playing returns -1, the same failure value as
// FSOUND_PlaySound.
GV_EXPORT GvStream* FSOUND_Stream_OpenFile(const char*, unsigned, int) { return nullptr; }
GV_EXPORT int FSOUND_Stream_Close(GvStream*) { return 0; }
GV_EXPORT int FSOUND_Stream_Play(int, GvStream*) { return -1; }

GV_EXPORT GvModule* FMUSIC_LoadSong(const char* name) {
  Library& lib = Lib();
  {
    std::lock_guard<std::mutex> lock(lib.mutex);
    if (!lib.initialised || !name) return nullptr;
  }
  std::vector<uint8_t> bytes;
  if (!ReadFile(name, bytes)) return nullptr;
  auto module = std::make_unique<GvModule>();
  // Parsing also happens outside the lock; the module becomes visible to Mix only once it is added
  // to the map.
  module->player = gvaudio::ModulePlayer::Load(bytes.data(), bytes.size());
  if (!module->player) return nullptr;
  std::lock_guard<std::mutex> lock(lib.mutex);
  GvModule* key = module.get();
  lib.modules.emplace(key, std::move(module));
  return key;
}

// Starts from the player's restart point even if the song is already playing, and lifts any pause.
// The master volume is kept.
GV_EXPORT int FMUSIC_PlaySong(GvModule* module) {
  Library& lib = Lib();
  std::lock_guard<std::mutex> lock(lib.mutex);
  if (!lib.initialised || !FindModule(lib, module)) return 0;
  module->player->Restart();
  module->playing = true;
  module->paused = false;
  return 1;
}

GV_EXPORT int FMUSIC_StopSong(GvModule* module) {
  Library& lib = Lib();
  std::lock_guard<std::mutex> lock(lib.mutex);
  if (!lib.initialised || !FindModule(lib, module)) return 0;
  module->playing = false;
  return 1;
}

GV_EXPORT int FMUSIC_SetLooping(GvModule* module, int looping) {
  Library& lib = Lib();
  std::lock_guard<std::mutex> lock(lib.mutex);
  if (!lib.initialised || !FindModule(lib, module)) return 0;
  // Only the exact value GV_MODULE_LOOPING turns looping on; any other value turns it off.
  module->player->SetLooping(looping == GV_MODULE_LOOPING);
  return 1;
}

GV_EXPORT int FMUSIC_SetOrder(GvModule* module, int order) {
  Library& lib = Lib();
  std::lock_guard<std::mutex> lock(lib.mutex);
  if (!lib.initialised || !FindModule(lib, module)) return 0;
  return module->player->SetOrder(order, 0) ? 1 : 0;
}

GV_EXPORT int FMUSIC_SetPaused(GvModule* module, int paused) {
  Library& lib = Lib();
  std::lock_guard<std::mutex> lock(lib.mutex);
  if (!lib.initialised || !FindModule(lib, module)) return 0;
  module->paused = paused != 0;
  return 1;
}

GV_EXPORT int FMUSIC_SetMasterVolume(GvModule* module, int volume) {
  Library& lib = Lib();
  std::lock_guard<std::mutex> lock(lib.mutex);
  if (!lib.initialised || !FindModule(lib, module)) return 0;
  module->volume = volume;
  return 1;
}

// Returns 1 while paused, and 0 once the song is stopped, the library closed, or Mix has seen the
// player end.
GV_EXPORT int FMUSIC_IsPlaying(GvModule* module) {
  Library& lib = Lib();
  std::lock_guard<std::mutex> lock(lib.mutex);
  if (!lib.initialised || !FindModule(lib, module)) return 0;
  return module->playing ? 1 : 0;
}
