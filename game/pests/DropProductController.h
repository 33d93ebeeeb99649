#pragma once
// Carries the point of a product falling from a plant to the free cell where it comes to
// rest; the flying product that shows it copies the point every frame. It accelerates from
// 500 pixels per second by 100 pixels per second every second. A loaded game shows the
// product at rest at once.
#include <memory>

#include "core/math/Point2.h"
#include "core/math/Vector2.h"
#include "game/pests/Controller.h"

namespace zorel {
namespace lumora {
class PositionsPath;
class PositionsPathFollower;
}  // namespace lumora

namespace green_vale {

class DropProductController : public Controller {
 public:
  DropProductController();  // before reading
  DropProductController(const math::Point2I& from, const math::Point2I& to);
  ~DropProductController() override;
  // Its own path and follower where the source's are; a carried item is shared.
  DropProductController(const DropProductController& other);
  DropProductController& operator=(const DropProductController&) = delete;

  void update(float dt) override;
  void write(io::OStream& out) const override;
  void read(io::IStream& in) override;

  // Unrounded.
  const math::Vector2F& position() const { return position_; }
  const math::Point2I& target() const { return target_; }

 private:
  math::Vector2F position_{0.0f, 0.0f};
  math::Point2I target_{0, 0};
  std::unique_ptr<lumora::PositionsPath> path_;
  std::unique_ptr<lumora::PositionsPathFollower> follower_;
};

}  // namespace green_vale
}  // namespace zorel
