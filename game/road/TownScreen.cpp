/*
 * Runs a town's screen: its quest givers, the ways out to the map and the farm shop, and the hint
 * balloons. Most decisions fall in on_enable, which runs on the return from a shop, farm day or
 * window and picks the next step from what they left behind: the day and shop flags and the
 * screens still held. on_calculate opens medal and menu windows and drives fades and balloon
 * timers. sync_holders_ matches the giver controls to the quest manager, and
 * show_next_large_holder_ picks the one also shown large. The selected and shown givers are plain
 * pointers into holders_, so they must be cleared before their control is erased.
 */
#include "game/road/TownScreen.h"

#include <set>

#include "core/lumora/gui/Events.h"
#include "core/lumora/gui/ImagePushButton.h"
#include "core/lumora/gui/TextTooltip.h"
#include "core/lumora/gui/Tooltip.h"
#include "core/lumora/gui/text/StringButton.h"
#include "core/lumora/properties/LumoraPropertyHolder.h"
#include "core/lumora/properties/PropertyManagers.h"
#include "core/lumora/quests/Quest.h"
#include "core/lumora/screens/LumoraScreenSystem.h"
#include "core/lumora/screens/ScreenControl.h"
#include "game/app/App.h"
#include "game/hud/BalloonPlacement.h"
#include "game/hud/ItemStatControl.h"
#include "game/session/GameRoot.h"
#include "game/session/GameSession.h"
#include "game/session/User.h"
#include "game/road/QuestChoiceScreens.h"
#include "game/road/QuestDialogScreen.h"
#include "game/road/QuestHolderControls.h"
#include "game/hud/RoadKit.h"
#include "game/road/OpenedFromRoad.h"
#include "game/road/ShopScreenFarm.h"
#include "game/towns/Town.h"

namespace zorel {
namespace green_vale {

namespace {
constexpr int kNormalCursor = 1;
constexpr int kTownTalkCursor = 9;
}  // namespace

// Puts the cursor back from "talk" when it leaves the holders; the holders lie above it.
class TownScreen::InputHandler : public lumora::Control {
 public:
  explicit InputHandler(TownScreen* screen) : screen_(screen) {}
  lumora::EventAcceptResult accept_event(lumora::events::Event& event) override {
    return dynamic_cast<lumora::SelectPressEvent*>(&event) || dynamic_cast<lumora::PositionEvent*>(&event) ||
           dynamic_cast<lumora::KeyEvent*>(&event);
  }
  lumora::EventProcessResult process_event(lumora::events::Event& event) override {
    // An event that already has an acceptor was taken by another control, such as a giver under
    // the cursor, and the cursor is then left as it is.
    if (event.acceptor() || !dynamic_cast<lumora::PositionEvent*>(&event)) return false;
    if (App* app = screen_->app())
      if (app->get_cursor_drawer().mode() == kTownTalkCursor) app->get_cursor_drawer().set_mode(kNormalCursor);
    return true;
  }

