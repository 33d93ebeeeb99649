#pragma once
// Plays an Ogg Vorbis stream from bytes in memory, decoding as it goes.
#include <cstdint>
#include <vector>

#include "MemoryOgg.h"
#include "Player.h"

namespace gvaudio {

class OggStreamPlayer : public Player {
 public:
  // The bytes must outlive the player.
  OggStreamPlayer(const uint8_t* bytes, size_t size);
  bool IsOpen() const { return ogg_.IsOpen() && (ogg_.Channels() == 1 || ogg_.Channels() == 2) && ogg_.Rate() > 0; }
  int Channels() const { return ogg_.Channels(); }

  int Render(float* out, int frames) override;
  void Restart() override;
  void SetLooping(bool looping) override { looping_ = looping; }
  bool Ended() const override { return ended_; }
  // Moves to a frame of the stream (its own rate).
  bool SetFrame(uint64_t frame);
  uint64_t Frame() const { return frame_; }

 private:
  // The next source frame; false at the end of the stream.
  bool NextFrame(float* frame);
  void ResetResampler();

  MemoryOgg ogg_;
  std::vector<int16_t> decoded_;
  size_t decodedPos_ = 0;
  uint64_t frame_ = 0;  // source frames handed out
  uint64_t step_ = 0;   // source frames per output frame, 32.32
  uint64_t frac_ = 0;
  float current_[2] = {0, 0};
  float next_[2] = {0, 0};
  bool primed_ = false;
  bool sourceDone_ = false;
  bool looping_ = false;
  bool ended_ = false;
};

}  // namespace gvaudio
