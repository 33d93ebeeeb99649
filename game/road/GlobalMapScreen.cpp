#include "game/road/GlobalMapScreen.h"

#include <algorithm>
#include <vector>

#include "core/lumora/gui/ImagePushButton.h"
#include "core/lumora/gui/TextTooltip.h"
#include "core/lumora/gui/Tooltip.h"
#include "core/lumora/gui/particles/StaticParticles.h"
#include "core/lumora/properties/LumoraPropertyHolder.h"
#include "core/lumora/properties/PropertyControlHolder.h"
#include "core/lumora/properties/PropertyManagers.h"
#include "core/lumora/properties/ValueUpdaters.h"
#include "core/lumora/screens/LumoraScreenSystem.h"
#include "core/lumora/screens/ScreenControl.h"
#include "engine/gfx/Image.h"
#include "game/app/App.h"
#include "game/app/GameResourceManager.h"
#include "game/hud/BalloonPlacement.h"
#include "game/progress/Medal.h"
#include "game/session/QuestInfoStore.h"
#include "game/quests/QuestManager.h"
#include "game/session/GameRoot.h"
#include "game/state/GameServices.h"
#include "game/session/GameSession.h"
#include "game/session/HighScores.h"
#include "game/session/User.h"
#include "game/road/ComicsScreen.h"
#include "game/hud/RoadKit.h"
#include "game/road/OpenedFromRoad.h"
#include "game/road/TownScreen.h"
#include "game/towns/Town.h"
#include "game/state/Locations.h"

