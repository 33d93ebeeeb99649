#include "game/day/GameScreen.h"

#include <algorithm>
#include <set>
#include <string>

#include "core/lumora/gui/Events.h"
#include "core/lumora/gui/Tooltip.h"
#include "core/lumora/properties/LumoraPropertyHolder.h"
#include "core/lumora/properties/LumoraVisualHoldersManager.h"
#include "core/lumora/properties/PropertyManagers.h"
#include "core/lumora/screens/LumoraScreenSystem.h"
#include "core/lumora/skins/Skin.h"
#include "core/lumora/skins/SkinSetup.h"
#include "engine/gfx/Graphics.h"
#include "engine/gfx/MemoryImage.h"
#include "game/app/App.h"
#include "game/app/GameResourceManager.h"
#include "game/farm/Farm.h"
#include "game/farm/FarmWell.h"
#include "game/state/GameEvents.h"
#include "game/farm/Ridge.h"
#include "game/farm/Vegetation.h"
#include "game/frontend/BugsLoadingScreen.h"
#include "game/hud/ContinueDayScreen.h"
#include "game/hud/GainMedalScreen.h"
#include "game/hud/HudText.h"
#include "game/day/FarmDayControls.h"
#include "game/day/GameMenuScreen.h"
#include "game/hud/LevelUpScreen.h"
#include "game/hud/PauseScreen.h"
#include "game/hud/ProgressAnimSpot.h"
#include "game/hud/BalloonPlacement.h"
#include "game/hud/StorageFullSignControl.h"
#include "game/hud/FieldControl.h"
#include "game/hud/WellControl.h"
#include "game/items/InventoryManager.h"
#include "game/farm/Product.h"
#include "game/farm/Water.h"
#include "game/progress/CharacterSkills.h"
#include "game/progress/Medal.h"
#include "game/progress/SkillEvents.h"
#include "game/pests/BugAnimationSet.h"
#include "game/progress/TutorialManager.h"
#include "game/session/GameRoot.h"
#include "game/state/GameServices.h"
#include "game/session/GameSession.h"
#include "game/session/User.h"
#include "game/hud/RoadKit.h"
#include "game/towns/Town.h"

