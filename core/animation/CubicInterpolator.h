#pragma once
// A smooth 2-D curve through timed points: one cubic Hermite segment between each pair of
// keys, with tangents from the tension, continuity and bias rule and optional fixed
// tangents at both ends. The game flies products, water and prizes along such arcs.
#include <vector>

#include "core/io/Object.h"
#include "core/math/Vector2.h"

namespace zorel {
namespace g {

using math::Vector2F;

class CubicInterpolator : public io::Object {
 public:
  struct Key {
    Vector2F value{0, 0};
    float time = 0;
    Vector2F leaving_tangent{0, 0};
    Vector2F arriving_tangent{0, 0};
  };

  void add_key(const Key& key);
  void add_key(const Vector2F& value, float time);
  void clear_keys();
  // Sorts the keys by time and computes their tangents.
  void prepare();
  // Prepares when needed. Before the first key the first point, after the last the last; a
  // curve of one key is that point everywhere, one without keys the origin.
  Vector2F value_at(float time);

  void write(io::OStream& out) const override;
  // Takes the stored tangents as they are: a curve stored prepared is evaluated with them.
  void read(io::IStream& in) override;

  const std::vector<Key>& keys() const { return keys_; }
  float bias() const { return bias_; }
  float tension() const { return tension_; }
  float continuity() const { return continuity_; }
  bool tangents_valid() const { return tangents_valid_; }
  void set_bias(float b) { bias_ = b; }
  void set_tension(float t) { tension_ = t; }
  void set_continuity(float c) { continuity_ = c; }
  void set_start_tangent(const Vector2F& t, bool use) {
    start_tangent_ = t;
    use_start_tangent_ = use;
  }
  void set_end_tangent(const Vector2F& t, bool use) {
    end_tangent_ = t;
    use_end_tangent_ = use;
  }

 private:
  std::vector<Key> keys_;
  float bias_ = 0;
  float tension_ = 0;
  float continuity_ = 0;
  bool tangents_valid_ = false;
  bool use_start_tangent_ = false;
  bool use_end_tangent_ = false;
  Vector2F start_tangent_{0, 0};
  Vector2F end_tangent_{0, 0};
};

}  // namespace g
}  // namespace zorel
