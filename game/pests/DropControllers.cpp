// The three drop controllers: each owns a two-point path and a follower over it.
#include "core/io/IStream.h"
#include "core/io/OStream.h"
#include "core/lumora/GravityPath.h"
#include "core/lumora/app/PositionsPath.h"
#include "core/lumora/gui/layout/PositionsPathFollower.h"
#include "game/pests/DropBugItemController.h"
#include "game/pests/DropBugPrizeController.h"
#include "game/pests/DropProductController.h"
#include "game/pests/PathFollower.h"

namespace zorel {
namespace green_vale {

namespace {

constexpr float kDropSpeed = 500.0f;
constexpr float kDropAcceleration = 100.0f;

// Half up, truncated toward zero: -0.7 gives 0.
int round_coordinate(float v) { return static_cast<int>(v + 0.5f); }

void write_point(io::OStream& out, const math::Point2I& p) {
  io::write_int32(out, p.x());
  io::write_int32(out, p.y());
}

void read_point(io::IStream& in, math::Point2I& p) {
  int32_t x = 0, y = 0;
  io::read_int32(in, x);
  io::read_int32(in, y);
  p = math::Point2I(x, y);
}

// The version word, then the base record.
void write_head(io::OStream& out, const Controller& controller) {
  io::write_int32(out, 0);
  controller.Controller::write(out);
}

void read_head(io::IStream& in, Controller& controller) {
  int32_t version = 0;
  io::read_int32(in, version);  // one layout so far
  controller.Controller::read(in);
}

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

DropProductController::DropProductController(const math::Point2I& from, const math::Point2I& to)
    : DropProductController() {
  position_ = math::Vector2F(static_cast<float>(from.x()), static_cast<float>(from.y()));
  target_ = to;
  start_follower(*path_, *follower_, from, to);
}

DropProductController::~DropProductController() = default;

void DropProductController::update(float dt) {
  if (is_done()) return;
  follower_->set_speed(follower_->speed() + dt * kDropAcceleration);
  follower_->update(dt);
  position_ = follower_->position();
  if (follower_->is_finished()) finish();
}

void DropProductController::write(io::OStream& out) const {
  write_head(out, *this);
  write_point(out, target_);
}

void DropProductController::read(io::IStream& in) {
  read_head(in, *this);
  read_point(in, target_);
  position_ = math::Vector2F(static_cast<float>(target_.x()), static_cast<float>(target_.y()));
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
  place_item_();
}

DropBugItemController::~DropBugItemController() = default;

void DropBugItemController::update(float dt) {
  if (is_done()) return;
  follower_->set_speed(follower_->speed() + dt * kDropAcceleration);
  follower_->update(dt);
  const math::Vector2F& p = follower_->position();
  position_ = math::Point2I(round_coordinate(p.x()), round_coordinate(p.y()));
  place_item_();
  if (follower_->is_finished()) finish();
}

void DropBugItemController::write(io::OStream& out) const {
  write_head(out, *this);
  write_point(out, position_);
  write_point(out, target_);
}

void DropBugItemController::read(io::IStream& in) {
  read_head(in, *this);
  read_point(in, position_);
  read_point(in, target_);
  position_ = target_;
  place_item_();
  finish();
}

void DropBugItemController::place_item_() {}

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

DropBugPrizeController::~DropBugPrizeController() = default;

void DropBugPrizeController::update(float dt) {
  if (is_done()) return;
  follower_->update(dt);
  float x = 0.0f, y = 0.0f;
  follower_->position(x, y);
  position_ = math::Point2I(round_coordinate(x), round_coordinate(y + follower_->height()));
  place_item_();
  if (follower_->is_finished()) finish();
}

void DropBugPrizeController::write(io::OStream& out) const {
  write_head(out, *this);
  write_point(out, position_);
  write_point(out, target_);
}

void DropBugPrizeController::read(io::IStream& in) {
  read_head(in, *this);
  read_point(in, position_);
  read_point(in, target_);
  position_ = target_;
  place_item_();
  finish();
}

void DropBugPrizeController::place_item_() {}

}  // namespace green_vale
}  // namespace zorel
