#include "game/pests/ComeUpControlFromPointController.h"

#include "core/LockStep.h"
#include "engine/gfx/Graphics.h"
#include "engine/gfx/Image.h"

namespace zorel {
namespace green_vale {

ComeUpControlFromPointController::ComeUpControlFromPointController(
    std::shared_ptr<Nimb::Image> image, const math::Point2I& from, const math::Point2I& to,
    const math::Dimensions2I& size, float duration, std::function<void()> on_done, lumora::Control* control,
    bool reverse)
    : from_(from),
      to_(to),
      size_(size),
      control_(control),
      reverse_(reverse),
      duration_(duration),
      image_(std::move(image)),
      on_done_(std::move(on_done)),
      blocker_(std::make_shared<AllEventsHandler>()) {
  if (control_) control_->add_child(blocker_.get());
}

ComeUpControlFromPointController::~ComeUpControlFromPointController() = default;

void ComeUpControlFromPointController::update(float dt) {
  // Done is final: the callback runs once even when the owner updates a finished one.
  // It steps only after a drawn frame; a run in lock-step (a demo, a scripted player), which
  // does not hold when frames were drawn, steps it with every update.
  if ((!drawn_ && !lock_step()) || is_done()) return;
  drawn_ = false;
  elapsed_ += dt;
  if (duration_ <= elapsed_) {
    // The blocker detaches itself from the owner when it goes.
    blocker_.reset();
    finish();
    if (on_done_) on_done_();
  }
  if (control_) control_->mark_dirty();
}

void ComeUpControlFromPointController::draw(Nimb::Graphics& g) {
  drawn_ = true;
  float t = duration_ > 0 ? elapsed_ / duration_ : 1.0f;
  if (reverse_) t = 1.0f - t;
  const int x = static_cast<int>(from_.x() + (to_.x() - from_.x()) * t + 0.5f);
  const int y = static_cast<int>(from_.y() + (to_.y() - from_.y()) * t + 0.5f);
  const int w = static_cast<int>(size_.width() * t + 0.5f);
  const int h = static_cast<int>(size_.height() * t + 0.5f);
  if (image_) g.DrawImageStretched(image_.get(), x, y, w, h);
}

}  // namespace green_vale
}  // namespace zorel