namespace zorel {
namespace green_vale {

namespace {

bool game_screen_enabled = false;

constexpr int key_space = 32;
constexpr int key_f1 = 112;
constexpr float skill_up_seconds = 10.0f;

bool starts_with(const std::string& text, const std::string& prefix) { return text.rfind(prefix, 0) == 0; }

}  // namespace

bool is_game_screen_enabled() { return game_screen_enabled; }

// ---- skill-up notice

GameScreen::SkillUpControl::SkillUpControl(CharacterSkills& skills, const std::string& characteristic, float amount)
    : lumora::Control("root/game_screen/special_skill_up", lumora::Control::common_manager_id) {
  before_ = skills.progress(characteristic);
  skills.raise(characteristic, amount);
  after_ = skills.progress(characteristic);

  static const std::string product_prefix = "new_product_specific_";
  static const std::string attack_prefix = "attack_specific_";
  lumora::TextParams params;
  std::string bar = characteristic;
  if (starts_with(characteristic, product_prefix)) {
    params[L"%vegetation_name%"] = hud_text("root/item_names/@" + characteristic.substr(product_prefix.size()));
    text_ = hud_text("root/skill_up/@new_product_specific_text", params);
    bar = product_prefix.substr(0, product_prefix.size() - 1);
  } else if (starts_with(characteristic, attack_prefix)) {
    params[L"%bug%"] = hud_text("root/bug_names/@" + characteristic.substr(attack_prefix.size()));
    text_ = hud_text("root/skill_up/@attack_specific_text", params);
    bar = attack_prefix.substr(0, attack_prefix.size() - 1);
  } else {
    params[L"%skill_characteristic_name%"] = hud_text("root/skill_characteristic_names/@" + characteristic);
    text_ = hud_text("root/skill_up/@text", params);
  }

  Nimb::Image* paper =
      ResourceManager::instance().get_image("common", "data/game/level_up/special_skills/paper_sheet");
  if (paper != nullptr) set_dimensions(math::Dimensions2I(paper->GetWidth(), paper->GetHeight()));

  text_spot_ = std::make_unique<lumora::TextSpot>();
  lumora::LumoraPropertyHolder text_node("root/game_screen/special_skill_up/text", lumora::common_property_manager_id);
  text_spot_->set_position(text_node.get_position("position", math::Point2I(0, 0)));
  text_spot_->set_dimensions(text_node.get_dimensions("dimensions", dimensions()));
  lumora::Skin* s = lumora::skin();
  const std::string font = text_node.get_value("font", "");
  if (s != nullptr && !font.empty()) text_spot_->set_font(s->find_font(font));
  text_spot_->set_color(text_node.get_color("color", Nimb::Color(0, 0, 0, 255)));
  text_spot_->set_align(1);
  text_spot_->set_text(text_);

  progress_ = std::make_shared<ProgressAnimSpot>(this, bar);
  progress_->set_value(before_);
  progress_->set_next_value(after_);
}

GameScreen::SkillUpControl::~SkillUpControl() = default;

void GameScreen::SkillUpControl::fade_in(float dt) {
  if (alpha_ >= 1.0f) return;
  alpha_ = std::min(1.0f, alpha_ + dt);
  mark_dirty();
}

void GameScreen::SkillUpControl::prepare_() {
  const math::Dimensions2I size = dimensions();
  prepared_ = std::make_unique<Nimb::MemoryImage>();
  prepared_->Create(std::max(1, size.width()), std::max(1, size.height()));
  prepared_->Clear();
  Nimb::Graphics g(prepared_.get());
  if (Nimb::Image* paper =
          ResourceManager::instance().get_image("common", "data/game/level_up/special_skills/paper_sheet"))
    g.DrawImage(paper, 0, 0);
  text_spot_->draw(&g);
  progress_->draw(&g);
}

void GameScreen::SkillUpControl::on_draw(Nimb::Graphics* g) {
  if (!prepared_) prepare_();
  if (alpha_ <= 0.0f) return;
  if (alpha_ >= 1.0f) {
    g->DrawImage(prepared_.get(), 0, 0);
    return;
  }
  const bool colorize = g->GetColorizeImages();
  const Nimb::Color color = g->GetColor();
  g->SetColorizeImages(true);
  g->SetColor(Nimb::Color(255, 255, 255, static_cast<int>(alpha_ * 255.0f + 0.5f)));
  g->DrawImage(prepared_.get(), 0, 0);
  g->SetColor(color);
  g->SetColorizeImages(colorize);
}

// ---- signs

void GameScreen::NoWaterListener::on_no_water(Vegetation*) { sign_->start_blinking(); }
void GameScreen::NoRoomListener::on_no_room(void*, InventoryItem*) { sign_->start_blinking(); }

void GameScreen::update_no_water_sign_() {
  Water water;
  const bool none = game_->get_inventory_for(water).count(water) < 1;
  if (no_water_sign_) {
    if (none) {
      no_water_sign_->update(dt_);
      return;
    }
    game_->get_event_listeners().remove_listener(no_water_listener_.get());
    no_water_listener_.reset();
    no_water_sign_.reset();
  } else if (none) {
    no_water_sign_ = std::make_unique<StorageFullSignControl>(game_->get_current_location().name, kNoWaterSign);
    control()->add_child(no_water_sign_.get());
    no_water_listener_ = std::make_shared<NoWaterListener>(no_water_sign_.get());
    game_->get_event_listeners().add_listener(no_water_listener_.get());
  }
}

void GameScreen::update_storage_full_sign_() {
  Product product;
  InventoryGroup* group = game_->get_inventory_for(product).find_group("product");
  if (group == nullptr) return;
  const bool full = group->total_count() == farm_->product_storage_capacity();
  if (storage_full_sign_) {
    if (full) {
      storage_full_sign_->update(dt_);
      return;
    }
    game_->get_event_listeners().remove_listener(no_room_listener_.get());
    no_room_listener_.reset();
    storage_full_sign_.reset();
  } else if (full) {
    storage_full_sign_ =
        std::make_unique<StorageFullSignControl>(game_->get_current_location().name, kStorageFullSign);
    control()->add_child(storage_full_sign_.get());
    no_room_listener_ = std::make_shared<NoRoomListener>(storage_full_sign_.get());
    game_->get_event_listeners().add_listener(no_room_listener_.get());
  }
}

void GameScreen::remove_signs_() {
  if (no_water_listener_) game_->get_event_listeners().remove_listener(no_water_listener_.get());
  if (no_room_listener_) game_->get_event_listeners().remove_listener(no_room_listener_.get());
  no_water_listener_.reset();
  no_room_listener_.reset();
  no_water_sign_.reset();
  storage_full_sign_.reset();
}

// ---- keyboard

GameScreen::InputHandler::InputHandler(App* app) : app_(app) {}

lumora::EventAcceptResult GameScreen::InputHandler::accept_event(lumora::events::Event& event) {
  return dynamic_cast<lumora::KeyPressEvent*>(&event) != nullptr;
}

// F1 was the developer's report by mail; here it only pauses (in a window), and nothing is
// saved, pictured or sent.
lumora::EventProcessResult GameScreen::InputHandler::process_event(lumora::events::Event& event) {
  if (event.acceptor() != nullptr) return false;
  auto* key = dynamic_cast<lumora::KeyPressEvent*>(&event);
  if (key == nullptr || app_ == nullptr) return false;
  if (key->key_code() == key_space) {
    app_->set_pause_requested(true);
  } else if (key->key_code() == key_f1 && app_->farm_screen_system().is_windowed()) {
    app_->set_pause_requested(true);
  }
  return false;
}

// ---- the screen

GameScreen::GameScreen(GameSession* session)
    : lumora::BasicScreen(&session->get_app()->farm_screen_system(), "root/game_screen"),
      game_session_(session),
      game_(session->get_game()),
      farm_(game_->get_current_farm().get()),
      app_(session->get_app()),
      dt_(static_cast<float>(app_->update_step_ms()) / 1000.0f) {
  input_handler_ = std::make_shared<InputHandler>(app_);
  control()->add_child(input_handler_.get());
  app_->set_pause_requested(false);
  if (farm_ != nullptr) FarmDayControls::attach(*farm_, control());
}

GameScreen::~GameScreen() {
  destroy_well_hint_();
  destroy_flower_hint_();
  remove_signs_();
  if (farm_ != nullptr) farm_->detach_view();
  skill_up_queue_.clear();
  game_menu_screen_.reset();
  input_handler_.reset();
  medal_screen_.reset();
  level_up_screen_.reset();
  continue_day_screen_.reset();
  pause_screen_.reset();
}

bool GameScreen::is_top_() const { return app_->farm_screen_system().top_screen() == this; }

void GameScreen::on_activate() {
  lumora::BasicScreen::on_activate();
  // Pests whose pictures are not loaded yet are prepared behind the bug loading screen.
  if (farm_ != nullptr) {
    const std::set<std::string> kinds = farm_->bug_arriver().bug_kinds();
    for (const std::string& kind : kinds) {
      if (is_bug_animation_cached(farm_, kind)) continue;
      show_bugs_loading(game_session_, kinds);
      break;
    }
  }
  lumora::MusicPlayer& music = app_->get_music_player();
  music.load_play_list("data/music/game_list.txt");
  music.set_mode(lumora::MusicPlayer::kRandom);
  music.play();
}

void GameScreen::on_deactivate() {
  lumora::BasicScreen::on_deactivate();
  lumora::MusicPlayer& music = app_->get_music_player();
  music.load_play_list("data/music/menu_list.txt");
  music.play();
}

void GameScreen::on_enable() {
  lumora::BasicScreen::on_enable();
  game_screen_enabled = true;
  if (game_session_->get_pending_slot() != -1) return;
  destroy_popups_();
  day_ended_ = false;
  if (game_session_->is_exit_requested()) app_->farm_screen_system().pop_screen();
  destroy_well_hint_();
  destroy_flower_hint_();

  GameServices& services = GameServices::get();
  if (game_->get_current_location().name != "location_1") {
    for (const char* flag : {"first_no_water", "first_no_room", "first_vegetation_dead"})
      services.set_user_flag(game_session_, flag);
  }
  const bool flower_hint_given = game_->get_day() > 1 || !game_->get_tutorial_manager().is_enabled();
  if (flower_hint_given) services.set_user_flag(game_session_, "first_flower");
  std::shared_ptr<User> user = game_session_->get_user();
  if (!flower_hint_given && user && !user->has_flag("first_flower")) show_first_flower_hint_();
}

void GameScreen::on_disable() {
  lumora::BasicScreen::on_disable();
  destroy_flower_hint_();
  destroy_well_hint_();
  game_screen_enabled = false;
}

namespace {

// A balloon of the tutorial's look holding the text of `text_key`, its tail at `anchor`
// moved by the offset of the tutorial node `offset_node` (or `fallback`).
std::shared_ptr<lumora::Tooltip> tutorial_balloon(lumora::Control* root, const std::string& text_key,
                                                  const std::string& offset_node, const math::Point2I& fallback,
                                                  const math::Point2I& anchor) {
  lumora::LumoraPropertyHolder tutorial("root/tutorial", lumora::lang_property_manager_id);
  std::shared_ptr<lumora::Tooltip> balloon =
      make_text_balloon(text_key, tutorial.get_value("text_font", ""),
                        tutorial.get_color("text_color", Nimb::Color(255, 255, 255, 255)),
                        tutorial.get_dimensions("text_dim", math::Dimensions2I(300, 200)).width());
  lumora::LumoraPropertyHolder node(offset_node, lumora::lang_property_manager_id);
  const math::Point2I offset = node.get_position("offset", fallback);
  place_balloon(*balloon, anchor.x() + offset.x(), anchor.y() + offset.y(), 20);
  root->add_child(balloon.get());
  return balloon;
}

}  // namespace

void GameScreen::destroy_well_hint_() {
  if (well_hint_) well_hint_->remove_from_parent();
  well_hint_.reset();
  well_hint_delay_ = well_hint_wait;
}

void GameScreen::destroy_flower_hint_() {
  if (flower_hint_) flower_hint_->remove_from_parent();
  flower_hint_.reset();
}

// The well balloon shows once the well has stood full, with room in the water storage for
// all of its water, for the whole wait; losing either starts the wait again.
void GameScreen::update_well_hint_() {
  FarmDayControls* controls = FarmDayControls::of(*farm_);
  WellControl* well = controls ? controls->field().well_control() : nullptr;
  if (well == nullptr) return;
  const int ready = well->well().available_water();
  Water water;
  const int room = farm_->water_storage_capacity() - game_->get_inventory_for(water).count(water);
  if (ready != well->well().capacity() || room < ready) {
    destroy_well_hint_();
    return;
  }
  if (well_hint_) return;
  if (well_hint_delay_ > 0.0f) {
    well_hint_delay_ -= dt_;
    return;
  }
  const math::Point2I anchor(well->absolute_position().x() + well->dimensions().width() / 2,
                             well->absolute_position().y() + well->dimensions().height() / 2);
  well_hint_ = tutorial_balloon(control(), "root/tutorial/@well_tt", "root/tutorial/well_tt", math::Point2I(0, -20),
                                anchor);
}

// The first plant without a product is made to flower in four seconds, and the balloon
// points at its bed.
void GameScreen::show_first_flower_hint_() {
  destroy_flower_hint_();
  for (const std::shared_ptr<Ridge>& ridge : farm_->installed_ridges()) {
    const std::shared_ptr<Vegetation>& plant = ridge->vegetation();
    if (!plant || plant->has_products()) continue;
    plant->set_product_timer(4.0f);
    flower_hint_ = tutorial_balloon(control(), "root/tutorial/@first_flower", "root/tutorial/first_flower",
                                    math::Point2I(0, -80), ridge->position());
    return;
  }
}

void GameScreen::destroy_popups_() {
  pause_screen_.reset();
  level_up_screen_.reset();
  medal_screen_.reset();
  continue_day_screen_.reset();
  game_menu_screen_.reset();
}

void GameScreen::on_escape() { open_game_menu_(); }

void GameScreen::open_game_menu_() {
  game_menu_screen_.reset();
  game_menu_screen_ = std::make_unique<GameMenuScreen>(game_session_);
  app_->farm_screen_system().push_modal_screen(game_menu_screen_.get());
}

void GameScreen::check_pause_() {
  if (!app_->is_pause_requested()) {
    pause_screen_.reset();
    return;
  }
  if (pause_screen_ || !is_top_()) return;
  pause_screen_ = std::make_unique<PauseScreen>(app_);
  app_->farm_screen_system().push_modal_screen(pause_screen_.get());
}

void GameScreen::show_gained_medal_() {
  const std::string name = game_->pop_gained_medal();
  MedalList* medals = GameServices::get().user_medals(game_session_);
  std::shared_ptr<Medal> medal = medals != nullptr ? find_medal(*medals, name) : nullptr;
  if (!medal) return;  // a name without a medal is dropped
  medal->increase_level();
  medal_screen_ = std::make_unique<GainMedalScreen>(game_session_, medal);
  app_->farm_screen_system().push_modal_screen(medal_screen_.get());
}

void GameScreen::update_skill_up_queue_(float dt) {
  if (!skill_up_queue_.empty()) {
    auto& front = skill_up_queue_.front();
    front.first->fade_in(dt);
    front.second -= dt;
    if (front.second <= 0.0f) {
      front.first->remove_from_parent();
      skill_up_queue_.pop_front();
      if (!skill_up_queue_.empty()) control()->add_child(skill_up_queue_.front().first.get());
    }
  }
  std::map<std::string, float> changes;
  if (!game_->get_skill_events().take_pending(changes)) return;
  for (const auto& change : changes) {
    auto notice = std::make_shared<SkillUpControl>(game_->get_skills(), change.first, change.second);
    if (skill_up_queue_.empty()) control()->add_child(notice.get());
    skill_up_queue_.emplace_back(notice, skill_up_seconds);
  }
}

void GameScreen::end_day_() {
  for (auto& entry : skill_up_queue_) entry.first->remove_from_parent();
  skill_up_queue_.clear();
  game_->get_event_listeners().fire_day_end();
  game_->purge_inventories();
  // The farm closes the day that ended: the next day's time, no pests left, plants renewed,
  // the coming weather. Without it the next day would start with no time left and end at once.
  // The next day starts where the player starts it (Game::next_day), once: its wave, its count
  // on the farm and its marks.
  farm_->end_day();
  day_ended_ = true;
  // The quest pass comes first: the town screen below goes back to the farm shop unless it
  // changed the town's quests, and the prompt's label names that place.
  bool to_village = false;
  if (std::shared_ptr<SimpleTown> town = game_->get_current_town()) {
    QuestManager& quests = town->quest_manager();
    quests.update_quests();
    quests.run_automatic_answers();
    quests.check_quest_items("on_end_day");
    to_village = quests.has_changed();
  }
  // The finished day is on disk before its prompt shows, as the prompt leaves the game: off
  // the farm, the next day to be started. A program stopped now continues from this day.
  game_->leave_farm();
  game_session_->save_progress();
  continue_day_screen_ = std::make_unique<ContinueDayScreen>(game_session_, to_village);
  app_->farm_screen_system().push_modal_screen(continue_day_screen_.get());
}

void GameScreen::on_calculate() {
  lumora::BasicScreen::on_calculate();
  if (pause_screen_ || continue_day_screen_ || game_menu_screen_ || lumora::is_visual_editing_active() ||
      is_bugs_loading_shown())
    return;
  check_pause_();
  if (level_up_screen_ || medal_screen_ || pause_screen_ || !is_top_()) return;

  if (farm_->game_menu_requested()) {
    farm_->clear_game_menu_request();
    open_game_menu_();
    return;
  }
  if (game_->get_tutorial_manager().show_next(game_session_, "farm_" + game_->get_current_location().name)) return;

  if (game_->has_gained_medals() && is_top_()) {
    show_gained_medal_();
    if (medal_screen_) return;
  }

  // A skill point is spent where the player confirms a choice (the level-up panel); only a
  // point that no skill can take any more is spent here.
  if (game_->get_skill_points() > 0) {
    if (game_->get_skills().can_take_any()) {
      level_up_screen_ = std::make_unique<LevelUpScreen>(game_session_, LevelUpControl::level_up_mode);
      app_->farm_screen_system().push_modal_screen(level_up_screen_.get());
    } else {
      game_->spend_skill_points(1);
    }
  } else {
    update_skill_up_queue_(dt_);
  }

  if (day_ended_) return;
  if (farm_->is_day_over()) {
    end_day_();
    return;
  }
  update_no_water_sign_();
  update_storage_full_sign_();
  farm_->update(dt_);
  update_well_hint_();
  // A step in which no screen comes or goes is the day's steady play (the loop's figures).
  if (app_ != nullptr && app_->farm_screen_system().is_queue_empty()) app_->NoteSteadyPlay();
}

}  // namespace green_vale
}  // namespace zorel
