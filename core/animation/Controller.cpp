#include "core/animation/Controller.h"

#include "core/animation/Factories.h"

namespace zorel {
namespace g {

Controller::Controller(const Controller& other)
    : io::Object(other),
      target_(nullptr),
      enabled_(other.enabled_),
      detached_(other.detached_),
      wrap_mode_(other.wrap_mode_),
      range_begin_(other.range_begin_),
      range_end_(other.range_end_),
      time_offset_(other.time_offset_),
      time_scale_(other.time_scale_),
      local_time_(other.local_time_) {}

namespace {

// The factories exist from start-up, before any stream is read; every program that links
// the controllers gets them.
[[maybe_unused]] const bool factories_registered = (lumora::a3d::register_factories(), true);

// floor(phase) as the two's-complement integer whose parity picks the ping-pong direction;
// values no int32 holds take the pattern 0x80000000, as the format's tools did.
int32_t whole_turns(float k) {
  if (!(k > -2147483648.0f && k < 2147483648.0f)) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(k);
}

}  // namespace

float Controller::local_time(float time) {
  if (!enabled_) return local_time_;
  float l = time * time_scale_ + time_offset_;
  if (wrap_mode_ == clamp || range_end_ == std::numeric_limits<float>::infinity()) {
    if (range_begin_ > l) l = range_begin_;
    if (range_end_ < l) l = range_end_;
  } else {
    float length = range_end_ - range_begin_;
    if (length <= 0.0f) {
      l = range_begin_;
    } else {
      float phase = (l - range_begin_) / length;
      float k = std::floor(phase);
      float f = phase - k;
      if (wrap_mode_ == loop || whole_turns(k) % 2 == 0)
        l = range_begin_ + f * length;
      else
        l = range_end_ - f * length;
    }
  }
  local_time_ = l;
  return l;
}

void Controller::write(io::OStream& out) const {
  io::write_uint16(out, version_current);
  io::write_uint8(out, enabled_ ? 1 : 0);
  io::write_uint8(out, detached_ ? 1 : 0);
  io::write_int32(out, static_cast<int32_t>(0));  // the target, never stored
  io::write_int32(out, wrap_mode_);
  io::write_int32(out, range_begin_);
  io::write_int32(out, range_end_);
  io::write_int32(out, time_offset_);
  io::write_int32(out, time_scale_);
}

void Controller::read(io::IStream& in) {
  uint16_t version = 0;
  in.read_uint16(version);
  if (in.failed()) return;
  if (version < version_oldest) {
    // A record of the oldest form, which starts without a version word.
    unsigned char raw[2] = {static_cast<unsigned char>(version), static_cast<unsigned char>(version >> 8)};
    in.give_back(raw, 2);
    version = version_oldest;
  }
  if (version == version_oldest) {
    int32_t enabled = 0;
    io::read_int32(in, enabled);
    if (!in.failed()) enabled_ = enabled != 0;
  } else {
    io::read_bool(in, enabled_);
    if (version >= 0xFF02)
      io::read_bool(in, detached_);
    else
      detached_ = false;
  }
  bool made_now = false;
  io::Object* stored_target = in.read_object(nullptr, &made_now);
  if (made_now) stray_target_.reset(stored_target);
  target_ = nullptr;
  if (version == version_oldest) return;
  io::read_int32(in, wrap_mode_);
  io::read_int32(in, range_begin_);
  io::read_int32(in, range_end_);
  io::read_int32(in, time_offset_);
  io::read_int32(in, time_scale_);
}

}  // namespace g
}  // namespace zorel
