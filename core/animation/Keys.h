#pragma once
// Timed keys of the interpolators: the value first, then the time, in memory and in records.
#include <cstdint>

namespace zorel {
namespace g {

template <typename T>
struct LinearKey {
  using value_type = T;
  T value{};
  float time = 0;
};

template <typename T>
struct DiscreteKey {
  using value_type = T;
  T value{};
  float time = 0;
};

struct LinearFloatKey {
  using value_type = float;
  float value = 0;
  float time = 0;
};

struct DiscreteFloatKey {
  using value_type = float;
  float value = 0;
  float time = 0;
};

// Keys are kept ordered by time, one per time value.
struct KeyTimeOrder {
  template <typename Key>
  bool operator()(const Key& a, const Key& b) const {
    return a.time < b.time;
  }
};

}  // namespace g
}  // namespace zorel
