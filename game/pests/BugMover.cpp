#include "game/pests/BugMover.h"

#include "core/io/IStream.h"
#include "core/io/OStream.h"

namespace zorel {
namespace green_vale {

BugMover::BugMover(Bug* bug) : bug_(bug) {}

BugMover::BugMover(Bug* bug, const math::Point2F& position) : bug_(bug), position_(position), origin_(position) {}

BugMover::~BugMover() = default;

void BugMover::set_arriving(bool arriving) {
  arriving_ = arriving;
  attacking_ = false;
}

WayMap* BugMover::way_map_() const { return nullptr; }
bool BugMover::needs_steal_target_() const { return false; }
bool BugMover::attack_(float) { return false; }
void BugMover::walk_(float) {}
bool BugMover::route_to_(const WayMap::NodeIndex&, const WayMap::NodeIndex&) { return false; }
void BugMover::update_obstacle() {}
void BugMover::release_obstacle() {}
void BugMover::stop_attack_sound() {}
void BugMover::update(float) {}
void BugMover::choose_target() {}
void BugMover::random_walk() {}
bool BugMover::start_dig() { return false; }
void BugMover::write(io::OStream&) const {}
void BugMover::read(io::IStream&) {}

}  // namespace green_vale
}  // namespace zorel
