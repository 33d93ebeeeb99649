#pragma once
// Controllers of a scene object's visibility, from linear or stepwise keys.
#include <cstdint>

#include "core/RefsPtr.h"
#include "core/animation/Controller.h"
#include "core/animation/Interpolators.h"

namespace zorel {
namespace lumora {
namespace a3d {

template <typename Interpolator>
class BasicVisibilityController : public g::Controller {
 public:
  // Controller record, version word, the interpolator as a counted reference.
  void write(io::OStream& out) const override;
  void read(io::IStream& in) override;
  // Sets the target object's visibility at the local time; without keys, or on a target
  // that is no scene object, nothing changes.
  void apply(float time) override;
  void update_range();

  const RefsPtr<Interpolator>& interpolator() const { return interpolator_; }
  void set_interpolator(const RefsPtr<Interpolator>& interpolator) { interpolator_ = interpolator; }
  float key_begin() const { return key_begin_; }
  float key_end() const { return key_end_; }

 private:
  RefsPtr<Interpolator> interpolator_;
  float key_begin_ = 0.0f;
  float key_end_ = 1.0f;
};

class VisibilityController : public BasicVisibilityController<g::LinearInterpolator<g::LinearFloatKey>> {};
class DiscreteVisibilityController : public BasicVisibilityController<g::DiscreteInterpolator<g::DiscreteFloatKey>> {};

}  // namespace a3d
}  // namespace lumora
}  // namespace zorel
