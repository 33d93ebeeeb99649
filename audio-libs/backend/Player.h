#pragma once
// Something that produces stereo frames at the mix rate: a decoded clip, a stream or a module.

namespace gvaudio {

// The rate every player renders at; the host's mix runs at this rate.
constexpr int kMixRate = 44100;

class Player {
 public:
  virtual ~Player() = default;
  // Renders up to `frames` interleaved stereo frames on the 16-bit scale into `out`.
  // Fewer frames than asked means the end was reached without looping.
  virtual int Render(float* out, int frames) = 0;
  // Back to the beginning.
  virtual void Restart() = 0;
  virtual void SetLooping(bool looping) = 0;
  // True once the end was reached without looping.
  virtual bool Ended() const = 0;
};

}  // namespace gvaudio
