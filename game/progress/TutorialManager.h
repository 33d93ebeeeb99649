#pragma once
// Tutorial hints: game objects queue hint ids per screen group ("farm_" + location, "shop_" +
// location, "town_" + town, "global_map", "bouquets"), optionally with the screen point the
// balloon points at; each screen, while on top, shows the next queued hint of its group. A
// hint is shown once per user: the user's flags remember the ids already seen.
#include <list>
#include <map>
#include <memory>
#include <string>

#include "core/math/Point2.h"

namespace zorel {
namespace io {
class IStream;
class OStream;
}  // namespace io
namespace screens {
class Screen;
}

namespace green_vale {

class GameSession;

class TutorialManager {
 public:
  TutorialManager();
  ~TutorialManager();
  TutorialManager(const TutorialManager&) = delete;
  TutorialManager& operator=(const TutorialManager&) = delete;

  void set_enabled(bool enabled) { enabled_ = enabled; }
  bool is_enabled() const { return enabled_; }

  // Appends the id unless the group's list holds it; true when appended.
  bool queue(const std::string& group, const std::string& id);
  void set_position(const std::string& group, const std::string& id, const math::Point2I& point);
  bool find_position(const std::string& group, const std::string& id, math::Point2I& point) const;

  // Marks the hint seen for the user and, when hints are on, pushes its screen; false when
  // the user saw it already or a hint screen is held.
  bool show(GameSession* session, const std::string& group, const std::string& id);
  // Drops the held screen, then shows the first unseen id of the group; true only when a
  // screen was opened.
  bool show_next(GameSession* session, const std::string& group);

  // Version 1: queues, positions, the enabled switch.
  void save(io::OStream& out) const;
  void load(io::IStream& in);

  const std::map<std::string, std::list<std::string>>& queues() const { return queues_; }
  screens::Screen* current() const { return current_.get(); }

 private:
  std::unique_ptr<screens::Screen> current_;
  bool enabled_ = true;
  std::map<std::string, std::list<std::string>> queues_;
  std::map<std::string, std::map<std::string, math::Point2I>> positions_;
};

}  // namespace green_vale
}  // namespace zorel
