/*
 * Shows the known profiles in a list and closes as soon as one is logged in. The list box holds
 * the choice, and logging in and deleting both read the selected line from it. The new-user dialog
 * and the delete question are owned here but pushed as modal screens; when one closes, on_enable()
 * decides what follows: leave because a user now exists, refill the list, or keep it as it is
 * after a delete answer. The flags first_enable_, keep_list_ and user_chosen_ carry the state
 * between these calls.
 */
#include "game/frontend/SelectUserScreen.h"

#include <string>

#include "core/TextConvert.h"
#include "core/lumora/gui/TextSpot.h"
#include "core/lumora/gui/widgets/ScrollBar.h"
#include "core/lumora/properties/PropertyManagers.h"
#include "core/lumora/properties/ValueUpdaters.h"
#include "core/lumora/screens/LumoraScreenSystem.h"
#include "core/lumora/screens/ScreenControl.h"
#include "core/lumora/skins/Skin.h"
#include "core/lumora/skins/SkinSetup.h"
#include "engine/gfx/Image.h"
#include "game/app/App.h"
#include "game/frontend/FrontEndTexts.h"
#include "game/frontend/NewUserScreen.h"
#include "game/session/GameSession.h"
#include "game/session/UserList.h"
#include "game/app/TextParameters.h"

