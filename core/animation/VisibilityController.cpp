/*
 * Drives the visibility of a scene object from one interpolator, which is stored by reference in
 * the controller's record. Reading a record also refreshes the key range, while set_interpolator
 * leaves that to a call of update_range.
 */
#include "core/animation/VisibilityController.h"

#include "core/animation/SceneTargets.h"
#include "core/io/RefsIo.h"

namespace zorel {
namespace lumora {
namespace a3d {

template <typename I>
void BasicVisibilityController<I>::write(io::OStream& out) const {
  g::Controller::write(out);
  io::write_int32(out, static_cast<int32_t>(0));  // version
  io::write_refs_ptr(out, interpolator_);
}

template <typename I>
void BasicVisibilityController<I>::read(io::IStream& in) {
  g::Controller::read(in);
  int32_t version = 0;
  io::read_int32(in, version);
  io::read_refs_ptr(in, interpolator_);
  update_range();
}

template <typename I>
void BasicVisibilityController<I>::update_range() {
  // Without an interpolator the range stays 100000 to 0, its begin after its end. Keys over 2 to 6
  // give 2 to 6.
  key_begin_ = 100000.0f;
  key_end_ = 0.0f;
  if (interpolator_) {
    if (interpolator_->begin_time() < 100000.0f) key_begin_ = interpolator_->begin_time();
    if (interpolator_->end_time() > 0.0f) key_end_ = interpolator_->end_time();
  }
  set_range_begin(key_begin_);
  set_range_end(key_end_);
}

template <typename I>
void BasicVisibilityController<I>::apply(float time) {
  if (!enabled()) return;
  float t = local_time(time);
  // An interpolator without keys has no value to give, so the object keeps the visibility it had.
  if (!interpolator_ || interpolator_->keys().empty()) return;
  if (a3d::Object* object = dynamic_cast<a3d::Object*>(target())) object->set_visibility(interpolator_->value_at(t));
}

// The template bodies are in this file, so each key type in use needs an instantiation here.
template class BasicVisibilityController<g::LinearInterpolator<g::LinearFloatKey>>;
template class BasicVisibilityController<g::DiscreteInterpolator<g::DiscreteFloatKey>>;

}  // namespace a3d
}  // namespace lumora
}  // namespace zorel
