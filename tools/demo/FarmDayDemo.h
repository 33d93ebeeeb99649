#pragma once
// A session of the real program for recording as a demo (-record) and replaying it (-play):
// from the program's own front end, or begun by a new gardener (tutorials off) on the map or
// straight on a location's farm, as a beginner or far on in the game. When the run ends it
// keeps what the session came to, money, experience, level, day and every inventory line, and
// the window's last picture, before the screens go.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/lumora/app/ResourceManager.h"
#include "engine/gfx/D3DInterface.h"
#include "engine/gfx/Graphics.h"
#include "engine/gfx/MemoryImage.h"
#include "engine/swrender/DDInterface.h"
#include "engine/widget/WidgetManager.h"
#include "game/app/App.h"
#include "game/app/AppOptionsTarget.h"
#include "game/app/GameSounds.h"
#include "game/app/Options.h"
#include "game/shell/GameShell.h"
#include "game/farm/Farm.h"
#include "game/day/GameScreen.h"
#include "game/items/InventoryItem.h"
#include "game/farm/Product.h"
#include "game/session/SessionScreens.h"
#include "game/session/GameRoot.h"
#include "game/session/GameSession.h"
#include "game/session/SavedGames.h"
#include "game/session/UserList.h"
#include "tools/play/FastForwardClock.h"

namespace demo {

namespace gv = zorel::green_vale;

struct FarmDayEnd {
  bool reached = false;  // the run got as far as its end
  bool three_d = false;  // the window drew through the 3-D device
  bool read_back = false;  // the picture is the 3-D device's last frame read back
  int money = 0;
  int experience = 0;
  int level = 0;
  int day = 0;
  // "<owner>/<group>/<item>" -> count, owner "player" or "farm"; empty lists are left out.
  std::map<std::string, int> inventory;
  int width = 0;
  int height = 0;
  std::vector<uint32_t> picture;  // ARGB, rows top down, alpha forced opaque
};

// How a run is paced: in real time (recording: a person plays) or fast-forwarded (a replay:
// the engine's fixed steps back to back, time moving only where the main loop would wait).
enum class Pace { real_time, fast_forward };

// How the window draws: as the player's options say, in software, or through the 3-D device.
enum class Drawing { as_options_say, software, three_d };

// Where a session begins.
struct DemoStart {
  enum class At {
    front_end,  // the program's logo, as a player starts it
    map,        // the map, the first village's comics seen
    farm_day,   // a day on the location's farm
  };
  At at = At::farm_day;
  std::string location = "location_1";
  // A gardener far on: every village open, gold, experience and products to sell.
  bool late_game = false;
  // Flowers in the farm's crates at the start (to sell in a village).
  int daisies = 0;
};

class FarmDayHost {
 public:
  // `updates_per_frame`: how many updates a fast-forwarded run may take before it draws.
  explicit FarmDayHost(Pace pace = Pace::real_time, DemoStart start = DemoStart(),
                       Drawing drawing = Drawing::as_options_say, int updates_per_frame = 100)
      : pace_(pace), start_at_(start), drawing_(drawing), updates_per_frame_(updates_per_frame) {}

  gv::ShellHooks hooks() {
    gv::ShellHooks hooks;
    if (start_at_.at != DemoStart::At::front_end)
      hooks.first_screen = [this](gv::GameSession& session) { start_(session); };
    hooks.before_loop = [this](gv::GameSession&, gv::App& app) { pace_loop_(app); };
    hooks.before_end = [this](gv::GameSession& session, gv::App& app) { finish_(session, app); };
    return hooks;
  }
  const FarmDayEnd& end() const { return end_; }

