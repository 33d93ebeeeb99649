/*
 * Hands out playing instances of loaded sounds and owns both the sounds and the instances. A load
 * decodes a file into a slot, addressed by sound id; GetSoundInstance then finds a free channel,
 * creates an instance on the slot's buffer, gives it the slot's base pan and volume, and leaves it
 * in the channel. The recursive lock guards the slots, while the channels have no lock of their
 * own and count on being used from one thread. Fades move only as Update is called.
 */
#include "engine/audio/DSoundManager.h"

#include <algorithm>

#include "engine/audio/DSoundInstance.h"
#include "engine/audio/FModInstance.h"
#include "platform/AudioOutput.h"

namespace Nimb {

DSoundManager::DSoundManager(AudioWindow window, bool fmod, AudioHost& host) : host_(host) {
  // The other slot arrays are zeroed or empty by declaration; this one must start at 1.0, or a
  // sound whose base volume was never set would hand its instances an indeterminate value.
  std::fill(std::begin(baseVolumes_), std::end(baseVolumes_), 1.0);
  // Without a window sound is switched off; without a device the program goes on silent.
  if (window) output_ = platform::AudioOutput::Acquire();
  if (output_ && fmod) {
    fmodLibrary_ = FMOD_INSTANCE::Acquire(host_);
    if (fmodLibrary_) {
      fmod_ = true;
      fmodLibrary_->FSOUND_SetHWND(window);
      fmodLibrary_->FSOUND_SetBufferSize(200);
      fmodLibrary_->FSOUND_Init(44100, 64, 2);
    }
  }
  cacheFolder_ = host_.GetAppDataFolder() + "cached";
}

DSoundManager::~DSoundManager() {
  // Instances were created on the slots' buffers, so they go before the buffers do. FSOUND_Close
  // is called through the library object and therefore precedes the reset.
  ReleaseChannels();
  ReleaseSounds();
  if (output_ && fmod_) fmodLibrary_->FSOUND_Close();
  fmodLibrary_.reset();
}

bool DSoundManager::Initialized() { return output_ != nullptr; }

platform::SoundBuffer* DSoundManager::SourceBuffer(unsigned int id) const {
  return id < kMaxSounds ? sourceBuffers_[id].get() : nullptr;
}

int DSoundManager::LoadSound(const std::string& path) {
  std::lock_guard<std::recursive_mutex> lock(lock_);
  for (int id = 0; id < kMaxSounds; ++id)
    if (sourceFileNames_[id] == path) return id;
  // Free slots are taken from 511 downwards, while GetFreeSoundId searches from 0 upwards. In
  // silent mode no slot is ever filled, so a non-empty path gets 511 each time.
  for (int id = kMaxSounds - 1; id >= 0; --id) {
    if (!sourceBuffers_[id]) return LoadSound(static_cast<unsigned int>(id), path) ? id : -1;
  }
  return -1;
}

bool DSoundManager::LoadSound(unsigned int id, const std::string& path) {
  if (id >= kMaxSounds) return false;
  {
    std::lock_guard<std::recursive_mutex> lock(lock_);
    ReleaseSound(id);
    if (!output_) return true;
    sourceFileNames_[id] = path;
  }
  // Decoding runs outside the lock (unless the caller loads by path and holds it), so the
  // loading thread never keeps the main thread waiting for a whole decode.
  if (RunLoadSequence(id, path)) return true;
  // A failed load leaves no name behind, so the path is not answered with an empty slot.
  std::lock_guard<std::recursive_mutex> lock(lock_);
  sourceFileNames_[id].clear();
  return false;
}

int DSoundManager::LoadSilentSound(const std::string& path) {
  std::lock_guard<std::recursive_mutex> lock(lock_);
  for (int id = 0; id < kMaxSounds; ++id)
    if (sourceFileNames_[id] == path) return id;
  for (int id = kMaxSounds - 1; id >= 0; --id) {
    if (sourceBuffers_[id]) continue;
    // Silent mode keeps no samples, as for any other load.
    if (!output_) return id;
    // Four zero bytes are two frames, under a tenth of a millisecond: enough to give the path a
    // filled slot without reading any file.
    PcmSound silence;  // mono, 22050 Hz, 16 bits
    silence.data.assign(4, 0);
    if (!StoreSound(static_cast<unsigned int>(id), std::move(silence))) return -1;
    sourceFileNames_[id] = path;
    return id;
  }
  return -1;
}

void DSoundManager::ReleaseSound(unsigned int id) {
  std::lock_guard<std::recursive_mutex> lock(lock_);
  if (id >= kMaxSounds || !sourceBuffers_[id]) return;
  sourceBuffers_[id].reset();
  sourceFileNames_[id].clear();
}

// Bytes divided by bytes per second: 88200 bytes of 16-bit mono at 22050 Hz run at 44100 bytes a
// second, so 2.0 seconds. An empty slot, a bad id and silent mode give 0.
float DSoundManager::GetSoundDuration(int id) {
  std::lock_guard<std::recursive_mutex> lock(lock_);
  if (id < 0 || id >= kMaxSounds || !sourceBuffers_[id]) return 0.0f;
  uint32_t rate = sourceBuffers_[id]->Format().avgBytesPerSec;
  return rate ? static_cast<float>(sourceDataSizes_[id]) / static_cast<float>(rate) : 0.0f;
}

void DSoundManager::SetVolume(double volume) {
  masterVolume_ = volume;
  for (auto& instance : playingInstances_)
    if (instance) instance->ApplyVolume();
}

// GetSoundInstance passes the base volume and pan to each new instance, so a change here does not
// touch the instances already handed out.
bool DSoundManager::SetBaseVolume(unsigned int id, double volume) {
  if (id >= kMaxSounds) return false;
  baseVolumes_[id] = volume;
  return true;
}

bool DSoundManager::SetBasePan(unsigned int id, int pan) {
  if (id >= kMaxSounds) return false;
  basePans_[id] = pan;
  return true;
}

// The channel table keeps ownership: the returned pointer is good only until its channel is
// reclaimed or ReleaseChannels runs. Null means a bad id, no free channel, an empty slot or a
// failed duplicate; in silent mode an empty slot still yields an instance, one without a buffer.
SoundInstance* DSoundManager::GetSoundInstance(unsigned int id) {
  if (id >= kMaxSounds) return nullptr;
  int channel = FindFreeChannel();
  if (channel < 0) return nullptr;
  std::unique_ptr<DSoundInstance> instance;
  std::lock_guard<std::recursive_mutex> lock(lock_);  // the loading thread may fill slots meanwhile
  if (output_) {
    if (!sourceBuffers_[id]) return nullptr;
    instance = DSoundInstance::Create(this, sourceBuffers_[id].get());
    if (!instance) {
      // One sound that cannot play is not worth the program: report it and go on.
      host_.LogProblem("Cannot duplicate the buffer of sound " + std::to_string(id) + " (" +
                       sourceFileNames_[id] + ")");
      return nullptr;
    }
    instance->SetDataSize(sourceDataSizes_[id]);
  } else {
    instance = DSoundInstance::Create(this, nullptr);
  }
  DSoundInstance* result = instance.get();
  playingInstances_[channel] = std::move(instance);
  result->SetBasePan(basePans_[id]);
  result->SetBaseVolume(baseVolumes_[id]);
  return result;
}

void DSoundManager::ReleaseSounds() {
  std::lock_guard<std::recursive_mutex> lock(lock_);
  for (auto& buffer : sourceBuffers_) buffer.reset();
}

void DSoundManager::ReleaseChannels() {
  for (auto& instance : playingInstances_) instance.reset();
}

// This pair acts on the platform's output volume; the factor that SetVolume stores and
// MasterVolumeFactor returns is a separate value.
double DSoundManager::GetMasterVolume() { return platform::OutputVolume(); }

void DSoundManager::SetMasterVolume(double volume) { platform::SetOutputVolume(volume); }

void DSoundManager::Update() {
  for (auto& instance : playingInstances_)
    if (instance) instance->UpdateFade();
}

void DSoundManager::SetCooperativeWindow(AudioWindow /*window*/, bool /*isWindowed*/) {
  // The output is shared by the whole program and needs no window.
}

void DSoundManager::StopAllSounds() {
  for (auto& instance : playingInstances_) {
    if (!instance || !instance->IsPlaying()) continue;
    bool autoRelease = instance->GetAutoRelease();
    instance->Stop();
    instance->SetAutoRelease(autoRelease);
  }
}

int DSoundManager::GetFreeSoundId() {
  std::lock_guard<std::recursive_mutex> lock(lock_);
  for (int id = 0; id < kMaxSounds; ++id)
    if (!sourceBuffers_[id]) return id;
  return -1;
}

int DSoundManager::GetNumSounds() {
  std::lock_guard<std::recursive_mutex> lock(lock_);
  return static_cast<int>(std::count_if(std::begin(sourceBuffers_), std::end(sourceBuffers_),
                                        [](const auto& b) { return b != nullptr; }));
}

void DSoundManager::GetInstanceStats(int& total, int& free, int& playing) {
  // Sweeping first keeps released instances out of the figures. With three channels occupied and
  // one of them playing, the result is 32, 29 and 1.
  ReleaseFinishedInstances();
  total = kMaxChannels;
  free = kMaxChannels;
  playing = 0;
  for (auto& instance : playingInstances_) {
    if (!instance) continue;
    --free;
    if (instance->IsPlaying()) ++playing;
  }
}

std::string DSoundManager::GetSoundName(unsigned int id) {
  std::lock_guard<std::recursive_mutex> lock(lock_);
  return id < kMaxSounds ? sourceFileNames_[id] : std::string();
}

bool DSoundManager::SetSoundFadeOut(unsigned int id, bool flag, double speed) {
  if (id >= kMaxSounds) return false;
  fadeOutSettings_[id] = FadeOutSetting{-speed, static_cast<uint8_t>(flag)};
  return true;
}

int DSoundManager::FindFreeChannel() {
  uint32_t now = host_.TickCount();
  // The full sweep runs at most about once a second; the loop below also reclaims a released
  // instance it meets on the way. Unsigned subtraction keeps the test right when the tick count
  // wraps: from 0xFFFFFFF0 to 5 is 21.
  if (static_cast<uint32_t>(now - lastReleaseTime_) > 1000) {
    ReleaseFinishedInstances();
    lastReleaseTime_ = now;
  }
  for (int channel = 0; channel < kMaxChannels; ++channel) {
    auto& instance = playingInstances_[channel];
    if (!instance) return channel;
    if (instance->IsReleased()) {
      instance.reset();
      return channel;
    }
  }
  return -1;
}

void DSoundManager::ReleaseFinishedInstances() {
  for (auto& instance : playingInstances_)
    if (instance && instance->IsReleased()) instance.reset();
}

}  // namespace Nimb
