/*
 * Keeps waiting hint ids in one list per group and opens them one at a time as modal screens.
 * show_next takes ids from the front of a list and passes each to show, which sets the user's flag
 * and holds the new screen in current_. While current_ is set show refuses, so show_next drops it
 * first. Balloon points sit in a map of their own, so they may be set before or after the id is
 * queued and outlast it. load must read the fields in the order save writes them.
 */
#include "game/progress/TutorialManager.h"

#include <algorithm>

#include "core/io/IStream.h"
#include "core/io/OStream.h"
#include "core/lumora/screens/Screen.h"
#include "game/state/GameServices.h"
#include "game/state/SavedContainers.h"

namespace zorel {
namespace green_vale {

TutorialManager::TutorialManager() = default;
TutorialManager::~TutorialManager() = default;

// The search covers one group only: an id may wait in two groups, and the user's flag then stops
// the second showing.
bool TutorialManager::queue(const std::string& group, const std::string& id) {
  std::list<std::string>& ids = queues_[group];
  if (std::find(ids.begin(), ids.end(), id) != ids.end()) return false;
  ids.push_back(id);
  return true;
}

void TutorialManager::set_position(const std::string& group, const std::string& id, const math::Point2I& point) {
  positions_[group][id] = point;
}

bool TutorialManager::find_position(const std::string& group, const std::string& id, math::Point2I& point) const {
  auto in_group = positions_.find(group);
  if (in_group == positions_.end()) return false;
  auto found = in_group->second.find(id);
  if (found == in_group->second.end()) return false;
  point = found->second;
  return true;
}

bool TutorialManager::show(GameSession* session, const std::string& group, const std::string& id) {
  GameServices& services = GameServices::get();
  if (current_ || services.user_has_flag(session, id)) return false;
  // Set before anything can fail or be switched off: an id met while hints are off, or whose
  // screen cannot be made, is spent and will not open later.
  services.set_user_flag(session, id);
  if (!enabled_) return true;  // seen without being shown
  current_ = services.make_tutorial_screen(session, id);
  if (!current_) return false;
  math::Point2I point;
  if (!group.empty() && find_position(group, id, point)) services.place_balloon(*current_, point);
  services.push_modal(session, *current_);
  return true;
}

bool TutorialManager::show_next(GameSession* session, const std::string& group) {
  // Without this, show would refuse each id and the loop below would empty the list with nothing
  // shown.
  current_.reset();
  auto found = queues_.find(group);
  if (found == queues_.end()) return false;
  std::list<std::string>& ids = found->second;
  bool shown = false;
  // Seen ids are dropped on the way: with a and b waiting and a already seen, both leave the list
  // and b opens. With hints off, one unseen id is used up per call.
  while (!ids.empty() && !shown) {
    const std::string id = ids.front();
    ids.pop_front();
    shown = show(session, group, id);
  }
  if (ids.empty()) queues_.erase(found);
  return shown && enabled_;
}

void TutorialManager::save(io::OStream& out) const {
  io::write_int32(out, int32_t{1});
  io::write_int32(out, static_cast<int32_t>(queues_.size()));
  for (const auto& group : queues_) {
    io::write_string(out, group.first);
    io::write_string_list(out, group.second);
  }
  io::write_int32(out, static_cast<int32_t>(positions_.size()));
  for (const auto& group : positions_) {
    io::write_string(out, group.first);
    io::write_int32(out, static_cast<int32_t>(group.second.size()));
    for (const auto& entry : group.second) {
      io::write_string(out, entry.first);
      io::write_int32(out, entry.second.x());
      io::write_int32(out, entry.second.y());
    }
  }
  io::write_bool(out, enabled_);
}

void TutorialManager::load(io::IStream& in) {
  int32_t version = 0;
  io::read_int32(in, version);
  queues_.clear();
  const int32_t groups = io::read_container_count(in, 8);
  for (int32_t g = 0; g < groups && !in.failed(); ++g) {
    std::string name;
    in.read_string(name);
    std::list<std::string>& ids = queues_[name];
    const int32_t count = io::read_container_count(in, 4);
    for (int32_t i = 0; i < count && !in.failed(); ++i) {
      std::string id;
      in.read_string(id);
      if (!in.failed()) ids.push_back(id);
    }
  }
  positions_.clear();
  const int32_t position_groups = io::read_container_count(in, 8);
  for (int32_t g = 0; g < position_groups && !in.failed(); ++g) {
    std::string name;
    in.read_string(name);
    std::map<std::string, math::Point2I>& points = positions_[name];
    const int32_t count = io::read_container_count(in, 12);
    for (int32_t i = 0; i < count && !in.failed(); ++i) {
      std::string id;
      int32_t x = 0, y = 0;
      in.read_string(id);
      io::read_int32(in, x);
      io::read_int32(in, y);
      if (!in.failed()) points[id] = math::Point2I(x, y);
    }
  }
  // A version below 1 leaves the switch as it stands.
  if (version >= 1) io::read_bool(in, enabled_);
}

}  // namespace green_vale
}  // namespace zorel
