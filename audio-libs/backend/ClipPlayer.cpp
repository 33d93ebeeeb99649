/*
 * Steps a 32.32 fixed-point position through the clip's source frames and blends each frame with
 * the next to get stereo output at the mix rate. The position lasts from one Render call to the
 * next, so blocks join up. Restart and SetFrame move it and clear the ended flag, without which
 * Render would go on answering 0.
 */
#include "ClipPlayer.h"

#include <algorithm>

namespace gvaudio {

ClipPlayer::ClipPlayer(std::shared_ptr<const PcmClip> clip) : clip_(std::move(clip)) {
  frames_ = clip_->Frames();
  loopEnd_ = frames_;
}

void ClipPlayer::Restart() {
  position_ = 0;
  ended_ = false;
}

void ClipPlayer::SetLoopRegion(uint64_t start, uint64_t length) {
  loopStart_ = std::min(start, frames_);
  loopEnd_ = std::min(frames_, loopStart_ + length);
  // An empty region falls back to the whole clip, which keeps the modulo in Render from dividing
  // by zero.
  if (loopEnd_ <= loopStart_) {
    loopStart_ = 0;
    loopEnd_ = frames_;
  }
}

void ClipPlayer::SetFrame(uint64_t frame) {
  position_ = std::min(frame, frames_) << 32;
  ended_ = false;
}

int ClipPlayer::Render(float* out, int frames) {
  if (ended_ || frames_ == 0 || clip_->rate == 0) {
    ended_ = true;
    return 0;
  }
  // A 22050 Hz clip advances half a source frame per output frame.
  const uint64_t step = (static_cast<uint64_t>(clip_->rate) << 32) / kMixRate;
  for (int i = 0; i < frames; ++i) {
    uint64_t end = (looping_ ? loopEnd_ : frames_) << 32;
    if (position_ >= end) {
      if (!looping_) {
        ended_ = true;
        return i;
      }
      uint64_t loopLength = (loopEnd_ - loopStart_) << 32;
      // The overshoot past the loop end is carried over, so the wrap does not shift the timing.
      position_ = (loopStart_ << 32) + (position_ - end) % loopLength;
    }
    uint64_t frame = position_ >> 32;
    float frac = static_cast<float>(position_ & 0xFFFFFFFFu) / 4294967296.0f;
    uint64_t next = frame + 1;
    if (next >= (looping_ ? loopEnd_ : frames_)) next = looping_ ? loopStart_ : frame;
    for (int c = 0; c < 2; ++c) {
      float s0 = clip_->Sample(frame, c);
      out[i * 2 + c] = frac == 0.0f ? s0 : s0 + (clip_->Sample(next, c) - s0) * frac;
    }
    position_ += step;
  }
  return frames;
}

}  // namespace gvaudio
