#pragma once
// Carries a quest item that a defeated pest drops from the pest to the free cell where it
// comes to rest, accelerating from 500 pixels per second by 100 pixels per second every
// second. A loaded game shows the item at rest at once.
#include <memory>

#include "core/math/Point2.h"
#include "game/pests/Controller.h"

namespace zorel {
namespace lumora {
class PositionsPath;
class PositionsPathFollower;
}  // namespace lumora

namespace green_vale {

class QuestItem;

class DropBugItemController : public Controller {
 public:
  DropBugItemController();  // before reading
  DropBugItemController(const math::Point2I& from, const math::Point2I& to, std::shared_ptr<QuestItem> item);
  ~DropBugItemController() override;
  // Its own path and follower where the source's are; a carried item is shared.
  DropBugItemController(const DropBugItemController& other);
  DropBugItemController& operator=(const DropBugItemController&) = delete;

  void update(float dt) override;
  void write(io::OStream& out) const override;
  void read(io::IStream& in) override;

  const math::Point2I& position() const { return position_; }
  const math::Point2I& target() const { return target_; }
  const std::shared_ptr<QuestItem>& item() const { return item_; }

 private:
  void place_item_();

  math::Point2I position_{0, 0};
  math::Point2I target_{0, 0};
  std::shared_ptr<QuestItem> item_;
  std::unique_ptr<lumora::PositionsPath> path_;
  std::unique_ptr<lumora::PositionsPathFollower> follower_;
};

}  // namespace green_vale
}  // namespace zorel
