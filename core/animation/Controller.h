#pragma once
// The base of every controller of the 3-D animation: it maps the animation time to its own
// local time (speed, offset, and a wrap mode over a time range) and stores those settings.
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>

#include "core/io/IStream.h"
#include "core/io/Object.h"
#include "core/io/OStream.h"

namespace zorel {
namespace g {

class ControlledObj;

class Controller : public io::Object {
 public:
  enum WrapMode : int32_t { clamp = 0, loop = 1, ping_pong = 2 };  // any value past 1 is ping-pong
  static constexpr uint16_t version_oldest = 0xFF00;
  static constexpr uint16_t version_current = 0xFF02;

  Controller() = default;
  // A copy has every setting but no target.
  Controller(const Controller& other);
  Controller& operator=(const Controller& other) = default;

  void write(io::OStream& out) const override;
  void read(io::IStream& in) override;
  // Brings the target to the value at that time.
  virtual void apply(float time) = 0;

  // Maps the time to local time, stores and returns it; a disabled controller keeps the
  // local time it had.
  float local_time(float time);
  float last_local_time() const { return local_time_; }

  ControlledObj* target() const { return target_; }
  void set_target(ControlledObj* target) { target_ = target; }
  bool enabled() const { return enabled_; }
  void set_enabled(bool enabled) { enabled_ = enabled; }
  bool detached() const { return detached_; }
  void set_detached(bool detached) { detached_ = detached; }
  int32_t wrap_mode() const { return wrap_mode_; }
  void set_wrap_mode(int32_t mode) { wrap_mode_ = mode; }
  float range_begin() const { return range_begin_; }
  float range_end() const { return range_end_; }
  void set_range_begin(float t) { range_begin_ = t; }
  void set_range_end(float t) { range_end_ = t; }
  float time_offset() const { return time_offset_; }
  void set_time_offset(float t) { time_offset_ = t; }
  float time_scale() const { return time_scale_; }
  void set_time_scale(float s) { time_scale_ = s; }

 private:
  ControlledObj* target_ = nullptr;  // not owned, never stored
  bool enabled_ = true;
  bool detached_ = false;
  int32_t wrap_mode_ = loop;
  float range_begin_ = 0.0f;
  float range_end_ = std::numeric_limits<float>::infinity();  // open range
  float time_offset_ = 0.0f;
  float time_scale_ = 1.0f;
  float local_time_ = 0.0f;
  // A target found in a record is dropped, but an object the record made stays alive until
  // the controller goes, so that later references to it in the same stream stay valid.
  std::shared_ptr<io::Object> stray_target_;
};

}  // namespace g
}  // namespace zorel
