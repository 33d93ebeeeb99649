/*
 * Passes the shop's cursor and pop-up requests on to the running application, or to another host
 * installed in its place. The application is looked up again on each call and nothing is cached;
 * while there is no App, the two getters answer (0, 0) and null and the other calls do nothing.
 */
#include "game/shop/ShopHost.h"

#include "engine/app/NimbAppBase.h"
#include "core/lumora/gui/Input.h"
#include "core/lumora/gui/Tooltip.h"
#include "game/app/App.h"

namespace zorel {
namespace green_vale {

namespace {

// The running program: the game's application, its farm screen system and cursor drawer.
class AppShopHost : public ShopHost {
 public:
  math::Point2I cursor_position() override {
    App* app = game_app_();
    return app ? app->farm_screen_system().input().cursor_position() : math::Point2I(0, 0);
  }
  void set_cursor_mode(int mode) override {
    if (App* app = game_app_()) app->get_cursor_drawer().set_mode(mode);
  }
  void show_popup(std::shared_ptr<lumora::Tooltip> popup) override {
    if (App* app = game_app_()) app->farm_screen_system().show_tooltip(std::move(popup));
  }
  void close_popup() override {
    if (App* app = game_app_()) app->farm_screen_system().hide_tooltip();
  }
  std::shared_ptr<lumora::Tooltip> shown_popup() override {
    App* app = game_app_();
    return app ? app->farm_screen_system().shown_tooltip() : nullptr;
  }

 private:
  // The cast gives null both for a null application pointer and for an application of another
  // type.
  static App* game_app_() { return dynamic_cast<App*>(Nimb::gApplication); }
};

// Not owned: whoever installs a host must keep it alive until it is replaced or reset with null.
ShopHost* installed = nullptr;

}  // namespace

ShopHost& shop_host() {
  static AppShopHost application;
  return installed ? *installed : application;
}

void set_shop_host(ShopHost* host) { installed = host; }

}  // namespace green_vale
}  // namespace zorel
