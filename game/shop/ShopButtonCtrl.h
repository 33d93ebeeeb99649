#pragma once
// A holder of shop buttons that, moved to a new place, fades out, jumps and fades in again.
// While it fades it shows a picture of its contents instead of the real controls.
#include <memory>

#include "core/math/Point2.h"
#include "game/hud/ControlsHolder.h"

namespace Nimb {
class MemoryImage;
}

namespace zorel {
namespace green_vale {

class ShopButtonCtrl : public ControlsHolder {
 public:
  ShopButtonCtrl();
  ~ShopButtonCtrl() override;

  // Starts a fade-out towards p; nothing when p is the current target.
  void move_to(const math::Point2I& p);
  void update(float dt);
  void on_draw(Nimb::Graphics* g) override;

  float alpha() const { return alpha_; }
  bool has_snapshot() const { return snapshot_ != nullptr; }
  const math::Point2I& target() const { return target_; }

 private:
  math::Point2I target_{0, 0};
  float alpha_ = 1.0f;
  float speed_ = 8.0f;
  bool snapshot_pending_ = false;
  std::shared_ptr<Nimb::MemoryImage> snapshot_;
};

}  // namespace green_vale
}  // namespace zorel
