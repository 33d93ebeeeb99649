/*
 * Decodes and resamples as it plays. NextFrame hands out source frames from a small buffer that it
 * refills from the decoder; Render holds two of them, current_ and next_, and interpolates between
 * them as frac_ advances. The pair is loaded on the first Render and again after a seek, because
 * ResetResampler drops it.
 */
#include "OggStreamPlayer.h"

namespace gvaudio {

OggStreamPlayer::OggStreamPlayer(const uint8_t* bytes, size_t size) : ogg_(bytes, size) {
  if (IsOpen()) step_ = (static_cast<uint64_t>(ogg_.Rate()) << 32) / kMixRate;
}

void OggStreamPlayer::ResetResampler() {
  decoded_.clear();
  decodedPos_ = 0;
  frac_ = 0;
  primed_ = false;
  sourceDone_ = false;
  ended_ = false;
}

void OggStreamPlayer::Restart() { SetFrame(0); }

bool OggStreamPlayer::SetFrame(uint64_t frame) {
  if (!IsOpen() || !ogg_.SeekFrame(static_cast<int64_t>(frame))) return false;
  ResetResampler();
  frame_ = frame;
  return true;
}

bool OggStreamPlayer::NextFrame(float* frame) {
  const int channels = ogg_.Channels();
  while (decodedPos_ + static_cast<size_t>(channels) > decoded_.size()) {
    uint8_t block[4096];
    long n = ogg_.Read(block, sizeof block);
    // MemoryOgg::Read turns a long run of failures into an end, so this cannot loop forever.
    if (n < 0) continue;
    if (n == 0) {
      // With frame_ at 0 nothing was read since the start, and looping an empty stream would spin
      // here.
      if (!looping_ || frame_ == 0 || !ogg_.SeekFrame(0)) return false;
      frame_ = 0;
      continue;
    }
    decoded_.erase(decoded_.begin(), decoded_.begin() + static_cast<std::ptrdiff_t>(decodedPos_));
    decodedPos_ = 0;
    for (long i = 0; i + 1 < n; i += 2) decoded_.push_back(static_cast<int16_t>(block[i] | (block[i + 1] << 8)));
  }
  frame[0] = decoded_[decodedPos_];
  frame[1] = decoded_[decodedPos_ + (channels == 2 ? 1 : 0)];
  decodedPos_ += static_cast<size_t>(channels);
  ++frame_;
  return true;
}

int OggStreamPlayer::Render(float* out, int frames) {
  if (!IsOpen() || ended_) return 0;
  if (!primed_) {
    if (!NextFrame(current_)) {
      ended_ = true;
      return 0;
    }
    sourceDone_ = !NextFrame(next_);
    // A one-frame stream has no next frame, so the current one stands in.
    if (sourceDone_) next_[0] = current_[0], next_[1] = current_[1];
    primed_ = true;
  }
  for (int i = 0; i < frames; ++i) {
    float f = static_cast<float>(frac_ & 0xFFFFFFFFu) / 4294967296.0f;
    for (int c = 0; c < 2; ++c) out[i * 2 + c] = current_[c] + (next_[c] - current_[c]) * f;
    frac_ += step_;
    // At 88200 Hz the step is 2, so this runs twice per output frame.
    while (frac_ >= (1ull << 32)) {
      frac_ -= 1ull << 32;
      if (sourceDone_) {
        ended_ = true;
        // Frame i is already written, so it counts.
        return i + 1;
      }
      current_[0] = next_[0];
      current_[1] = next_[1];
      if (!NextFrame(next_)) {
        sourceDone_ = true;
        next_[0] = current_[0];
        next_[1] = current_[1];
      }
    }
  }
  return frames;
}

}  // namespace gvaudio
