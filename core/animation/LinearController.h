#pragma once
// Controllers of one value read from a linear interpolator (or a fixed value without one),
// and the method controllers that hand that value to one setter of their target.
#include <cfloat>
#include <cstdint>

#include "core/Log.h"
#include "core/RefsPtr.h"
#include "core/animation/ControlledObj.h"
#include "core/animation/Controller.h"
#include "core/animation/Interpolators.h"
#include "core/animation/KeyValues.h"
#include "core/io/RefsIo.h"

namespace zorel {
namespace g {

template <typename T>
class LinearController : public Controller {
 public:
  using Interpolator = LinearInterpolator<LinearKey<T>>;

  // A copy shares the interpolator of its source.
  LinearController() = default;
  LinearController(const LinearController&) = default;
  LinearController& operator=(const LinearController&) = default;

  void apply(float time) override {
    if (!enabled()) return;
    float t = local_time(time);
    set_value(interpolator_ ? interpolator_->value_at(t) : value_);
  }
  virtual void set_value(const T& value) = 0;

  void write(io::OStream& out) const override {
    Controller::write(out);
    io::write_uint8(out, 0);  // version
    io::write_refs_ptr(out, interpolator_);
    write_value(out, value_);
  }
  // The range read with the controller record gives way to the interpolator's.
  void read(io::IStream& in) override {
    Controller::read(in);
    uint8_t version = 0;
    in >> version;
    io::read_refs_ptr(in, interpolator_);
    read_value(in, value_);
    update_range();
  }

  // Takes the interpolator's time range as the controller's range.
  void update_range() {
    key_begin_ = FLT_MAX;
    key_end_ = 0.0f;
    if (interpolator_) {
      if (interpolator_->begin_time() < FLT_MAX) key_begin_ = interpolator_->begin_time();
      if (interpolator_->end_time() > 0.0f) key_end_ = interpolator_->end_time();
    }
    set_range_begin(key_begin_);
    set_range_end(key_end_);
  }

  const RefsPtr<Interpolator>& interpolator() const { return interpolator_; }
  void set_interpolator(const RefsPtr<Interpolator>& interpolator) { interpolator_ = interpolator; }
  const T& value() const { return value_; }
  void set_fixed_value(const T& value) { value_ = value; }
  float key_begin() const { return key_begin_; }
  float key_end() const { return key_end_; }

 private:
  RefsPtr<Interpolator> interpolator_;
  T value_{};
  float key_begin_ = 0.0f;
  float key_end_ = 1.0f;
};

// The channel method controllers report wrong targets to.
LogCategory& animation_log();

template <typename Target, typename T, void (Target::*Setter)(T)>
class MethodLinearController : public LinearController<T> {
 public:
  // A target of another class is left alone (and reported), never called as this one.
  void set_value(const T& value) override {
    Target* target = dynamic_cast<Target*>(this->target());
    if (!target) {
      if (!reported_) animation_log().entry() << "Method controller applied to an object of another class." << std::endl;
      reported_ = true;
      return;
    }
    (target->*Setter)(value);
  }

 private:
  bool reported_ = false;
};

}  // namespace g
}  // namespace zorel
