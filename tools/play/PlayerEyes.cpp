#include "tools/play/PlayerEyes.h"

#include <stdexcept>
#include <typeinfo>

#include "core/lumora/gui/Control.h"
#include "core/lumora/screens/BasicScreen.h"
#include "engine/widget/Widget.h"
#include "engine/widget/WidgetManager.h"
#include "game/app/App.h"
#include "game/session/Game.h"
#include "game/session/GameSession.h"
#include "game/session/User.h"
#include "game/farm/Farm.h"
#include "game/farm/FlyingProduct.h"
#include "game/farm/Ridge.h"
#include "game/farm/Vegetation.h"
#include "game/day/FarmDayControls.h"
#include "game/hud/FieldControl.h"
#include "game/shop/BuyVegetationControl.h"
#include "game/items/DroppedItem.h"
#include "game/pests/Bug.h"
#include "core/lumora/gui/ImagePushButton.h"
#include "game/road/GlobalMapScreen.h"
#include "game/road/QuestHolderControls.h"
#include "game/towns/Town.h"
#include "game/road/TownScreen.h"

namespace play {

namespace {

bool ends_with(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

SeenControl seen_control(zorel::lumora::Control& control) {
  SeenControl seen;
  const zorel::math::Point2I at = control.absolute_position();
  const zorel::math::Dimensions2I size = control.dimensions();
  seen.path = control.path();
  seen.x = at.x();
  seen.y = at.y();
  seen.width = size.width();
  seen.height = size.height();
  seen.enabled = control.is_enabled() && control.is_visible();
  return seen;
}

// Visible widgets only: what is hidden is not seen, nor are its children.
void gather(Nimb::Widget* widget, std::vector<SeenControl>& out) {
  if (widget == nullptr || !widget->visible) return;
  if (zorel::lumora::Control* control = zorel::lumora::Control::from_widget(widget)) {
    SeenControl seen = seen_control(*control);
    seen.enabled = seen.enabled && widget->mouseVisible && !widget->disabled;
    out.push_back(seen);
  }
  for (Nimb::Widget* child : widget->widgets) gather(child, out);
}

}  // namespace

std::vector<SeenControl> PlayerEyes::map_towns() const {
  std::vector<SeenControl> towns;
  auto* map = dynamic_cast<gv::GlobalMapScreen*>(app_.farm_screen_system().top_screen());
  if (map == nullptr) return towns;
  for (int i = 0;; ++i) {
    zorel::lumora::Control* town = nullptr;
    try {
      town = &map->town_button(i);
    } catch (const std::out_of_range&) {
      break;
    }
    const SeenControl seen = seen_control(*town);
    if (seen.enabled) towns.push_back(seen);
  }
  return towns;
}

std::vector<PlayerEyes::Holder> PlayerEyes::town_holders() const {
  std::vector<Holder> holders;
  auto* town = dynamic_cast<gv::TownScreen*>(app_.farm_screen_system().top_screen());
  if (town == nullptr) return holders;
  for (const auto& holder : town->holders()) {
    Holder seen;
    seen.where = seen_control(*holder);
    if (!seen.where.enabled || holder->alpha() <= 0.0f) continue;
    seen.has_new = town->town().quest_manager().holder_has_new(holder->name());
    holders.push_back(seen);
  }
  return holders;
}

bool PlayerEyes::large_holder(SeenControl& out) const {
  auto* town = dynamic_cast<gv::TownScreen*>(app_.farm_screen_system().top_screen());
  if (town == nullptr || town->large_holder() == nullptr || !town->large_holder()->is_shown()) return false;
  out = seen_control(*town->large_holder());
  return out.enabled;
}

std::string PlayerEyes::screen() const {
  zorel::screens::Screen* top = app_.farm_screen_system().top_screen();
  if (top == nullptr) return "";
  if (!top->name().empty()) return top->name();
  if (auto* basic = dynamic_cast<zorel::lumora::BasicScreen*>(top))
    if (!basic->skin_path().empty()) return basic->skin_path();
  return typeid(*top).name();
}

std::vector<SeenControl> PlayerEyes::controls() const {
  std::vector<SeenControl> out;
  auto* basic = dynamic_cast<zorel::lumora::BasicScreen*>(app_.farm_screen_system().top_screen());
  if (basic != nullptr && basic->control() != nullptr) gather(basic->control()->widget(), out);
  // A pop-up over it (a chooser, a balloon) stands in front of everything.
  gather(app_.mWidgetManager->popupCommandWidget, out);
  return out;
}

bool PlayerEyes::find(const std::string& name, SeenControl& out) const {
  bool found = false;
  for (const SeenControl& seen : controls())
    if (seen.enabled && seen.width > 0 && seen.height > 0 && ends_with(seen.path, name)) {
      out = seen;
      found = true;
    }
  return found;
}

SeenFigures PlayerEyes::figures() const {
  SeenFigures seen;
  gv::Game* game = session_.get_game();
  if (game == nullptr) return seen;
  seen.in_game = true;
  seen.day = game->get_day();
  seen.money = game->get_money();
  seen.experience = game->get_experience();
  seen.level = game->get_level();
  if (auto user = session_.get_user())
    for (const auto& medal : user->get_medals())
      if (medal) seen.medals += static_cast<int>(medal->get_level());
  return seen;
}

FieldView PlayerEyes::field() const {
  FieldView view;
  gv::Game* game = session_.get_game();
  if (game == nullptr || !game->get_current_location().on_farm) return view;
  std::shared_ptr<gv::Farm> farm = game->get_current_farm();
  const gv::FarmDayControls* controls = farm ? gv::FarmDayControls::of(*farm) : nullptr;
  if (controls == nullptr || !controls->field().is_visible()) return view;
  view.on_field = true;
  view.seconds_left = static_cast<int>(farm->day_time_left());
  for (const auto& bug : farm->bugs()) {
    if (bug->is_dead()) continue;
    const zorel::math::Point2I at = bug->rounded_position();
    view.targets.push_back({FieldTarget::pest, at.x(), at.y()});
  }
  for (const auto& flying : farm->flying_products())
    view.targets.push_back({FieldTarget::product, static_cast<int>(flying->x()), static_cast<int>(flying->y())});
  for (const auto& entry : farm->dropped_items())
    view.targets.push_back({FieldTarget::prize, entry.second->position().x(), entry.second->position().y()});
  // Over each planted bed, where the cursor turns into the hand (2: gather) or the can (5).
  for (const auto& ridge : farm->installed_ridges()) {
    const std::shared_ptr<gv::Vegetation>& plant = ridge->vegetation();
    if (!plant) continue;
    const zorel::math::Point2I centre = ridge->position();
    // The middle of the area where the cursor turns into the hand (2: gather), else of the
    // area where it turns into the can (5: water).
    long sum[6][3] = {};
    for (int dy = -100; dy <= 30; dy += 4)
      for (int dx = -40; dx <= 40; dx += 4) {
        const zorel::math::Point2I p(centre.x() + dx, centre.y() + dy);
        const int mode = plant->click_mode(p, ridge.get(), &game->get_inventory_for(*plant));
        if (mode != 2 && mode != 5) continue;
        sum[mode][0] += p.x();
        sum[mode][1] += p.y();
        ++sum[mode][2];
      }
    for (int mode : {2, 5})
      if (sum[mode][2] > 0) {
        view.targets.push_back({mode == 2 ? FieldTarget::product : FieldTarget::thirsty,
                                static_cast<int>(sum[mode][0] / sum[mode][2]), static_cast<int>(sum[mode][1] / sum[mode][2])});
        break;
      }
  }
  return view;
}

int PlayerEyes::planted_beds() const {
  gv::Game* game = session_.get_game();
  std::shared_ptr<gv::Farm> farm = game ? game->get_current_farm() : nullptr;
  return farm ? farm->planted_ridges_count() : 0;
}

int PlayerEyes::empty_beds() const {
  gv::Game* game = session_.get_game();
  std::shared_ptr<gv::Farm> farm = game ? game->get_current_farm() : nullptr;
  return farm ? farm->installed_ridges_count() - farm->planted_ridges_count() : 0;
}

namespace {

gv::BuyVegetationControl* find_chooser(Nimb::Widget* widget) {
  if (widget == nullptr || !widget->visible) return nullptr;
  if (auto* chooser = dynamic_cast<gv::BuyVegetationControl*>(zorel::lumora::Control::from_widget(widget))) return chooser;
  for (Nimb::Widget* child : widget->widgets)
    if (gv::BuyVegetationControl* chooser = find_chooser(child)) return chooser;
  return nullptr;
}

}  // namespace

std::vector<WindowPoint> PlayerEyes::affordable_seeds() const {
  std::vector<WindowPoint> seeds;
  gv::BuyVegetationControl* chooser = find_chooser(app_.mWidgetManager->popupCommandWidget);
  if (chooser == nullptr) return seeds;
  const zorel::math::Point2I origin = chooser->absolute_position();
  for (const auto& offer : chooser->offers())
    if (offer.affordable) seeds.push_back({origin.x() + offer.x + 6, origin.y() + offer.y + 6});
  return seeds;
}

std::vector<WindowPoint> PlayerEyes::beds_for_sale() const {
  std::vector<WindowPoint> beds;
  gv::Game* game = session_.get_game();
  std::shared_ptr<gv::Farm> farm = game ? game->get_current_farm() : nullptr;
  if (!farm) return beds;
  for (const auto& ridge : farm->not_installed_ridges()) beds.push_back({ridge->position().x(), ridge->position().y()});
  return beds;
}

int PlayerEyes::open_quests() const {
  gv::Game* game = session_.get_game();
  if (game == nullptr) return 0;
  int open = 0;
  for (const std::string& name : game->enabled_towns())
    if (auto town = game->get_town(name)) open += static_cast<int>(town->quest_manager().active_quests().size());
  return open;
}

WindowPoint PlayerEyes::window_point(int x, int y) const {
  // The inverse of the widgets' mapping from the window to the picture: the first window
  // point near the scaled one that maps back onto the asked point.
  Nimb::WidgetManager& widgets = *app_.mWidgetManager;
  const Nimb::Rect& window = widgets.mouseSourceRect;
  const Nimb::Rect& picture = widgets.mouseDestRect;
  if (window.width == 0 || window.height == 0 || picture.width == 0 || picture.height == 0) return {x, y};
  auto back = [&widgets](int wx, int wy) {
    widgets.RemapMouse(wx, wy);
    return std::make_pair(wx, wy);
  };
  const int sx = (x - picture.x) * window.width / picture.width + window.x;
  const int sy = (y - picture.y) * window.height / picture.height + window.y;
  for (int dy = -1; dy <= 2; ++dy)
    for (int dx = -1; dx <= 2; ++dx)
      if (back(sx + dx, sy + dy) == std::make_pair(x, y)) return {sx + dx, sy + dy};
  return {sx, sy};
}

long long PlayerEyes::now_ms() const { return static_cast<long long>(app_.mUpdateCount) * app_.mFrameTime; }

}  // namespace play
