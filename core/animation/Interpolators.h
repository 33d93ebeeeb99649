#pragma once
// Interpolators over timed keys: LinearInterpolator blends between the keys around a time,
// DiscreteInterpolator steps from key to key. Both keep their keys ordered by time, so that
// a lookup is logarithmic, and store the key range as recorded (never recomputed).
#include <cfloat>
#include <cstdint>
#include <set>
#include <utility>

#include "core/animation/KeyValues.h"
#include "core/animation/Keys.h"
#include "core/io/IStream.h"
#include "core/io/Object.h"
#include "core/io/OStream.h"

namespace zorel {
namespace g {

template <typename Key>
class InterpolatorBase : public io::Object {
 public:
  using key_type = Key;
  using value_type = typename Key::value_type;
  using KeySet = std::set<Key, KeyTimeOrder>;

  float begin_time() const { return begin_time_; }
  float end_time() const { return end_time_; }
  void set_begin_time(float t) { begin_time_ = t; }
  void set_end_time(float t) { end_time_ = t; }
  const KeySet& keys() const { return keys_; }
  // A key at a time already held is dropped: the first one stays.
  void insert_key(const Key& key) { keys_.insert(keys_.end(), key); }
  void clear_keys() { keys_.clear(); }

 protected:
  // The first key later than t (an upper bound by time).
  typename KeySet::const_iterator later_than_(float t) const {
    Key probe;
    probe.time = t;
    return keys_.upper_bound(probe);
  }

  // The range, the key count and the keys; every key read before a failure stays.
  void read_range_and_keys_(io::IStream& in) {
    io::read_int32(in, begin_time_);
    io::read_int32(in, end_time_);
    uint32_t count = 0;
    io::read_int32(in, count);
    if (in.failed()) return;
    // A count the bytes left cannot hold fails the stream before anything is read.
    int64_t left = in.bytes_left();
    if (left >= 0 && static_cast<int64_t>(count) * (stored_size<value_type>() + 4) > left) {
      in.set_state(io::eofbit | io::failbit);
      return;
    }
    for (uint32_t i = 0; i < count; ++i) {
      Key key;
      read_value(in, key.value);
      io::read_int32(in, key.time);
      if (in.failed()) break;
      insert_key(key);
    }
  }

  void write_range_and_keys_(io::OStream& out) const {
    io::write_int32(out, begin_time_);
    io::write_int32(out, end_time_);
    io::write_int32(out, static_cast<uint32_t>(keys_.size()));
    for (const Key& key : keys_) {
      write_value(out, key.value);
      io::write_int32(out, key.time);
    }
  }

  float begin_time_ = FLT_MAX;
  float end_time_ = FLT_MIN;  // the smallest positive normal float, as the format's tools set it
  KeySet keys_;
};

template <typename Key>
class LinearInterpolator : public InterpolatorBase<Key> {
 public:
  using value_type = typename Key::value_type;
  static constexpr int32_t version_merging = static_cast<int32_t>(0xFFFFFF00u);
  static constexpr int32_t version_current = static_cast<int32_t>(0xFFFFFF01u);

  // The first key's value before every key, the last key's at or after the last time, else
  // the blend of the two keys around t. With no keys, the value type's default.
  value_type value_at(float t) const {
    const auto& keys = this->keys_;
    if (keys.empty()) return value_type();
    auto next = this->later_than_(t);
    if (next == keys.begin()) return next->value;
    if (next == keys.end()) return keys.rbegin()->value;
    auto previous = std::prev(next);
    float u = (t - previous->time) / (next->time - previous->time);
    return blend(previous->value, next->value, u);
  }

  // The key at or before t and the one after it (null when t is outside the keys).
  std::pair<const Key*, const Key*> keys_around(float t) const {
    const auto& keys = this->keys_;
    if (keys.empty()) return {nullptr, nullptr};
    auto next = this->later_than_(t);
    if (next == keys.begin()) return {&*next, nullptr};
    if (next == keys.end()) return {&*keys.rbegin(), nullptr};
    return {&*std::prev(next), &*next};
  }

  void write(io::OStream& out) const override {
    io::write_int32(out, version_current);
    this->write_range_and_keys_(out);
  }

  // A first word that is no version is the begin time of a record without one: it goes
  // back to the stream, and that record's keys are added to those held.
  void read(io::IStream& in) override {
    int32_t version = 0;
    io::read_int32(in, version);
    if (in.failed()) return;
    if (version != version_merging && version != version_current) {
      unsigned char raw[4];
      for (int i = 0; i < 4; ++i) raw[i] = static_cast<unsigned char>(static_cast<uint32_t>(version) >> (8 * i));
      in.give_back(raw, 4);
      version = version_merging;
    }
    if (version == version_current) this->keys_.clear();
    this->read_range_and_keys_(in);
  }
};

template <typename Key>
class DiscreteInterpolator : public InterpolatorBase<Key> {
 public:
  using value_type = typename Key::value_type;

  // The last key at or before t; the first key before every key. With no keys, the value
  // type's default.
  value_type value_at(float t) const {
    const auto& keys = this->keys_;
    if (keys.empty()) return value_type();
    auto next = this->later_than_(t);
    if (next == keys.begin()) return next->value;
    return std::prev(next)->value;
  }

  void write(io::OStream& out) const override {
    io::write_uint8(out, 0);  // version
    this->write_range_and_keys_(out);
  }

  void read(io::IStream& in) override {
    uint8_t version = 0;
    in >> version;
    if (in.failed()) return;
    this->keys_.clear();
    this->read_range_and_keys_(in);
  }
};

}  // namespace g
}  // namespace zorel