 private:
  TownScreen* screen_;
};

// A town must be current when the screen is made: town_ is a plain pointer to it, used from the
// constructor on, so the town must also outlive the screen.
TownScreen::TownScreen(GameSession* session, std::function<void()> go_to_farm, std::function<void()> day_done)
    : BasicScreen(&road_app(session)->farm_screen_system(), "root/town_screen"), session_(session),
      game_(session->get_game()), town_(game_->get_current_town().get()), app_(road_app(session)),
      dt_(road_dt(app_)), go_to_farm_(std::move(go_to_farm)), day_done_(std::move(day_done)) {
  to_map_ = std::make_unique<lumora::StringButton>(control(), skin_path() + "/to_global_map", "root/button_styles/normal");
  to_farm_ = std::make_unique<lumora::StringButton>(control(), skin_path() + "/shop_screen_farm", "root/button_styles/normal");
  quest_info_ = std::make_unique<lumora::ImagePushButton>(control(), skin_path() + "/quest_info");
  input_ = std::make_unique<InputHandler>(this);
  control()->add_child(input_.get());
  control()->set_dimensions(math::Dimensions2I(800, 600));
  // The town's picture lies under everything.
  if (lumora::ScreenControl* root = road_screen_control(*this)) {
    const std::string& location = town_->location_name();
    if (Nimb::Image* back = road_image(location, "data/game/towns/" + location))
      root->set_background_image(back);
  }
  reset_stat_panel_();
  control()->add_child(quest_info_.get());
  control()->add_child(to_map_.get());
  control()->add_child(to_farm_.get());
  quest_info_->set_on_click([this] { open_quest_info(); });
  to_map_->set_on_click([this] { leave_town(); });
  to_farm_->set_on_click([this] { on_to_farm(); });
  to_map_->set_text(road_text("root/button/town_to_global_map/@label"));
  to_farm_->set_text(road_text("root/button/shop_screen_farm/@label"));
  update_to_farm_button_();
  // Must come before sync_holders_, which makes its controls from the manager's active givers.
  town_->quest_manager().update_quests();
  quest_info_->hide();
  sync_holders_();
}

TownScreen::~TownScreen() {
  for (const auto& balloon : {farm_balloon_, talker_balloon_, quest_balloon_})
    if (balloon) balloon->remove_from_parent();
  // The givers hold a pointer to this screen and callbacks into it, so they are dropped here,
  // while the screen's members are still alive.
  large_holder_.reset();
  holders_.clear();
  stat_panel_.reset();
  input_->remove_from_parent();
}

void TownScreen::update_to_farm_button_() { to_farm_->set_enabled(game_->is_farm_enabled(town_->location_name())); }

// Only leaves a request in the town; on_calculate opens the menu from it, as it does for the
// panel's menu button.
void TownScreen::on_escape() { town_->request_game_menu(); }

void TownScreen::on_enable() {
  BasicScreen::on_enable();
  if (session_->get_pending_slot() != -1) return;
  if (skip_next_enable_) {
    skip_next_enable_ = false;
    return;
  }
  // The mark lets the notice show once. It is reset as soon as some town is not done, so finishing
  // them all again brings the notice back.
  if (game_->are_all_towns_done()) {
    if (!game_->has_mark("all_quests_done")) {
      if (opened_from_road().message) {
        message_ = opened_from_road().message(app_, 0, "root/tutorial/@game_quests_done", nullptr);
        lumora_screen_system()->push_modal_screen(message_.get());
      }
      game_->set_mark("all_quests_done");
      return;
    }
  } else {
    game_->reset_mark("all_quests_done");
  }
  // A game that is won but not yet "highscored" does not stay in the town.
  if (is_top_screen(*this) && game_->has_mark("win") && !game_->has_mark("highscored")) {
    leave_town();
    return;
  }
  // These windows have had their turn once the screen is enabled again. medal_screen_ above all
  // must be emptied, since on_calculate does nothing more while it is set.
  popup_.reset();
  game_menu_.reset();
  medal_screen_.reset();
  update_to_farm_button_();
  if (farm_shop_) {
    // Read before the shop is destroyed. Leaving it by the town button cancels the planned return
    // to the shop.
    if (farm_shop_->went_to_town()) back_to_shop_ = false;
    farm_shop_.reset();
  }
  if (session_->is_exit_requested()) {
    lumora_screen_system()->pop_screen();
    return;
  }
  // The choice is read before its screen goes. If it opens a dialog, the day and shop flags below
  // stay untouched until the next on_enable.
  if (quest_choice_) {
    lumora::quests::SubQuest* chosen = quest_choice_->selected();
    quest_choice_.reset();
    if (chosen && chosen->dialog()) {
      popup_ = std::make_unique<QuestDialogScreen>(app_, *chosen, town_->quest_manager(), town_->location_name());
      lumora_screen_system()->push_modal_screen(popup_.get());
      return;
    }
  }
  // A new town sends the player out to the map, but only once no giver here has anything new.
  if (game_->has_new_town() && is_top_screen(*this) && !any_holder_has_new_()) {
    leave_town();
    return;
  }
  // day_running_ was set on an earlier pass, when the farm was entered, so getting here again
  // means the day is over. If the game is already on the farm when the flag is not set, the flag
  // is raised now and the next pass counts as the day's end.
  if (day_running_) {
    day_running_ = false;
    if (day_done_) day_done_();
  } else if (game_->get_current_location().on_farm) {
    day_running_ = true;
  }
  // After a day the shop opens again by itself, unless the quest manager reports a change; then
  // the player stays in the town to see it.
  if (back_to_shop_) {
    back_to_shop_ = false;
    town_->quest_manager().update_quests();
    if (!town_->quest_manager().has_changed()) open_farm_shop();
  } else if (day_started_) {
    // Both flags set here are for the next on_enable that gets this far: it first reports the day
    // as done through day_running_, then goes back to the shop through back_to_shop_. day_started_
    // itself is used up at once, or the day would start twice.
    day_started_ = false;
    if (go_to_farm_) go_to_farm_();
    day_running_ = true;
    back_to_shop_ = true;
  }
  town_->quest_manager().update_quests();
  sync_holders_();
  // The large picture moves on only after a giver was chosen, or when there is none. Coming back
  // from the quest list or the shop keeps the same person, as both clear selected_holder_.
  if (selected_holder_ || !large_holder_) show_next_large_holder_();
  // Undoes the hiding done by on_holder_selected. The pointer is still good because sync_holders_
  // clears it when that giver goes.
  if (selected_holder_) selected_holder_->set_visible(true);
  if (large_holder_) large_holder_->set_visible(true);
}

void TownScreen::on_disable() {
  BasicScreen::on_disable();
  // Goes over the addresses of the members so that reset empties the members and not copies. The
  // quest balloon is left out: it stays until the user has "quest_button_tt".
  for (auto* balloon : {&farm_balloon_, &talker_balloon_}) {
    if (*balloon) (*balloon)->remove_from_parent();
    balloon->reset();
  }
  balloon_countdown_ = balloon_period_;
}

void TownScreen::on_calculate() {
  BasicScreen::on_calculate();
  if (medal_screen_) return;
  if (is_top_screen(*this)) {
    if (std::shared_ptr<Medal> medal = take_gained_medal(session_, *game_)) {
      if (opened_from_road().medal) {
        medal_screen_ = opened_from_road().medal(session_, medal);
        lumora_screen_system()->push_modal_screen(medal_screen_.get());
        return;
      }
    }
  }
  if (!is_top_screen(*this)) return;
  if (town_->game_menu_requested()) {
    town_->clear_game_menu_request();
    // The panel's own press must be cleared along with the town's request, or the check further
    // down would turn it into a new request.
    if (stat_panel_) stat_panel_->clear_menu_pressed();
    if (opened_from_road().game_menu) {
      game_menu_ = opened_from_road().game_menu(session_);
      lumora_screen_system()->push_modal_screen(game_menu_.get());
      return;
    }
  }
  std::shared_ptr<User> user = session_->get_user();
  // The farm balloon and its countdown stand still on a pass where show_next returns true.
  if (!game_->get_tutorial_manager().show_next(session_, "town_" + town_->location_name())) {
    // Made due when the talker's balloon is answered, but held back until the user also has
    // "quest_button_tt", so the two hints come one after the other.
    if (farm_balloon_due_ && user && user->has_flag("quest_button_tt")) {
      farm_balloon_due_ = false;
      show_farm_balloon_();
    }
    // Time runs only while the farm button works and neither balloon is up, so the repeat waits a
    // full period after the last one has gone.
    if (!farm_balloon_ && to_farm_->is_enabled() && !talker_balloon_) {
      balloon_countdown_ -= dt_;
      if (balloon_countdown_ <= 0.0f) {
        balloon_countdown_ = balloon_period_;
        show_farm_balloon_();
      }
    }
  }
  if (stat_panel_) {
    if (stat_panel_->menu_pressed() && !town_->game_menu_requested()) town_->request_game_menu();
    stat_panel_->update(dt_);
  }
  town_->step(dt_);
  if (large_holder_) {
    large_holder_->update(dt_);
    // Tried on each pass while no such balloon is up; the method itself refuses when the tutorial
    // is off or the user already has the flag.
    if (large_holder_->is_shown() && !talker_balloon_) show_talker_balloon_();
  }
  // The quest hint follows the talker's: it needs "town_talker_large", which on_holder_selected
  // sets, and goes once "quest_button_tt" is set.
  if (user && user->has_flag("quest_button_tt")) {
    if (quest_balloon_) quest_balloon_->remove_from_parent();
    quest_balloon_.reset();
  } else if (user && user->has_flag("town_talker_large") && game_->get_tutorial_manager().is_enabled() &&
             !quest_balloon_) {
    show_quest_balloon_();
  }
  // The holders keep fading while the quest-button hint waits for a switched-off tutorial.
  for (const auto& holder : holders_) holder->update(dt_);
}

void TownScreen::show_farm_balloon_() {
  if (farm_balloon_) farm_balloon_->remove_from_parent();
  lumora::LumoraPropertyHolder tip("root/town_screen/show_farm_tt", lumora::lang_property_manager_id);
  farm_balloon_ = make_text_balloon("root/tutorial/@town_show_farm_baloon", tip.get_value("font", ""),
                                    tip.get_color("color", Nimb::Color(0, 0, 0, 255)), 800);
  farm_balloon_->flip_ver();
  control()->add_child(farm_balloon_.get());
  // Beside the button it points at, inside the window and off the button itself: the button
  // stands at the window's foot, where a balloon hung below it would fall out of the window.
  place_balloon_beside(*farm_balloon_, math::Rectangle2I(to_farm_->absolute_position(), to_farm_->dimensions()), 20,
                       {});
}

// The hint at the statistics panel's quest button: below and to the right of its point.
void TownScreen::show_quest_balloon_() {
  lumora::LumoraPropertyHolder tip("root/tutorial/quest_tooltip", lumora::lang_property_manager_id);
  quest_balloon_ = make_text_balloon("root/tutorial/@quest_tooltip", tip.get_value("font", ""),
                                     tip.get_color("color", Nimb::Color(0, 0, 0, 255)), 800);
  quest_balloon_->flip_ver();
  quest_balloon_->flip_hor();
  control()->add_child(quest_balloon_.get());
  const math::Point2I at = tip.get_position("position", math::Point2I(0, 0));
  place_balloon(*quest_balloon_, at.x(), at.y(), kBalloonXOffset);
}

void TownScreen::show_talker_balloon_() {
  std::shared_ptr<User> user = session_->get_user();
  if (!game_->get_tutorial_manager().is_enabled() || !large_holder_ || (user && user->has_flag("town_talker_large")))
    return;
  if (talker_balloon_) talker_balloon_->remove_from_parent();
  lumora::LumoraPropertyHolder tutorial("root/tutorial", lumora::lang_property_manager_id);
  // On one line, as the village's other tips: the tip stands high, and a second line would
  // bring its top up against the statistics bar.
  talker_balloon_ = make_text_balloon("root/tutorial/@town_talker_large", tutorial.get_value("text_font", ""),
                                      tutorial.get_color("text_color", Nimb::Color(255, 255, 255, 255)), 800);
  control()->add_child(talker_balloon_.get());
  // The tip points at the person, a quarter down and three quarters across the picture (the
  // head's upper right), so it stands beside the name tag that hovering shows above the person
  // and never under it.
  const math::Point2I at = large_holder_->position();
  const math::Dimensions2I size = large_holder_->dimensions();
  // A picture at (100, 200) that is 200 wide and 400 high gives the point (250, 300).
  place_balloon(*talker_balloon_, at.x() + size.width() * 3 / 4, at.y() + size.height() / 4, kBalloonXOffset);
}

void TownScreen::leave_town() {
  // From here the panel may be null until raise_layers_ makes a new one, which is why on_calculate
  // tests it.
  stat_panel_.reset();
  game_->leave_town();
  lumora_screen_system()->pop_screen();
  selected_holder_ = nullptr;
}

void TownScreen::on_to_farm() {
  // Taken here and not in open_farm_shop, so the shop that on_enable reopens after a day does not
  // take a new snapshot.
  town_->quest_manager().take_snapshot();
  open_farm_shop();
}

void TownScreen::open_farm_shop() {
  // The callback only raises day_started_. The farm is entered later from on_enable, which also
  // destroys this shop object, so nothing may keep a pointer to it.
  farm_shop_ = std::make_unique<ShopScreenFarm>(session_, [this] { on_day_started(); });
  lumora_screen_system()->push_screen(farm_shop_.get());
  selected_holder_ = nullptr;
}

void TownScreen::on_day_started() {
  day_started_ = true;
  selected_holder_ = nullptr;
}

void TownScreen::open_quest_info() {
  popup_ = std::make_unique<QuestInfoScreen>(app_, town_->quest_manager());
  lumora_screen_system()->push_modal_screen(popup_.get());
  // With no giver selected, on_enable leaves the large picture on the same person after the list
  // is closed.
  selected_holder_ = nullptr;
}

// Gives null when no control has that name, so callers must test the result.
TownScreen::QuestHolderControl* TownScreen::find_holder_(const std::string& name) const {
  for (const auto& holder : holders_)
    if (holder->name() == name) return holder.get();
  return nullptr;
}

// The farm's statistics panel lies above the town's picture and its givers.
void TownScreen::reset_stat_panel_() {
  // The old panel is destroyed before the new one is made, so two never hang on control()
  // together.
  stat_panel_.reset();
  stat_panel_ = std::make_unique<ItemStatControl>(control(), game_);
}

// Must follow every change that adds givers, since controls added later would otherwise lie over
// the panel and the quest hint. The panel is made anew to bring it to the top, and the hint is
// added after it.
void TownScreen::raise_layers_() {
  reset_stat_panel_();
  std::shared_ptr<User> user = session_->get_user();
  if (quest_balloon_ && user && !user->has_flag("quest_button_tt")) control()->add_child(quest_balloon_.get());
}

// Each control kept takes its name out of the set, so the names left over are those that need a
// new control. With controls A and B and active givers B and C, A is erased, B stays and C is
// made.
void TownScreen::sync_holders_() {
  std::set<std::string> names = town_->quest_manager().active_holders();
  holders_.sort(holder_y_less);
  for (auto it = holders_.begin(); it != holders_.end();) {
    QuestHolderControl* holder = it->get();
    if (names.erase(holder->name()) != 0) {
      ++it;
      continue;
    }
    // The large picture shows this same giver and goes with it. Both plain pointers must be
    // cleared before the erase below, which may free the control.
    if (holder == shown_large_holder_) {
      shown_large_holder_ = nullptr;
      large_holder_.reset();
    }
    if (holder == selected_holder_) selected_holder_ = nullptr;
    it = holders_.erase(it);
  }
  for (const std::string& name : names)
    holders_.push_back(std::make_shared<QuestHolderControl>(this, town_->location_name(), name,
                                                            [this](const std::string& h) { on_holder_selected(h); }));
  // New givers were put at the end, so the list is sorted again, and the controls are added in
  // that order with the large picture after them.
  holders_.sort(holder_y_less);
  for (const auto& holder : holders_) control()->add_child(holder.get());
  if (large_holder_) control()->add_child(large_holder_.get());
  raise_layers_();
}

// Takes givers from the front, moving each one tried to the back, until one has something to offer
// and is not the one just chosen. Take A, B and C with A chosen and only A and C offering: A is
// passed over, B has nothing, and C is shown large. If just one giver offers anything, it may be
// shown again even when it was the one chosen.
void TownScreen::show_next_large_holder_() {
  if (holders_.empty()) return;
  QuestManager& quests = town_->quest_manager();
  int offering = 0;
  for (const auto& holder : holders_) {
    QuestManager::SubQuestSet set;
    if (quests.sub_quests_of(holder->name(), set) && !set.empty()) ++offering;
  }
  // The loop counts turns because the list is rotated while it is walked; each giver is tried at
  // most once.
  const size_t turns = holders_.size();
  for (size_t turn = 0; turn < turns; ++turn) {
    std::shared_ptr<QuestHolderControl> holder = holders_.front();
    bool found = false;
    if (holder.get() != selected_holder_ || offering == 1) {
      QuestManager::SubQuestSet set;
      if (quests.sub_quests_of(holder->name(), set) && !set.empty()) {
        // With several givers offering, a picture that already shows this one is kept, which
        // spares it a new fade.
        if (!(offering != 1 && large_holder_ && large_holder_->name() == holder->name())) {
          if (large_holder_) large_holder_->remove_from_parent();
          large_holder_ = std::make_shared<LargeQuestHolderControl>(
              this, town_->location_name(), holder->name(), [this](const std::string& h) { on_holder_selected(h); });
          large_holder_->set_tooltip(large_holder_->make_name_tag());
          // The giver just talked to comes back at full strength; another starts unseen and fades
          // in while its small figure fades out.
          large_holder_->set_alpha(holder.get() == selected_holder_ ? 1.0f : 0.0f);
          large_holder_->fade_in();
          control()->add_child(large_holder_.get());
          holder->fade_out();
          // The giver who loses the large picture gets the small figure back.
          if (shown_large_holder_ && shown_large_holder_ != holder.get()) shown_large_holder_->fade_in();
          shown_large_holder_ = holder.get();
        }
        large_holder_->set_visible(true);
        found = true;
      }
    }
    holders_.pop_front();
    holders_.push_back(holder);
    if (found) break;
  }
  // The first giver with something new is opened at once, as if clicked. The break matters, as
  // each call may push a window.
  for (const auto& holder : holders_) {
    if (quests.holder_has_new(holder->name())) {
      on_holder_selected(holder->name());
      break;
    }
  }
  raise_layers_();
}

bool TownScreen::any_holder_has_new_() const {
  for (const auto& holder : holders_)
    if (town_->quest_manager().holder_has_new(holder->name())) return true;
  return false;
}

void TownScreen::on_holder_selected(const std::string& name) {
  // Choosing a giver while this balloon is up counts as having followed it: the user flag keeps it
  // from coming back, and the farm balloon becomes due.
  if (talker_balloon_) {
    if (std::shared_ptr<User> user = session_->get_user()) user->set_flag("town_talker_large");
    farm_balloon_due_ = true;
    talker_balloon_->remove_from_parent();
    talker_balloon_.reset();
  }
  QuestManager::SubQuestSet set;
  // A giver with nothing to offer leaves the screen unchanged: nobody is hidden or selected.
  if (!town_->quest_manager().sub_quests_of(name, set) || set.empty()) return;
  if (set.size() == 1) {
    lumora::quests::SubQuest* sub_quest = *set.begin();
    if (!sub_quest->dialog()) return;  // nothing to talk about
    popup_ = std::make_unique<QuestDialogScreen>(app_, *sub_quest, town_->quest_manager(), town_->location_name());
    lumora_screen_system()->push_modal_screen(popup_.get());
    // The new mark goes when the dialog opens, not when it ends.
    if (sub_quest->is_new()) {
      sub_quest->set_new(false);
      if (QuestHolderControl* holder = find_holder_(name)) {
        holder->hide();
        holder->clear_alpha();
      }
    }
  } else {
    quest_choice_ = std::make_unique<SelectQuestDialogScreen>(app_, set);
    lumora_screen_system()->push_modal_screen(quest_choice_.get());
  }
  // Both figures are hidden behind the window. selected_holder_ tells the next on_enable whom to
  // show again and that the large picture should move on.
  if (large_holder_) large_holder_->hide();
  selected_holder_ = find_holder_(name);
  if (selected_holder_) selected_holder_->hide();
}

}  // namespace green_vale
}  // namespace zorel
