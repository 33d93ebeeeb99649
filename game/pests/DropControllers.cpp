// The three drop controllers: each owns a two-point path and a follower over it.
#include "core/io/IStream.h"
#include "core/io/OStream.h"
#include "core/io/RefsIo.h"
#include "core/lumora/paths/GravityPath.h"
#include "core/lumora/paths/PositionsPath.h"
#include "core/lumora/paths/PositionsPathFollower.h"
#include "game/pests/DropBugItemController.h"
#include "game/pests/DropBugPrizeController.h"
#include "game/pests/DropProductController.h"
#include "game/items/DroppedItem.h"
#include "game/items/ItemStreams.h"
#include "game/items/QuestItem.h"
#include "game/pests/PathFollower.h"

namespace zorel {
namespace green_vale {

namespace {

// The prize flight keeps this speed to its end; the product and the quest item only start with it.
constexpr float kDropSpeed = 500.0f;
// Added before the follower moves, so a first step with dt 0.1 already runs at 510.
constexpr float kDropAcceleration = 100.0f;

// Half up, truncated toward zero: -0.7 gives 0.
int round_coordinate(float v) { return static_cast<int>(v + 0.5f); }

// The version word, then the base record.
void write_head(io::OStream& out, const Controller& controller) {
  io::write_int32(out, 0);
  // The qualified name picks the base record. A plain controller.write(out) would dispatch to the
  // derived write, which comes back here without end.
  controller.Controller::write(out);
}

// Takes two version words in a row, the derived record's here and the base's own inside
// Controller::read, then the done flag.
void read_head(io::IStream& in, Controller& controller) {
  int32_t version = 0;
  io::read_int32(in, version);  // one layout so far
  controller.Controller::read(in);
}

// The item flights' records: head, position, target and the item as a shared reference. A
// read flight is at rest: the item lies on the target.
template <typename Item>
void write_flight(io::OStream& out, const Controller& controller, const math::Point2I& position,
                  const math::Point2I& target, const std::shared_ptr<Item>& item) {
  // read_flight takes the fields in this same order, so a change here needs the same change there.
  write_head(out, controller);
  write_point(out, position);
  write_point(out, target);
  io::write_ref(out, item);
}

template <typename Item>
void read_flight(io::IStream& in, Controller& controller, math::Point2I& position, math::Point2I& target,
                 std::shared_ptr<Item>& item) {
  read_head(in, controller);
  read_point(in, position);
  read_point(in, target);
  io::read_ref(in, item);
  // The saved position is read only to keep the stream in step. The record holds neither path nor
  // speed, so a flight cannot go on from where it was.
  position = target;
}

// A template because the prize uses other path and follower types than the product and the quest
// item; it needs only add, set_speed and start from them.
template <typename Path, typename Follower>
void start_follower(Path& path, Follower& follower, const math::Point2I& from, const math::Point2I& to) {
  path.add(from);
  path.add(to);
  follower.set_speed(kDropSpeed);
  follower.start(false);
}

}  // namespace

// Product --------------------------------------------------------------------------------

DropProductController::DropProductController()
    : path_(std::make_unique<lumora::PositionsPath>()),
      follower_(std::make_unique<lumora::PositionsPathFollower>(path_.get())) {}

// The delegated constructor has already built the path and the follower over it, so here they only
// need their points and speed.
DropProductController::DropProductController(const math::Point2I& from, const math::Point2I& to)
    : DropProductController() {
  position_ = math::Vector2F(static_cast<float>(from.x()), static_cast<float>(from.y()));
  target_ = to;
  start_follower(*path_, *follower_, from, to);
}

// The follower is copied onto the new path, not the source's, so neither flight depends on the
// other's lifetime. This relies on path_ being declared before follower_, since members are
// initialised in declaration order.
DropProductController::DropProductController(const DropProductController& other)
    : Controller(other),
      position_(other.position_),
      target_(other.target_),
      path_(std::make_unique<lumora::PositionsPath>(*other.path_)),
      follower_(std::make_unique<lumora::PositionsPathFollower>(*other.follower_, path_.get())) {}

// Defined here because the header only forward-declares the path and follower, and unique_ptr
// needs the complete types to delete them.
DropProductController::~DropProductController() = default;

void DropProductController::update(float dt) {
  if (is_done()) return;
  follower_->set_speed(follower_->speed() + dt * kDropAcceleration);
  follower_->update(dt);
  position_ = follower_->position();
  // Tested after the position is stored, so the last point of the flight stays readable once
  // update has begun to return early.
  if (follower_->is_finished()) finish();
}

// The target is enough, because reading always puts the product there.
void DropProductController::write(io::OStream& out) const {
  write_head(out, *this);
  write_point(out, target_);
}

void DropProductController::read(io::IStream& in) {
  read_head(in, *this);
  read_point(in, target_);
  position_ = math::Vector2F(static_cast<float>(target_.x()), static_cast<float>(target_.y()));
  // Overrides the done flag just read: a flight saved halfway has false in its record but must not
  // run, as its path was not saved.
  finish();
}

// Quest item -----------------------------------------------------------------------------

DropBugItemController::DropBugItemController()
    : path_(std::make_unique<lumora::PositionsPath>()),
      follower_(std::make_unique<lumora::PositionsPathFollower>(path_.get())) {}

DropBugItemController::DropBugItemController(const math::Point2I& from, const math::Point2I& to,
                                             std::shared_ptr<QuestItem> item)
    : DropBugItemController() {
  position_ = from;
  target_ = to;
  item_ = std::move(item);
  start_follower(*path_, *follower_, from, to);
  // Puts the item at the start point at once, so it does not show elsewhere before the first
  // update.
  place_item_();
}

// Both copies hold the same item, so if both are updated each of them moves it.
DropBugItemController::DropBugItemController(const DropBugItemController& other)
    : Controller(other),
      position_(other.position_),
      target_(other.target_),
      item_(other.item_),
      path_(std::make_unique<lumora::PositionsPath>(*other.path_)),
      follower_(std::make_unique<lumora::PositionsPathFollower>(*other.follower_, path_.get())) {}

DropBugItemController::~DropBugItemController() = default;

void DropBugItemController::update(float dt) {
  if (is_done()) return;
  follower_->set_speed(follower_->speed() + dt * kDropAcceleration);
  follower_->update(dt);
  const math::Vector2F& p = follower_->position();
  // The follower's position is fractional while the item takes whole coordinates: 12.5 becomes 13
  // and 12.4 becomes 12. The rounding does not feed back into the flight, so no error builds up.
  position_ = math::Point2I(round_coordinate(p.x()), round_coordinate(p.y()));
  place_item_();
  if (follower_->is_finished()) finish();
}

void DropBugItemController::write(io::OStream& out) const { write_flight(out, *this, position_, target_, item_); }

void DropBugItemController::read(io::IStream& in) {
  read_flight(in, *this, position_, target_, item_);
  // Must come after read_flight, which has set the position to the target and filled the item.
  place_item_();
  finish();
}

// An empty item pointer is allowed: the flight then runs its course and moves nothing.
void DropBugItemController::place_item_() {
  if (item_) item_->set_position(position_);
}

// Prize ----------------------------------------------------------------------------------

DropBugPrizeController::DropBugPrizeController()
    : path_(std::make_unique<lumora::GravityPath>()), follower_(std::make_unique<PathFollower>(path_.get())) {}

DropBugPrizeController::DropBugPrizeController(const math::Point2I& from, const math::Point2I& to,
                                               std::shared_ptr<DroppedItem> item)
    : DropBugPrizeController() {
  position_ = from;
  target_ = to;
  item_ = std::move(item);
  start_follower(*path_, *follower_, from, to);
  place_item_();
}

DropBugPrizeController::DropBugPrizeController(const DropBugPrizeController& other)
    : Controller(other),
      position_(other.position_),
      target_(other.target_),
      item_(other.item_),
      path_(std::make_unique<lumora::GravityPath>(*other.path_)),
      follower_(std::make_unique<PathFollower>(*other.follower_, path_.get())) {}

DropBugPrizeController::~DropBugPrizeController() = default;

// Unlike the other two flights it leaves the follower's speed alone; the arc comes from the
// height, not from acceleration.
void DropBugPrizeController::update(float dt) {
  if (is_done()) return;
  follower_->update(dt);
  float x = 0.0f, y = 0.0f;
  follower_->position(x, y);
  // The height is added before rounding: y 100.4 with height -20.2 gives 80.2 and so 80, while
  // rounding the two apart would give 100 - 19 = 81.
  position_ = math::Point2I(round_coordinate(x), round_coordinate(y + follower_->height()));
  place_item_();
  if (follower_->is_finished()) finish();
}

void DropBugPrizeController::write(io::OStream& out) const { write_flight(out, *this, position_, target_, item_); }

void DropBugPrizeController::read(io::IStream& in) {
  read_flight(in, *this, position_, target_, item_);
  place_item_();
  // Without this the next update would run the follower and pull the item off its resting place.
  finish();
}

void DropBugPrizeController::place_item_() {
  if (item_) item_->move_to(position_);
}

}  // namespace green_vale
}  // namespace zorel
