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
  Nimb::Image* destination = g->mDestImage;
  if (!destination) return;
  const Nimb::Rect source(0, 0, snapshot_->mWidth, snapshot_->mHeight);
  destination->Blt(snapshot_.get(), static_cast<int>(g->mTransX), static_cast<int>(g->mTransY), source,
                   Nimb::Color(255, 255, 255, static_cast<int>(alpha_ * 255)), 0);
}

}  // namespace green_vale
}  // namespace zorel
