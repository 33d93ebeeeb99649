#pragma once
// Throws a prize from a defeated pest (or the altar) to the free cell where it comes to
// rest: along a straight line at 500 pixels per second, arcing over it under gravity. A
// loaded game shows the prize at rest at once.
#include <memory>

#include "core/math/Point2.h"
#include "game/pests/Controller.h"

namespace zorel {
namespace lumora {
class GravityPath;
}

namespace green_vale {

class DroppedItem;
class PathFollower;

class DropBugPrizeController : public Controller {
 public:
  DropBugPrizeController();  // before reading
  DropBugPrizeController(const math::Point2I& from, const math::Point2I& to, std::shared_ptr<DroppedItem> item);
  ~DropBugPrizeController() override;
  // Its own path and follower where the source's are; a carried item is shared.
  DropBugPrizeController(const DropBugPrizeController& other);
  DropBugPrizeController& operator=(const DropBugPrizeController&) = delete;

  void update(float dt) override;
  void write(io::OStream& out) const override;
  void read(io::IStream& in) override;

  const math::Point2I& position() const { return position_; }
  const math::Point2I& target() const { return target_; }
  const std::shared_ptr<DroppedItem>& item() const { return item_; }

 private:
  void place_item_();

  math::Point2I position_{0, 0};
  math::Point2I target_{0, 0};
  std::shared_ptr<DroppedItem> item_;
  std::unique_ptr<lumora::GravityPath> path_;
  std::unique_ptr<PathFollower> follower_;
};

}  // namespace green_vale
}  // namespace zorel
