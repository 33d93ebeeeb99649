#include "platform/AudioOutput.h"

#include <SDL.h>
#include <dlfcn.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <new>
#include <thread>

namespace platform {

namespace {

std::atomic<uint32_t> gOutputVolume{65535};

std::mutex gSharedMutex;
std::weak_ptr<AudioOutput> gShared;
bool gToldNoDevice = false;

// The opening StartOpening runs ahead, until an Acquire takes its output; joined at exit at
// the latest. Its output is held here meanwhile, since no one else holds it yet.
struct OpeningAhead {
  std::mutex lock;
  std::thread thread;
  std::shared_ptr<AudioOutput> output;
  ~OpeningAhead() {
    if (thread.joinable()) thread.join();
  }
};

OpeningAhead& TheOpeningAhead() {
  static OpeningAhead opening;
  return opening;
}

void SayNothing(const char*, int, const char*, int, const char*, ...) {}

// The sound library SDL loads prints every failed step of looking for a card to the error
// output; with no card that is a dozen lines. Its error hook is set to say nothing, in the
// same loaded instance SDL gets (the library stays loaded for that).
void QuietenSoundLibrary() {
  static const bool done = [] {
    void* library = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL);
    if (library == nullptr) return true;
    using ErrorHook = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetErrorHook = int (*)(ErrorHook);
    if (auto set = reinterpret_cast<SetErrorHook>(dlsym(library, "snd_lib_error_set_handler")))
      set(&SayNothing);
    return true;
  }();
  (void)done;
}

}  // namespace

void SetOutputVolume(double volume) {
  volume = std::clamp(volume, 0.0, 1.0);
  gOutputVolume.store(static_cast<uint32_t>(volume * 65535));
}

double OutputVolume() { return gOutputVolume.load() / 65535.0; }

std::shared_ptr<AudioOutput> AudioOutput::OpenShared() {
  std::lock_guard<std::mutex> lock(gSharedMutex);
  if (std::shared_ptr<AudioOutput> existing = gShared.lock()) return existing;
  std::shared_ptr<AudioOutput> output(new AudioOutput());
  if (!output->Open()) {
    if (!gToldNoDevice) std::fprintf(stderr, "No sound device could be opened: the game runs without sound.\n");
    gToldNoDevice = true;
    return nullptr;
  }
  gShared = output;
  return output;
}

void AudioOutput::StartOpening() {
  OpeningAhead& ahead = TheOpeningAhead();
  std::lock_guard<std::mutex> hold(ahead.lock);
  if (ahead.thread.joinable()) return;
  ahead.thread = std::thread([&ahead] {
    ahead.output = OpenShared();
    // SDL keeps a thread's error text in storage it frees by itself only for threads it made.
    SDL_TLSCleanup();
  });
}

std::shared_ptr<AudioOutput> AudioOutput::Acquire() {
  OpeningAhead& ahead = TheOpeningAhead();
  {
    std::lock_guard<std::mutex> hold(ahead.lock);
    if (ahead.thread.joinable()) {
      ahead.thread.join();
      // What the opening found is this call's answer, a failure too: trying again at once
      // would only wait for the same failure.
      return std::move(ahead.output);
    }
  }
  return OpenShared();
}

bool AudioOutput::Open() {
  QuietenSoundLibrary();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  SDL_AudioSpec want{};
  want.freq = static_cast<int>(kSampleRate);
  want.format = AUDIO_S16SYS;
  want.channels = kChannels;
  want.samples = 1024;
  want.callback = &AudioOutput::DeviceCallback;
  want.userdata = this;
  SDL_AudioSpec have{};
  // No changes allowed: SDL converts to whatever the device wants.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device_ == 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  const char* driver = SDL_GetCurrentAudioDriver();
  driver_ = driver ? driver : "";
  host_.version = GV_AUDIO_HOST_VERSION;
  host_.sampleRate = kSampleRate;
  host_.channels = kChannels;
  host_.context = this;
  host_.addSource = &AudioOutput::AddSource;
  host_.removeSource = &AudioOutput::RemoveSource;
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

AudioOutput::~AudioOutput() {
  if (device_ != 0) {
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
}

void AudioOutput::DeviceCallback(void* user, uint8_t* stream, int length) {
  auto* self = static_cast<AudioOutput*>(user);
  self->Render(reinterpret_cast<int16_t*>(stream), length / (kChannels * 2));
}

void AudioOutput::HoldDevice(bool hold) {
  if (device_ != 0) SDL_PauseAudioDevice(device_, hold ? 1 : 0);
}

std::unique_ptr<SoundBuffer> AudioOutput::CreateBuffer(const WaveFormat& format,
                                                       std::vector<uint8_t> samples) {
  if (format.formatTag != 1) return nullptr;
  if (format.channels != 1 && format.channels != 2) return nullptr;
  if (format.bitsPerSample != 8 && format.bitsPerSample != 16) return nullptr;
  if (format.samplesPerSec == 0) return nullptr;
  WaveFormat f = format;
  f.blockAlign = static_cast<uint16_t>(f.channels * f.bitsPerSample / 8);
  f.avgBytesPerSec = f.blockAlign * f.samplesPerSec;
  if (samples.size() > 0xFFFFFFFFu) return nullptr;
  auto shared = std::make_shared<const std::vector<uint8_t>>(std::move(samples));
  return std::unique_ptr<SoundBuffer>(new (std::nothrow) SoundBuffer(shared_from_this(), f, shared));
}

void AudioOutput::StartVoice(SoundBuffer* buffer) {
  if (std::find(voices_.begin(), voices_.end(), buffer) == voices_.end()) voices_.push_back(buffer);
}

void AudioOutput::StopVoice(SoundBuffer* buffer) {
  voices_.erase(std::remove(voices_.begin(), voices_.end(), buffer), voices_.end());
}

int AudioOutput::PlayingBuffers() {
  std::lock_guard<std::mutex> lock(mutex_);
  return static_cast<int>(voices_.size());
}

int AudioOutput::AddSource(void* context, GvAudioMixFunction mix, void* user) {
  auto* self = static_cast<AudioOutput*>(context);
  if (!mix) return 0;
  std::lock_guard<std::mutex> lock(self->mutex_);
  int id = self->nextSourceId_++;
  self->sources_.push_back(Source{id, mix, user});
  return id;
}

void AudioOutput::RemoveSource(void* context, int id) {
  auto* self = static_cast<AudioOutput*>(context);
  std::lock_guard<std::mutex> lock(self->mutex_);
  auto& s = self->sources_;
  s.erase(std::remove_if(s.begin(), s.end(), [id](const Source& x) { return x.id == id; }), s.end());
}

void AudioOutput::Render(int16_t* out, int frames) {
  if (frames <= 0) return;
  std::lock_guard<std::mutex> lock(mutex_);
  accumulator_.assign(static_cast<size_t>(frames) * kChannels, 0);
  int32_t* acc = accumulator_.data();
  for (size_t i = 0; i < voices_.size();) {
    if (voices_[i]->MixInto(acc, frames, kSampleRate)) {
      ++i;
    } else {
      voices_.erase(voices_.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }
  for (const Source& source : sources_) source.mix(source.user, acc, frames);
  const uint32_t volume = gOutputVolume.load();
  for (size_t i = 0; i < accumulator_.size(); ++i) {
    int64_t v = volume == 65535 ? acc[i] : static_cast<int64_t>(acc[i]) * volume / 65535;
    out[i] = static_cast<int16_t>(std::clamp<int64_t>(v, -32768, 32767));
  }
}

}  // namespace platform
