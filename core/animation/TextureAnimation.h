#pragma once
// Frame-by-frame texture animation of a map: a TextureAnimation answers the frame at a time
// (a fixed frame time, or keyed frame numbers) and the controller hands it to its map.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/animation/Controller.h"
#include "core/animation/Interpolators.h"
#include "core/io/Object.h"

namespace zorel {
namespace lumora {
namespace a3d {

class TextureAnimation : public io::Object {
 public:
  void write(io::OStream&) const override {}
  void read(io::IStream&) override {}
  virtual int32_t frame_at(float time) const = 0;
  virtual float start_time() const = 0;
  virtual float end_time() const = 0;
};

// count frames of frame_time each from start_time; a time before the start counts frames
// backwards from it.
class TextureSequence : public TextureAnimation {
 public:
  void write(io::OStream& out) const override;
  void read(io::IStream& in) override;
  int32_t frame_at(float time) const override;
  float start_time() const override { return start_time_; }
  float end_time() const override { return static_cast<float>(count_) * frame_time_ + start_time_; }

  void set(int32_t count, float frame_time, float start_time) {
    count_ = count;
    frame_time_ = frame_time;
    start_time_ = start_time;
  }

 private:
  int32_t count_ = 0;
  float frame_time_ = 0.033f;
  float start_time_ = 0.0f;
};

// Frame numbers keyed over time, clamped to the frame count.
class TextureSwitcher : public TextureAnimation {
 public:
  void write(io::OStream& out) const override;
  void read(io::IStream& in) override;
  int32_t frame_at(float time) const override;
  float start_time() const override { return start_time_; }
  float end_time() const override { return end_time_; }

  g::DiscreteInterpolator<g::DiscreteKey<int32_t>>& frames() { return frames_; }
  void set_count(int32_t count) { count_ = count; }

 private:
  std::vector<std::string> names_;  // stored and written back only
  int32_t count_ = 0;
  g::DiscreteInterpolator<g::DiscreteKey<int32_t>> frames_;
  float end_time_ = 1.0e12f;
  float start_time_ = 0.0f;
};

class TextureAnimationController : public g::Controller {
 public:
  void write(io::OStream& out) const override;
  // The animation's time range becomes the controller's range.
  void read(io::IStream& in) override;
  // Sets the target map's frame; without an animation, or on a target that is no map,
  // nothing changes.
  void apply(float time) override;

  const std::shared_ptr<TextureAnimation>& animation() const { return animation_; }
  void set_animation(const std::shared_ptr<TextureAnimation>& animation) { animation_ = animation; }

 private:
  std::shared_ptr<TextureAnimation> animation_;
};

}  // namespace a3d
}  // namespace lumora
}  // namespace zorel
