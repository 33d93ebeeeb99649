#include "game/shop/ShopButtonCtrl.h"

#include "engine/gfx/Graphics.h"
#include "engine/gfx/MemoryImage.h"
#include "game/shop/ControlSnapshot.h"

namespace zorel {
namespace green_vale {

ShopButtonCtrl::ShopButtonCtrl() = default;

ShopButtonCtrl::~ShopButtonCtrl() = default;

void ShopButtonCtrl::move_to(const math::Point2I& p) {
  if (p == target_) return;
  if (speed_ > 0) speed_ = -speed_;
  target_ = p;
  if (!snapshot_) snapshot_pending_ = true;
}

void ShopButtonCtrl::update(float dt) {
  if (!snapshot_ && !snapshot_pending_) return;
  // The window draws only what asked to be drawn again: every step of the fade changes the
  // whole holder (the back and its coin too, not only the label that hides and shows).
  mark_dirty();
  if (snapshot_pending_) {
    snapshot_pending_ = false;
    set_items_visible(true);
    snapshot_.reset();
    snapshot_ = snapshot_control(*this);
    set_items_visible(false);
  }
  alpha_ += speed_ * dt;
  if (alpha_ <= 0) {
    alpha_ = 0;
    speed_ = -speed_;
    set_position(target_);
    mark_dirty();
    snapshot_pending_ = true;
  } else if (alpha_ >= 1) {
    alpha_ = 1;
    snapshot_.reset();
    set_items_visible(true);
  }
}

void ShopButtonCtrl::on_draw(Nimb::Graphics* g) {
  if (!snapshot_) {
    ControlsHolder::on_draw(g);
    return;
  }
  // Through the drawing context, so that its clip holds: the window draws a frame part by
  // part, and a picture laid on past a part's edge would be blended again with the next part.
  g->PushState();
  g->SetColorizeImages(true);
  g->SetColor(Nimb::Color(255, 255, 255, static_cast<int>(alpha_ * 255)));
  g->SetDrawMode(0);
  g->DrawImage(snapshot_.get(), 0, 0);
  g->PopState();
}

}  // namespace green_vale
}  // namespace zorel
