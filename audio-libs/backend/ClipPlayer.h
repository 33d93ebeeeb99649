#pragma once
// Plays a decoded clip, resampled to the mix rate, optionally looping over a region.
#include <cstdint>
#include <memory>

#include "PcmClip.h"
#include "Player.h"

namespace gvaudio {

class ClipPlayer : public Player {
 public:
  explicit ClipPlayer(std::shared_ptr<const PcmClip> clip);
  int Render(float* out, int frames) override;
  void Restart() override;
  void SetLooping(bool looping) override { looping_ = looping; }
  bool Ended() const override { return ended_; }

  // The part replayed while looping: `length` frames from `start` (the whole clip by default).
  void SetLoopRegion(uint64_t start, uint64_t length);
  void SetFrame(uint64_t frame);
  uint64_t Frame() const { return position_ >> 32; }
  const PcmClip& Clip() const { return *clip_; }

 private:
  std::shared_ptr<const PcmClip> clip_;
  uint64_t frames_ = 0;
  uint64_t loopStart_ = 0;
  uint64_t loopEnd_ = 0;
  uint64_t position_ = 0;  // frames, 32.32 fixed point
  bool looping_ = false;
  bool ended_ = false;
};

}  // namespace gvaudio
