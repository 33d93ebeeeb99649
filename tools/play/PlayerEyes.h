#pragma once
// What the scripted player sees, and nothing more: the screen on top of the stack, the
// controls it shows (where they stand, whether they take a click), and the figures the HUD
// shows. It only reads; the player acts through window messages alone.
#include <string>
#include <vector>

#include "core/math/Point2.h"

namespace zorel {
namespace screens {
class Screen;
}
namespace green_vale {
class App;
class GameSession;
}  // namespace green_vale
}  // namespace zorel

namespace play {

namespace gv = zorel::green_vale;

struct SeenControl {
  std::string path;  // the control's property path, "root/.../name"
  int x = 0, y = 0, width = 0, height = 0;  // in the window
  bool enabled = false;
  int centre_x() const { return x + width / 2; }
  int centre_y() const { return y + height / 2; }
};

struct SeenFigures {
  bool in_game = false;
  int day = 0;
  int money = 0;
  int experience = 0;
  int level = 0;
  int medals = 0;  // gained so far in this game
};

// Something on the field worth a click, where the player sees it.
struct FieldTarget {
  enum Kind { pest, product, thirsty, prize };
  Kind kind = pest;
  int x = 0, y = 0;
};

struct FieldView {
  bool on_field = false;  // a farm day is being played
  int seconds_left = 0;   // of the day, as the dial shows it
  std::vector<FieldTarget> targets;  // pests first, then what the cursor offers to take
};

struct WindowPoint {
  int x = 0, y = 0;
};

class PlayerEyes {
 public:
  PlayerEyes(gv::GameSession& session, gv::App& app) : session_(session), app_(app) {}

  // The top screen's name (its skin path where it has no name); empty with no screen.
  std::string screen() const;
  // The visible controls of the top screen, back to front.
  std::vector<SeenControl> controls() const;
  // The frontmost visible, enabled control whose path ends with `name`; null if none.
  bool find(const std::string& name, SeenControl& out) const;
  SeenFigures figures() const;
  // The field of the current farm: where the pests crawl, and the points over the plants at
  // which the pointer offers to gather or to water (found as the cursor shows them).
  FieldView field() const;
  // On the map: the towns that take a click, in the map's order.
  std::vector<SeenControl> map_towns() const;
  // In a town: its quest givers (`has_new`: the mark over one offering a talk), and the large
  // picture of the one chosen, which a click turns into the talk.
  struct Holder {
    SeenControl where;
    bool has_new = false;
  };
  std::vector<Holder> town_holders() const;
  bool large_holder(SeenControl& out) const;
  // The beds of the current farm that hold a plant, and those that stand empty.
  int planted_beds() const;
  int empty_beds() const;
  // In the farm shop's plant chooser: the plants within the money, a point on each picture.
  std::vector<WindowPoint> affordable_seeds() const;
  // In the farm shop: where the beds still for sale stand, faint on the field.
  std::vector<WindowPoint> beds_for_sale() const;
  // The quests the towns of the game hold open.
  int open_quests() const;
  // Where a point of the game's picture lies in the window: the picture fills the window,
  // which may be larger (full screen on a bigger desktop) than the picture.
  WindowPoint window_point(int x, int y) const;
  // Simulated milliseconds: the engine's updates times its fixed step.
  long long now_ms() const;

 private:
  gv::GameSession& session_;
  gv::App& app_;
};

}  // namespace play