namespace zorel {
namespace green_vale {

namespace {

Nimb::Image* map_picture(const std::string& name) {
  return name.empty() ? nullptr : road_image("global_map", "data/game/global_map/" + name);
}

math::Point2I centre_of(lumora::Control& control) {
  const math::Point2I at = control.absolute_position();
  const math::Dimensions2I size = control.dimensions();
  return math::Point2I(at.x() + size.width() / 2, at.y() + size.height() / 2);
}

}  // namespace

GlobalMapScreen::GlobalMapScreen(GameSession* session)
    : BasicScreen(&road_app(session)->farm_screen_system(), ""), session_(session), game_(session->get_game()),
      app_(road_app(session)), dt_(road_dt(app_)) {
  control()->set_dimensions(math::Dimensions2I(800, 600));
  // The sparkles first: every village, farm and name is drawn over them.
  particles_ = std::make_unique<lumora::StaticParticles>();
  control()->add_child(particles_.get());
  for (int n = 1; n <= kLocationCount; ++n) build_location_("town_", n, true);
  for (int n = 1; n <= kLocationCount; ++n) build_location_("farm_", n, false);
  for (int n = 1; n <= kLocationCount; ++n) add_town_name_(n);
  update_locations_();
  if (lumora::ScreenControl* root = road_screen_control(*this)) {
    if (Nimb::Image* back = map_picture("global_map_back")) {
      root->set_background_image(back);
      control()->set_dimensions(math::Dimensions2I(back->GetWidth(), back->GetHeight()));
    }
  }
  particles_->set_dimensions(control()->dimensions());
}

GlobalMapScreen::~GlobalMapScreen() {
  for (const auto& hint : {town_hint_, first_town_hint_})
    if (hint) hint->remove_from_parent();
  medal_screen_.reset();
  message_screen_.reset();
  high_scores_screen_.reset();
  game_menu_screen_.reset();
  comics_screen_.reset();
  town_screen_.reset();
  game_screen_.reset();
}

void GlobalMapScreen::build_location_(const std::string& word, int number, bool town) {
  auto button = std::make_unique<lumora::ImagePushButton>(control(), "");
  auto layout =
      std::make_unique<lumora::PropertyControlHolder>(button.get(), "root/global_map/" + word + std::to_string(number), true);
  // A state's picture, now and whenever its value changes; the button takes its size.
  using Setter = void (lumora::ImagePushButton::*)(Nimb::Image*);
  const auto bind = [b = button.get(), h = layout.get()](const char* key, Setter set) {
    const auto apply = [b, h, set](const std::string& name) {
      Nimb::Image* picture = map_picture(name);
      (b->*set)(picture);
      if (picture) h->set_dimensions(math::Dimensions2I(picture->GetWidth(), picture->GetHeight()));
    };
    apply(h->get_value(key, "", properties::make_property_value_updater<const std::string&>(apply)));
  };
  bind("normal_image", &lumora::ImagePushButton::set_normal_image);
  bind("active_image", &lumora::ImagePushButton::set_active_image);
  bind("selected_image", &lumora::ImagePushButton::set_selected_image);
  bind("disabled_image", &lumora::ImagePushButton::set_disabled_image);
  location_holders_.push_back(std::move(layout));
  if (town) {
    // Above the icon, not at the pointer, where the tag hid the village it names.
    std::shared_ptr<lumora::Tooltip> hover =
        lumora::make_text_tooltip("root/tooltip", road_text("root/global_map/@town_" + std::to_string(number)));
    hover->set_anchor(button.get());
    button->set_tooltip(hover);
    const std::string location = numbered_location(number);
    button->set_on_click([this, location] { open_town(location); });
    towns_.push_back(std::move(button));
  } else {
    farms_.push_back(std::move(button));
  }
}

void GlobalMapScreen::add_town_name_(int number) {
  const lumora::ImagePushButton& town = *towns_.at(static_cast<size_t>(number - 1));
  std::shared_ptr<lumora::Tooltip> tag =
      lumora::make_text_tooltip("root/tooltip", road_text("root/global_map/@town_" + std::to_string(number)));
  const math::Point2I at = town.position();
  const math::Dimensions2I size = town.dimensions(), tag_size = tag->dimensions();
  int left = at.x() + size.width() / 2 - tag_size.width() / 2;
  const int top = at.y() + size.height() + town_name_gap;
  // The village's farm stands below and right of it: a long name moves left to keep clear of it.
  const lumora::ImagePushButton& farm = *farms_.at(static_cast<size_t>(number - 1));
  const int farm_top = farm.position().y(), farm_bottom = farm_top + farm.dimensions().height();
  if (farm_top < top + tag_size.height() && top < farm_bottom)
    left = std::min(left, farm.position().x() - town_name_gap - tag_size.width());
  tag->set_position(math::Point2I(left, top));
  control()->add_child(tag.get());
  town_names_.push_back(std::move(tag));
}

void GlobalMapScreen::update_locations_() {
  particles_->kill_all();
  for (int i = 0; i < kLocationCount; ++i) {
    const std::string name = numbered_location(i + 1);
    const bool enabled = game_->is_town_enabled(name);
    towns_[i]->set_enabled(enabled);
    if (!enabled) continue;
    QuestManager& quests = game_->get_town(name)->quest_manager();
    quests.update_quests();
    // A village where someone waits with a task sparkles more.
    particles_->spawn(quests.active_holders().empty() ? "root/particles/level-available"
                                                      : "root/particles/level-available-quests",
                      centre_of(*towns_[i]));
  }
  // A farm day starts from a town's farm shop only.
  for (const auto& farm : farms_) farm->set_enabled(false);
}

void GlobalMapScreen::open_town(const std::string& location) {
  const std::string left = game_->get_current_location().name;
  game_->set_location(location);
  // The pictures of the location left behind (its farm, its town and its people, each a whole
  // window or near it, and its pests) go with it; a return loads them again. No screen of that
  // location is open on the map and no pest is on a field.
  if (!left.empty() && left != location) {
    ResourceManager::instance().release_group(left);
    game_->release_bug_animations();
  }
  game_->enter_town();
  open_town_screen_();
  const std::string mark = location + "_comix";
  if (!game_->has_mark(mark)) {
    game_->set_mark(mark);
    show_comics_(mark);
  }
}

void GlobalMapScreen::open_town_screen_() {
  town_screen_ = std::make_unique<TownScreen>(session_, [this] { start_farm_day_(); },
                                              [this] { close_game_screen_(); });
  lumora_screen_system()->push_screen(town_screen_.get());
}

void GlobalMapScreen::show_comics_(const std::string& id) {
  comics_screen_ = std::make_unique<ComicsScreen>(session_, id);
  lumora_screen_system()->push_modal_screen(comics_screen_.get());
}

void GlobalMapScreen::start_farm_day_() {
  game_->enter_farm();
  // The day (and with it the weather) moves on before the farm screen is built, so that the
  // screen shows this day's weather and the farm starts its day once.
  game_->next_day();
  game_screen_.reset();
  if (opened_from_road().farm_day) {
    game_screen_ = opened_from_road().farm_day(session_);
    lumora_screen_system()->push_screen(game_screen_.get());
  }
}

void GlobalMapScreen::close_game_screen_() { game_screen_.reset(); }

void GlobalMapScreen::on_escape() {
  if (!opened_from_road().game_menu) return;
  game_menu_screen_ = opened_from_road().game_menu(session_);
  lumora_screen_system()->push_modal_screen(game_menu_screen_.get());
}

void GlobalMapScreen::on_disable() {
  BasicScreen::on_disable();
  for (auto* hint : {&town_hint_, &first_town_hint_}) {
    if (*hint) (*hint)->remove_from_parent();
    hint->reset();
  }
}

void GlobalMapScreen::on_calculate() {
  BasicScreen::on_calculate();
  if (is_top_screen(*this) && !comics_screen_ && !medal_screen_) {
    // The game's end set the game-complete medal's level as it queued it (by the rank).
    if (std::shared_ptr<Medal> medal = take_gained_medal(session_, *game_, "game_complete")) {
      if (opened_from_road().medal) {
        medal_screen_ = opened_from_road().medal(session_, medal);
        lumora_screen_system()->push_modal_screen(medal_screen_.get());
        return;
      }
    }
    game_->get_tutorial_manager().show_next(session_, "global_map");
    if (!town_hint_ && !first_town_hint_) {
      town_hint_delay_ -= dt_;
      if (town_hint_delay_ <= 0.0f) {
        town_hint_delay_ = town_hint_period_;
        show_town_hint_();
      }
    }
  }
  for (const char* variant : {"win_var_1", "win_var_2"}) {
    const std::string comics = std::string(variant) + "_comics";
    if (game_->has_mark(variant) && game_->has_mark("win") && !game_->has_mark(comics)) {
      game_->set_mark(comics);
      show_comics_(comics);
    }
  }
  const std::string& here = game_->get_current_location().name;
  if (!here.empty()) game_->get_quest_info().update(game_->get_town(here)->quests(), here);
  // The game menu pauses the map: its sparkles wait under the menu's shade, so that nothing
  // there changes and the window is not drawn again every frame. They go on under the other
  // pop-ups: they draw from the game's shared random sequence, which recorded sessions replay.
  if (!game_menu_screen_ || is_top_screen(*this)) particles_->update(dt_);
}

void GlobalMapScreen::show_town_hint_() {
  lumora::ImagePushButton* last = nullptr;
  for (const auto& town : towns_)
    if (town->is_enabled()) last = town.get();
  if (!last) return;
  lumora::LumoraPropertyHolder tip("root/global_map/show_town_tt", lumora::lang_property_manager_id);
  town_hint_ = make_text_balloon("root/tutorial/@global_map_show_town_baloon", tip.get_value("font", ""),
                                 tip.get_color("color", Nimb::Color(0, 0, 0, 255)),
                                 tip.get_dimensions("text_dim", math::Dimensions2I(800, 200)).width());
  control()->add_child(town_hint_.get());
  place_beside_village_(*town_hint_, *last);
}

// A hint points at the top of its village's icon from the first side round it that covers no
// village's icon or name, so that it never hides the place the player is to click.
void GlobalMapScreen::place_beside_village_(lumora::Tooltip& hint, const lumora::ImagePushButton& village) {
  std::vector<math::Rectangle2I> keep_clear;
  for (const auto& name : town_names_) keep_clear.emplace_back(name->position(), name->dimensions());
  for (const auto& town : towns_) keep_clear.emplace_back(town->position(), town->dimensions());
  place_balloon_beside(hint, math::Rectangle2I(village.position(), village.dimensions()), 20, keep_clear);
}

void GlobalMapScreen::show_first_town_hint_() {
  std::shared_ptr<User> user = session_->get_user();
  if (!user || user->has_flag("first_town") || towns_.empty()) return;
  user->set_flag("first_town");
  if (!game_->get_tutorial_manager().is_enabled()) return;
  lumora::LumoraPropertyHolder tutorial("root/tutorial", lumora::lang_property_manager_id);
  // As narrow as the map's other hint, which finds room between the villages only so.
  lumora::LumoraPropertyHolder tip("root/global_map/show_town_tt", lumora::lang_property_manager_id);
  first_town_hint_ = make_text_balloon("root/tutorial/@first_town", tutorial.get_value("text_font", ""),
                                       tutorial.get_color("text_color", Nimb::Color(255, 255, 255, 255)),
                                       tip.get_dimensions("text_dim", math::Dimensions2I(300, 200)).width());
  control()->add_child(first_town_hint_.get());
  place_beside_village_(*first_town_hint_, *towns_.front());
}

void GlobalMapScreen::raise_game_end_medals_(int row) {
  std::shared_ptr<User> user = session_->get_user();
  if (!user) return;
  if (std::shared_ptr<Medal> complete = find_medal(user->get_medals(), "game_complete")) {
    const unsigned before = complete->get_level();
    if (complete->get_level() == 0 && complete->can_increase()) complete->increase_level();
    // A result outside the table (row -1) is not among the three best.
    if (complete->get_level() == 1 && row >= 0 && row <= 2 && complete->can_increase()) complete->increase_level();
    if (complete->get_level() == 2 && row == 0 && complete->can_increase()) complete->increase_level();
    if (complete->get_level() > before) game_->add_gained_medal("game_complete");
  }
  if (std::shared_ptr<Medal> win = find_medal(user->get_medals(), "game_win"))
    if (win->get_level() == 0) game_->add_gained_medal("game_win");
}

bool GlobalMapScreen::end_game_() {
  if (!game_->has_mark("win") || game_->has_mark("highscored")) return false;
  game_->set_mark("highscored");
  ScoreEntry entry;
  std::shared_ptr<User> user = session_->get_user();
  entry.name = user ? user->get_name() : std::string();
  entry.days = game_->get_day();
  entry.money = game_->get_earned_money();
  const int row = HighScores::get_table(game_->score_table_key()).insert(entry);
  if (opened_from_road().high_scores) {
    high_scores_screen_ = opened_from_road().high_scores(app_, game_->get_mode(), row, entry);
    lumora_screen_system()->push_modal_screen(high_scores_screen_.get());
  }
  raise_game_end_medals_(row);
  return true;
}

void GlobalMapScreen::on_enable() {
  BasicScreen::on_enable();
  if (session_->get_pending_slot() != -1) return;
  if (is_top_screen(*this)) {
    if (end_game_()) return;
    if (high_scores_screen_) {
      high_scores_screen_.reset();
      if (opened_from_road().message) {
        message_screen_ = opened_from_road().message(app_, 0, "root/tutorial/@game_fin", nullptr);
        lumora_screen_system()->push_modal_screen(message_screen_.get());
      }
      return;
    }
    if (game_->is_intro_shown()) show_first_town_hint_();
  }
  message_screen_.reset();
  high_scores_screen_.reset();
  medal_screen_.reset();
  if (!game_->is_intro_shown()) {
    game_->set_intro_shown();
    game_->set_mark("location_1_comix");
    show_comics_("first_comics");
  } else {
    comics_screen_.reset();
  }
  town_screen_.reset();
  game_screen_.reset();
  game_menu_screen_.reset();
  if (session_->is_exit_requested()) {
    lumora_screen_system()->pop_screen();
    return;
  }
  if (game_->has_new_town()) game_->clear_new_town();
  const CurrentLocation& place = game_->get_current_location();
  // A game saved during a farm day stands in the town and on its farm at once: the town
  // comes back with its farm shop under the farm day.
  if (place.in_town) open_town_screen_();
  if (place.on_farm) {
    if (town_screen_) {
      town_screen_->skip_next_enable();
      town_screen_->open_farm_shop();
    }
    if (opened_from_road().farm_day) {
      game_screen_ = opened_from_road().farm_day(session_);
      lumora_screen_system()->push_screen(game_screen_.get());
    }
  }
  update_locations_();
}

}  // namespace green_vale
}  // namespace zorel
