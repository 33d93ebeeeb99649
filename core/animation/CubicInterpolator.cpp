/*
 * Evaluates a cubic Hermite curve through timed 2-D keys and stores it in a stream. Adding or
 * clearing keys only drops tangents_valid_; the next value_at that finds keys then calls prepare,
 * which sorts them and fills in their tangents, so evaluating can change the object. read restores
 * that flag with the keys, so a curve stored prepared keeps its stored order and tangents.
 */
#include "core/animation/CubicInterpolator.h"

#include <algorithm>

#include "core/io/IStream.h"
#include "core/io/OStream.h"

namespace zorel {
namespace g {

namespace {

// Assigns v only when both floats were read; a failure leaves it as it was.
void read_vector2(io::IStream& in, Vector2F& v) {
  float x = 0, y = 0;
  io::read_int32(in, x);
  io::read_int32(in, y);
  if (!in.failed()) v = Vector2F(x, y);
}

void write_vector2(io::OStream& out, const Vector2F& v) {
  io::write_int32(out, v.x());
  io::write_int32(out, v.y());
}

// 8 + 4 + 8 + 8 bytes; it must match what write puts out for one key.
constexpr int64_t stored_key_size = 28;  // value, time and two tangents

}  // namespace

void CubicInterpolator::add_key(const Key& key) {
  keys_.push_back(key);
  tangents_valid_ = false;
}

void CubicInterpolator::add_key(const Vector2F& value, float time) {
  Key key;
  key.value = value;
  key.time = time;
  add_key(key);
}

void CubicInterpolator::clear_keys() {
  keys_.clear();
  tangents_valid_ = false;
}

void CubicInterpolator::prepare() {
  std::sort(keys_.begin(), keys_.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
  size_t n = keys_.size();
  const float t = tension_, c = continuity_, b = bias_;
  for (size_t i = 0; i < n; ++i) {
    Key& key = keys_[i];
    if (i == 0) {
      if (use_start_tangent_)
        key.leaving_tangent = start_tangent_;
      else if (n >= 2)
        key.leaving_tangent = keys_[1].value - keys_[0].value;
      continue;  // a lone key needs no tangent
    }
    // The first key has already left the loop body, so i is at least 1 and n - 2 is a valid index.
    if (i == n - 1) {
      key.arriving_tangent = use_end_tangent_ ? end_tangent_ : keys_[n - 1].value - keys_[n - 2].value;
      continue;
    }
    Vector2F before = keys_[i].value - keys_[i - 1].value;
    Vector2F after = keys_[i + 1].value - keys_[i].value;
    // With all three settings 0 each weight is 1/2: for values 0, 10 and 30 the middle key gets
    // (10 + 20) / 2 = 15 both ways. The spacing in time plays no part.
    key.leaving_tangent = (before * ((1 + b) * (1 - c) / 2) + after * ((1 - b) * (1 + c) / 2)) * (1 - t);
    key.arriving_tangent = (before * ((1 + b) * (1 + c) / 2) + after * ((1 - b) * (1 - c) / 2)) * (1 - t);
  }
  tangents_valid_ = true;
}

Vector2F CubicInterpolator::value_at(float time) {
  if (keys_.empty()) return Vector2F(0, 0);
  if (!tangents_valid_) prepare();
  if (keys_.front().time > time) return keys_.front().value;
  // Finds the first key later than time, so a.time <= time < z.time and the division below never
  // meets a zero span, even with keys at equal times. Halfway, u = 0.5 gives the weights 0.5,
  // 0.125, 0.5 and -0.125.
  for (size_t i = 1; i < keys_.size(); ++i) {
    if (keys_[i].time <= time) continue;
    const Key& a = keys_[i - 1];
    const Key& z = keys_[i];
    float u = (time - a.time) / (z.time - a.time);
    float u2 = u * u, u3 = u2 * u;
    float h00 = 2 * u3 - 3 * u2 + 1;
    float h10 = u3 - 2 * u2 + u;
    float h01 = 3 * u2 - 2 * u3;
    float h11 = u3 - u2;
    return a.value * h00 + a.leaving_tangent * h10 + z.value * h01 + z.arriving_tangent * h11;
  }
  return keys_.back().value;
}

void CubicInterpolator::write(io::OStream& out) const {
  io::write_int32(out, static_cast<int32_t>(1));  // version
  io::write_int32(out, bias_);
  io::write_int32(out, tension_);
  io::write_int32(out, continuity_);
  io::write_int32(out, static_cast<int32_t>(keys_.size()));
  for (const Key& key : keys_) {
    write_vector2(out, key.value);
    io::write_int32(out, key.time);
    write_vector2(out, key.leaving_tangent);
    write_vector2(out, key.arriving_tangent);
  }
  io::write_bool(out, tangents_valid_);
  io::write_bool(out, use_start_tangent_);
  io::write_bool(out, use_end_tangent_);
  write_vector2(out, start_tangent_);
  write_vector2(out, end_tangent_);
}

void CubicInterpolator::read(io::IStream& in) {
  int32_t version = 0;
  io::read_int32(in, version);
  io::read_int32(in, bias_);
  io::read_int32(in, tension_);
  io::read_int32(in, continuity_);
  int32_t count = 0;
  io::read_int32(in, count);
  // -2 is a marker, not a count: the real count follows it.
  if (!in.failed() && count == -2) io::read_int32(in, count);
  keys_.clear();
  if (in.failed()) return;
  if (count > 0) {
    int64_t left = in.bytes_left();
    // Multiplied in 64 bits, since 100000000 keys would already overflow an int32. A negative
    // bytes_left skips the test.
    if (left >= 0 && static_cast<int64_t>(count) * stored_key_size > left) {
      in.set_state(io::eofbit | io::failbit);
      return;
    }
    for (int32_t i = 0; i < count; ++i) {
      Key key;
      read_vector2(in, key.value);
      io::read_int32(in, key.time);
      read_vector2(in, key.leaving_tangent);
      read_vector2(in, key.arriving_tangent);
      if (in.failed()) return;
      keys_.push_back(key);
    }
  }
  io::read_bool(in, tangents_valid_);
  io::read_bool(in, use_start_tangent_);
  io::read_bool(in, use_end_tangent_);
  read_vector2(in, start_tangent_);
  read_vector2(in, end_tangent_);
}

}  // namespace g
}  // namespace zorel
