#pragma once
// The program's one audio stream (SDL2 audio, 44100 Hz, stereo, 16-bit), into which every
// playing sound buffer and every attached music library is mixed.
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/AudioHostAbi.h"
#include "platform/SoundBuffer.h"

namespace platform {

class AudioOutput : public std::enable_shared_from_this<AudioOutput> {
 public:
  static constexpr uint32_t kSampleRate = 44100;
  static constexpr int kChannels = 2;

  // The process's output: opened by the first caller and shared while anyone holds it.
  // Null when no audio device can be opened; the program then goes on without sound.
  // After StartOpening, the first call takes what that opening found.
  static std::shared_ptr<AudioOutput> Acquire();

  // Opens the output on a thread of its own while the caller goes on, for the next Acquire
  // to take: a sound server's or a card's opening takes tens of milliseconds, and a failed
  // one up to a tenth of a second more (SDL waits for its device watcher when it lets go).
  // SDL's subsystems are not started safely from two threads at once: call it after the
  // video is started, and start no other SDL subsystem until Acquire has run.
  static void StartOpening();
  ~AudioOutput();
  AudioOutput(const AudioOutput&) = delete;
  AudioOutput& operator=(const AudioOutput&) = delete;

  // A stopped buffer over the given samples; null when the format is not 8- or 16-bit
  // integer PCM with one or two channels, or the samples are not whole frames.
  std::unique_ptr<SoundBuffer> CreateBuffer(const WaveFormat& format, std::vector<uint8_t> samples);

  // Mixes the next `frames` frames of everything playing into `out` (interleaved stereo)
  // and advances it. The device calls this from its own thread; tests call it directly
  // after holding the device.
  void Render(int16_t* out, int frames);

  // While held, the device stops pulling frames, so only Render calls advance the mix.
  void HoldDevice(bool hold);

  // The table a music library attaches to.
  const GvAudioHost* Host() const { return &host_; }

  // The SDL driver in use ("dummy" on machines without sound).
  const std::string& DriverName() const { return driver_; }

  // Number of buffers currently playing (for tests and statistics).
  int PlayingBuffers();

 private:
  friend class SoundBuffer;
  struct Source {
    int id;
    GvAudioMixFunction mix;
    void* user;
  };
  AudioOutput() = default;
  // The shared output, opened now when there is none.
  static std::shared_ptr<AudioOutput> OpenShared();
  bool Open();
  void StartVoice(SoundBuffer* buffer);
  void StopVoice(SoundBuffer* buffer);
  static int AddSource(void* context, GvAudioMixFunction mix, void* user);
  static void RemoveSource(void* context, int id);
  static void DeviceCallback(void* user, uint8_t* stream, int length);

  std::mutex mutex_;
  std::vector<SoundBuffer*> voices_;
  std::vector<Source> sources_;
  std::vector<int32_t> accumulator_;
  int nextSourceId_ = 1;
  uint32_t device_ = 0;
  std::string driver_;
  GvAudioHost host_{};
};

// The program's own output level, 0 to 1, kept in 65535 steps like a mixer control and
// applied to every mixed frame. It never touches the system's mixer. Works with or
// without an open output.
void SetOutputVolume(double volume);
double OutputVolume();

}  // namespace platform