namespace zorel {
namespace green_vale {

namespace {

const char* const kSelectUserPath = "root/select_user";

std::string select_user_path(const char* leaf) { return std::string(kSelectUserPath) + leaf; }

}  // namespace

// The handlers capture this, and the layout is read only once the list box exists. The double
// click ignores its line argument and logs in whatever is selected.
SelectUserScreen::SelectUserScreen(GameSession* session, bool auto_login)
    : lumora::BasicScreen(&session->get_app()->farm_screen_system(), kSelectUserPath),
      session_(session),
      ok_button_(control(), select_user_path("/ok"), kNormalButtonStyle),
      new_button_(control(), select_user_path("/new"), kNormalButtonStyle),
      delete_button_(control(), select_user_path("/delete"), kNormalButtonStyle),
      list_box_(std::make_unique<ListBoxControl>(control()->widget(), select_user_path("/list_box"))),
      auto_login_(auto_login),
      text_(control(), select_user_path("/title"), "root/headers/@select_user", lumora::lang_property_manager_id,
            lumora::lang_property_manager_id),
      properties_(kSelectUserPath, lumora::lang_property_manager_id),
      list_properties_(select_user_path("/list_box"), lumora::lang_property_manager_id) {
  ok_button_.set_on_click([this] { log_in_selected(); });
  new_button_.set_on_click([this] { open_new_user_screen(false); });
  delete_button_.set_on_click([this] { ask_delete(); });
  list_box_->set_on_double_click([this](int) { log_in_selected(); });
  ok_button_.set_text(lumora::skin_text("root/button/ok/@label"));
  new_button_.set_text(lumora::skin_text("root/button/new_user/@label"));
  delete_button_.set_text(lumora::skin_text("root/button/delete/@label"));
  read_layout_();
  // The layout updaters write the rectangle straight into the list's fields. This call hands the
  // finished values to the control itself.
  list_box_->Resize(list_box_->x, list_box_->y, list_box_->width, list_box_->height);
}

SelectUserScreen::~SelectUserScreen() {
  // Goes first, while the members its callback works on, such as the list box, still exist.
  sub_screen_.reset();
  list_box_.reset();
}

void SelectUserScreen::read_layout_() {
  using properties::make_property_value_updater;
  properties_.get_dimensions("dimensions", default_dialog_size(*this),
                             make_property_value_updater<const math::Dimensions2I&>(
                                 [this](const math::Dimensions2I& d) { control()->set_dimensions(d); }));
  // The updaters keep this bare pointer. It stays good because the list box is created once, in
  // the constructor, and not replaced. Its current values serve as defaults, so a property that is
  // not set changes nothing.
  ListBoxControl* list = list_box_.get();
  list_properties_.get_int("list_box_x", list->x, make_property_value_updater<int>([list](int v) { list->x = v; }));
  list_properties_.get_int("list_box_y", list->y, make_property_value_updater<int>([list](int v) { list->y = v; }));
  list_properties_.get_int("list_box_width", list->width,
                           make_property_value_updater<int>([list](int v) { list->width = v; }));
  list_properties_.get_int("list_box_height", list->height,
                           make_property_value_updater<int>([list](int v) { list->height = v; }));
  list_properties_.get_value("list_box_font", select_user_path("/list_box/font"),
                             make_property_value_updater<const std::string&>([list](const std::string& name) {
                               // With no skin, or a font name the skin does not know, the list
                               // keeps the font it has.
                               if (lumora::Skin* s = lumora::skin())
                                 if (Nimb::Font* font = s->find_font(name)) list->font = font;
                             }));
  // The position in this array is the list's colour index, from 0 for "background_color" to 5 for
  // "select_text_color", so the order must match the list box.
  const char* const colours[] = {"background_color", "border_color",  "text_color",
                                 "highlight_color",  "select_color", "select_text_color"};
  for (int i = 0; i < 6; ++i) {
    list_properties_.get_color(colours[i], list->GetColor(i),
                               make_property_value_updater<const Nimb::Color&>(
                                   [list, i](const Nimb::Color& c) { list->SetColor(i, c); }));
  }
}

// Names are widened for display and narrowed again for logging in and deleting, so the conversion
// there and back must give the same name.
void SelectUserScreen::fill_list_() {
  list_box_->clear();
  for (const std::string& name : session_->get_user_list().get_users()) list_box_->add_line(to_wstring(name));
}

// Selects the first line equal to the last user's name and scrolls to it. Without a match the
// selection is left alone.
void SelectUserScreen::select_last_user_() {
  const std::string last = session_->get_user_list().get_last_user();
  for (int i = 0; i < list_box_->line_count(); ++i) {
    if (narrow(list_box_->line(i)) != last) continue;
    list_box_->SetSelect(i);
    if (lumora::ScrollBar* bar = list_box_->scroll_bar()) bar->SetValue(i);
    return;
  }
}

void SelectUserScreen::log_in_selected() {
  const int index = list_box_->selected_index();
  // user_chosen_ lets only one login through. A double click followed by Ok would otherwise pop a
  // second screen, one that is not this dialog.
  if (index < 0 || user_chosen_) return;
  user_chosen_ = true;
  const std::string name = narrow(list_box_->line(index));
  UserList& users = session_->get_user_list();
  // The line was narrowed back to the profile's name, which serves as the key both for remembering
  // the last user and for loading the profile.
  users.set_last_user(name);
  session_->set_user(users.load_user(name));
  lumora_screen_system()->pop_screen();
}

// The screen system gets a bare pointer while sub_screen_ keeps ownership. A closed dialog thus
// stays alive until the next one replaces it or this screen is destroyed, so it is not destroyed
// inside its own callback.
void SelectUserScreen::replace_sub_screen_(std::unique_ptr<lumora::BasicScreen> screen) {
  sub_screen_.reset();
  sub_screen_ = std::move(screen);
  lumora_screen_system()->push_modal_screen(sub_screen_.get());
}

void SelectUserScreen::open_new_user_screen(bool opened_automatically) {
  replace_sub_screen_(std::make_unique<NewUserScreen>(lumora_screen_system(), session_, opened_automatically));
}

// Only asks. The name goes into the question, but the answer looks at the selection again, which
// the modal question keeps the player from changing.
void SelectUserScreen::ask_delete() {
  if (list_box_->selected_index() < 0) return;
  lumora::TextParams params;
  set_text_param(params, L"%name%", list_box_->line(list_box_->selected_index()));
  const std::wstring text = lumora::skin_text("root/delete_confirmation/@text", params);
  replace_sub_screen_(std::make_unique<MessageScreen>(session_->get_app(), MessageScreen::yes_no_button_set, text,
                                                      [this](MessageScreen::ButtonType a) { on_delete_answer(a); }));
}

void SelectUserScreen::on_delete_answer(MessageScreen::ButtonType answer) {
  if (answer == MessageScreen::yes) {
    const int index = list_box_->selected_index();
    // The name must be read before the line goes: with B selected in A, B, C, index 1 means C
    // after the removal.
    const std::string name = narrow(list_box_->line(index));
    list_box_->remove_line(index);
    session_->get_user_list().delete_user(name);
  }
  // Set for a no as well: the list already matches the profiles, so the next on_enable() need not
  // refill it.
  keep_list_ = true;
}

// The buttons follow the selection on every call, so Ok and Delete are open only while a line is
// selected; New does not depend on it.
void SelectUserScreen::on_calculate() {
  lumora::BasicScreen::on_calculate();
  const bool selected = list_box_->selected_index() >= 0;
  ok_button_.set_enabled(selected);
  delete_button_.set_enabled(selected);
  new_button_.set_enabled(true);
}

void SelectUserScreen::draw(Nimb::Graphics* g) {
  if (text_.spot() != nullptr) text_.spot()->draw(g);
}

void SelectUserScreen::on_enable() {
  list_box_->set_focus();
  lumora::BasicScreen::on_enable();
  // True after the new-user dialog has logged its profile in. This screen then has nothing left to
  // ask, so it notes the name as the last user and closes.
  if (session_->has_user()) {
    session_->get_user_list().set_last_user(session_->get_user()->get_name());
    lumora_screen_system()->pop_screen();
    keep_list_ = false;
    return;
  }
  if (!keep_list_) fill_list_();
  if (first_enable_) {
    // Cleared before the dialog opens: if the player cancels it, the next call shows the empty
    // list instead of opening it again.
    first_enable_ = false;
    if (list_box_->line_count() == 0) {
      open_new_user_screen(true);
      keep_list_ = false;
      return;
    }
    if (auto_login_) {
      // A single profile is taken even if it is not the last user. With several, the last user is
      // looked up; if nothing ends up selected, log_in_selected() returns at once and the dialog
      // stays open.
      if (list_box_->line_count() == 1) {
        list_box_->SetSelect(0);
      } else {
        select_last_user_();
      }
      log_in_selected();
      keep_list_ = false;
      return;
    }
  }
  select_last_user_();
  // Each way out of this method clears the flag, so a kept list lasts for one return only.
  keep_list_ = false;
}

}  // namespace green_vale
}  // namespace zorel
