#pragma once
// The mouse cursor shows what a click would do. Each interaction mode has a cursor picture
// with a hot-spot offset and one of the engine's standard cursor numbers. With custom cursors
// on, the application draws the picture at the mouse over every frame (and the system cursor
// is hidden in the window); with them off only the engine cursor number takes effect. The
// engine cursor follows the mode either way.
//
// Modes, their cursor names and engine cursors: 0 "" (none, 11), 1 "normal" (arrow, 0),
// 2 "gather_product" (hand, 1), 3 "select" (1), 4 "select_helper" (1), 5 "pour" (wait, 10),
// 6 "attack" (move, 5; or the current weapon's cursor), 7 "buy" (1), 8 "sell" (1),
// 9 "talk" (1), 10 "helper_pour" (1); any other mode is like 0.
#include <map>
#include <memory>
#include <string>

#include "core/lumora/properties/LumoraPropertyHolder.h"
#include "core/math/Point2.h"
#include "core/math/Vector2.h"
#include "game/app/CursorModes.h"

namespace Nimb {
class Graphics;
class Image;
}  // namespace Nimb

namespace zorel {
namespace green_vale {

std::string cursor_mode_name(int mode);
int engine_cursor_for_mode(int mode);

class CursorManager {
 public:
  // One cursor picture: "data/cursors/<name>" of the image cache's group "cursor", drawn at
  // the mouse plus the "offset" of "root/cursors/<name>".
  struct CursorData {
    Nimb::Image* image = nullptr;
    math::Vector2I offset{0, 0};
    std::unique_ptr<lumora::LumoraPropertyHolder> holder;
  };

  CursorManager();
  ~CursorManager();
  CursorManager(const CursorManager&) = delete;
  CursorManager& operator=(const CursorManager&) = delete;

  // On: loads the pictures of modes 1 to 10 and selects "normal". Off: drops them and
  // releases the cache's "cursor" group.
  void enable(bool on);
  bool is_enabled() const { return enabled_; }
  // Nothing when the mode is already current; else picks (and loads on first use) the
  // mode's picture and sets the engine cursor.
  void set_mode(int mode);
  int mode() const { return mode_; }
  // Makes ready to draw (make_ready_to_draw) the pictures of the modes a farm day shows at
  // any click: normal, gather_product, select, select_helper, pour, attack (the weapon's) and
  // helper_pour, loading those not loaded. Nothing while disabled.
  void make_day_cursors_ready();
  // The cursor name of mode 6 (the current weapon's); empty: "attack".
  void set_weapon_cursor(const std::string& name) { weapon_cursor_ = name; }
  void set_position(const math::Point2I& position) { position_ = position; }
  math::Point2I position() const { return position_; }
  // Follows a hand or arrow that a button or widget set meanwhile (nothing while disabled).
  void follow_engine_cursor();
  // Follows the engine cursor, then draws the current picture; nothing while disabled.
  void draw(Nimb::Graphics* g);
  // Where the current picture lies, and the picture: what a draw would change. An empty
  // rectangle and no picture while disabled or without one.
  struct Look {
    int x = 0, y = 0, width = 0, height = 0;
    const Nimb::Image* image = nullptr;
    bool operator==(const Look& o) const {
      return x == o.x && y == o.y && width == o.width && height == o.height && image == o.image;
    }
    bool operator!=(const Look& o) const { return !(*this == o); }
  };
  Look look() const;

  // The current picture, or null.
  const CursorData* current() const { return current_.get(); }

 private:
  std::shared_ptr<CursorData> load_(const std::string& name);
  // The mode's picture (the weapon's for mode 6), loaded on first use.
  std::shared_ptr<CursorData> cursor_of_(int mode);

  bool enabled_ = false;
  math::Point2I position_{0, 0};
  int engine_cursor_ = 0;
  int mode_ = 0;
  std::string weapon_cursor_;
  std::shared_ptr<CursorData> current_;
  std::map<std::string, std::shared_ptr<CursorData>> cursors_;
};

}  // namespace green_vale
}  // namespace zorel
