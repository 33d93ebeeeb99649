#pragma once
// A farm day of the real program, begun straight on the farm of "location_1" by a new
// gardener (tutorials off), for recording a day as a demo (-record) and replaying it (-play).
// When the run ends it keeps what the day came to, money, experience, level, day and every
// inventory line, and the window's last picture, before the screens go.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/lumora/app/ResourceManager.h"
#include "engine/gfx/Graphics.h"
#include "engine/gfx/MemoryImage.h"
#include "engine/widget/WidgetManager.h"
#include "game/app/App.h"
#include "game/shell/GameShell.h"
#include "game/farm/Farm.h"
#include "game/day/GameScreen.h"
#include "game/items/InventoryItem.h"
#include "game/session/Game.h"
#include "game/session/GameSession.h"
#include "game/session/SavedGames.h"
#include "game/session/UserList.h"

namespace demo {

namespace gv = zorel::green_vale;

struct FarmDayEnd {
  bool reached = false;  // the run got as far as its end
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

class FarmDayHost {
 public:
  // `update_multiplier` above 1 plays the engine's updates that much faster than real time.
  explicit FarmDayHost(double update_multiplier = 1.0) : update_multiplier_(update_multiplier) {}

  gv::ShellHooks hooks() {
    gv::ShellHooks hooks;
    hooks.first_screen = [this](gv::GameSession& session) { start_(session); };
    hooks.before_end = [this](gv::GameSession& session, gv::App& app) { finish_(session, app); };
    return hooks;
  }
  const FarmDayEnd& end() const { return end_; }

 private:
  void start_(gv::GameSession& session) {
    gv::App* app = session.get_app();
    app->mUpdateMultiplier = update_multiplier_;
    // What the loading screen loads on its worker, here at once, before the first update.
    zorel::lumora::ResourceManager* resources = app->resource_manager();
    resources->start_loading("Common");
    while (resources->load_next()) {
    }
    session.set_user(session.get_user_list().create_user("Wren"));
    session.get_saved_games()->new_game(gv::GameSession::mode_name);
    gv::Game* game = session.get_game();
    game->attach_session(&session);
    game->get_tutorial_manager().set_enabled(false);
    // As the road enters a farm day: at the village, into its farm, the day moves on, then
    // the screen.
    game->set_location("location_1");
    game->enter_farm();
    game->next_day();
    screen_ = std::make_unique<gv::GameScreen>(&session);
    app->farm_screen_system().push_screen(screen_.get());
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
    // The window as the last frame left it, drawn once more in software.
    Nimb::MemoryImage image(&app);
    image.Create(app.mWidth, app.mHeight);
    image.Clear();
    {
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
  }

  double update_multiplier_;
  std::unique_ptr<gv::GameScreen> screen_;
  FarmDayEnd end_;
};

}  // namespace demo