 private:
  void start_(gv::GameSession& session) {
    gv::App* app = session.get_app();
    // What the loading screen loads on its worker, here at once, before the first update.
    zorel::lumora::ResourceManager* resources = app->resource_manager();
    resources->start_loading("Common");
    while (resources->load_next()) {
    }
    // And what a game loads before it starts (behind the main menu in the program).
    resources->LoadResources("Game");
    gv::load_game_sounds();
    session.set_user(session.get_user_list().create_user("Wren"));
    session.get_saved_games()->new_game(gv::GameSession::mode_name);
    gv::Game* game = session.get_game();
    game->attach_session(&session);
    game->get_tutorial_manager().set_enabled(false);
    game->set_location(start_at_.location);
    if (start_at_.late_game) {
      for (int i = 1; i <= 5; ++i) game->enable_town("location_" + std::to_string(i));
      game->add_experience(kLateGameExperience);
      game->set_money(kLateGameMoney);  // in the location's own money
    }
    if (start_at_.at == DemoStart::At::map) {
      // The intro and the village's comics were seen on an earlier visit.
      game->set_intro_shown();
      game->set_mark("location_1_comix");
      game->set_mark(start_at_.location + "_comix");
      add_daisies_(*game);
      session.get_screens().open_global_map(session);
      return;
    }
    // As the road enters a farm day: at the village, into its farm, the day moves on, then
    // the screen.
    game->enter_farm();
    add_daisies_(*game);
    game->next_day();
    screen_ = std::make_unique<gv::GameScreen>(&session);
    app->farm_screen_system().push_screen(screen_.get());
  }

  void add_daisies_(gv::Game& game) {
    auto farm = game.get_farm(start_at_.location);
    for (int i = 0; farm && i < start_at_.daisies; ++i) {
      auto daisy = std::make_shared<gv::Product>();
      daisy->set_name("daisy");
      farm->inventory().add(daisy);
    }
  }

  // A replay's state follows the recorded updates alone, never the clock nor how often frames
  // are drawn, so the loop may run them as fast as they go: each wait moves the clock by a
  // long stretch, and the loop runs up to `updates_per_frame` updates per drawn frame (the
  // update multiplier is a tenth of it).
  void pace_loop_(gv::App& app) {
    if (drawing_ != Drawing::as_options_say) {
      gv::set_acceleration_option(drawing_ == Drawing::three_d);
      gv::apply_options(app);
    }
    if (pace_ != Pace::fast_forward) return;
    constexpr uint32_t kStretchMs = 200;
    clock_ = std::make_unique<play::FastForwardClock>(kStretchMs, nullptr);
    app.SetClock(clock_.get());
    app.mAllowSleep = true;
    app.mUpdateMultiplier = updates_per_frame_ / 10.0;
  }

  static void count_(const std::string& owner, gv::InventoryManager& inventory, std::map<std::string, int>& out) {
    for (const auto& group : inventory.groups())
      for (const auto& list : group.second.items())
        if (!list.second.empty()) out[owner + "/" + group.first + "/" + list.first] += static_cast<int>(list.second.size());
  }

  void finish_(gv::GameSession& session, gv::App& app) {
    if (gv::Game* game = session.get_game()) {
      end_.reached = true;
      end_.money = game->get_money();
      end_.experience = game->get_experience();
      end_.level = game->get_level();
      end_.day = game->get_day();
      count_("player", game->get_inventory(), end_.inventory);
      if (auto farm = game->get_current_farm()) count_("farm", farm->inventory(), end_.inventory);
    }
    end_.three_d = app.Is3DAccelerated();
    // The window as the last frame left it: read back from the 3-D device, or drawn once more
    // in software.
    Nimb::MemoryImage image(&app);
    Nimb::D3DInterface* d3d = end_.three_d ? app.mDDInterface->GetD3DInterface() : nullptr;
    end_.read_back = d3d && d3d->ReadBackFrame(&image) && image.mWidth == app.mWidth && image.mHeight == app.mHeight;
    if (!end_.read_back) {
      image.Create(app.mWidth, app.mHeight);
      image.Clear();
      Nimb::Graphics g(&image);
      app.mWidgetManager->DrawWidgetsTo(&g);
    }
    end_.width = app.mWidth;
    end_.height = app.mHeight;
    const uint32_t* bits = image.GetBits();
    end_.picture.assign(bits, bits + static_cast<size_t>(app.mWidth) * app.mHeight);
    for (uint32_t& pixel : end_.picture) pixel |= 0xFF000000u;
    // The day's screens leave the stack before the session they point at goes.
    app.farm_screen_system().pop_all_screens();
    app.farm_screen_system().calculate();
    screen_.reset();
    app.SetClock(nullptr);
  }

  static constexpr int kLateGameExperience = 6000;
  static constexpr int kLateGameMoney = 2500;

  Pace pace_;
  DemoStart start_at_;
  Drawing drawing_;
  int updates_per_frame_;
  std::unique_ptr<play::FastForwardClock> clock_;
  std::unique_ptr<gv::GameScreen> screen_;
  FarmDayEnd end_;
};

}  // namespace demo
