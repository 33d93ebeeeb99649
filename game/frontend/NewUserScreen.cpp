/*
 * Asks for a new player's name and makes that player the session's user. The edit box is read
 * afresh at every step by validate_name, which enables the OK button only for an acceptable name,
 * and create_user_from_edit relies on that button state. Layout, colours and font come from
 * properties, through updaters that store each value in the control. Cancel and Escape both pop
 * the screen and leave the session's user alone.
 */
#include "game/frontend/NewUserScreen.h"

#include <algorithm>

#include "core/TextConvert.h"
#include "core/lumora/gui/TextSpot.h"
#include "core/lumora/properties/PropertyManagers.h"
#include "core/lumora/properties/ValueUpdaters.h"
#include "core/lumora/screens/LumoraScreenSystem.h"
#include "core/lumora/screens/ScreenControl.h"
#include "core/lumora/skins/Skin.h"
#include "core/lumora/skins/SkinSetup.h"
#include "engine/gfx/Image.h"
#include "game/app/App.h"
#include "game/frontend/FrontEndTexts.h"
#include "game/session/GameSession.h"
#include "game/session/UserList.h"

namespace zorel {
namespace green_vale {

namespace {

const char* const kNewUserPath = "root/new_user";
const char* const kDefaultFont = "data/fonts/stat_control_fonts_1.txt";

std::string path_of(const char* leaf) { return std::string(kNewUserPath) + leaf; }

// A name is kept as narrow text in the code page: a letter it lacks would be stored as "?".
bool code_page_keeps(const std::wstring& text) { return to_wstring(narrow(text)) == text; }

}  // namespace

// Needs at least one character other than a space and no exact match among the existing names.
// Nothing is trimmed and case counts: with "Anna" in the set, "Anna" and "   " are refused, but
// "anna" and " Anna" pass.
bool is_acceptable_user_name(const std::string& name, const std::set<std::string>& existing) {
  const bool has_content = std::any_of(name.begin(), name.end(), [](char c) { return c != ' '; });
  return has_content && existing.count(name) == 0;
}

NewUserScreen::NewUserScreen(lumora::ScreenSystem* system, GameSession* session, bool opened_automatically)
    : lumora::BasicScreen(system, kNewUserPath),
      session_(session),
      text_(control(), path_of("/title"), "", lumora::lang_property_manager_id, lumora::lang_property_manager_id),
      edit_box_(control()->widget(), path_of("/edit")),
      ok_button_(control(), path_of("/ok"), kNormalButtonStyle),
      cancel_button_(control(), path_of("/cancel"), kNormalButtonStyle),
      opened_automatically_(opened_automatically),
      properties_(kNewUserPath, lumora::lang_property_manager_id),
      show_effect_(this, session->get_app(), 0.25f) {
  ok_button_.set_on_click([this] { create_user_from_edit(); });
  cancel_button_.set_on_click([this] { lumora_screen_system()->pop_screen(); });
  ok_button_.set_text(lumora::skin_text("root/button/ok/@label"));
  cancel_button_.set_text(lumora::skin_text("root/button/cancel/@label"));
  edit_box_.set_max_pixels(max_name_pixels);
  // Typed or pasted, a letter the stored name could not hold does not go in.
  edit_box_.set_validator(code_page_keeps);
  text_.spot()->set_text(lumora::skin_text("root/headers/@enter_new_user_name"));

  using properties::make_property_value_updater;
  properties_.get_dimensions("dimensions", default_dialog_size(*this),
                             make_property_value_updater<const math::Dimensions2I&>(
                                 [this](const math::Dimensions2I& d) { control()->set_dimensions(d); }));
  lumora::EditBox* edit = &edit_box_;
  // The edit box's present value is the fallback here and in the next three calls, so a property
  // missing from the skin leaves that measure unchanged.
  properties_.get_int("edit_x", edit->x, make_property_value_updater<int>([edit](int v) { edit->x = v; }));
  properties_.get_int("edit_y", edit->y, make_property_value_updater<int>([edit](int v) { edit->y = v; }));
  properties_.get_int("width", edit->width, make_property_value_updater<int>([edit](int v) { edit->width = v; }));
  properties_.get_int("height", edit->height, make_property_value_updater<int>([edit](int v) { edit->height = v; }));
  const struct {
    const char* name;
    int entry;
    Nimb::Color fallback;
  } colours[] = {{"text_color", Nimb::EditWidget::COLOR_TEXT, Nimb::Color(255, 255, 255, 255)},
                 {"highlight_color", Nimb::EditWidget::COLOR_HILITE, Nimb::Color(0, 0, 0, 255)},
                 {"highlight_text_color", Nimb::EditWidget::COLOR_HILITE_TEXT, Nimb::Color(255, 255, 255, 255)}};
  for (const auto& c : colours) {
    // Copied out of the loop because the updater may run again after the constructor has ended.
    // Capturing c by reference would leave it pointing into the local colours array.
    const int entry = c.entry;
    properties_.get_color(c.name, c.fallback,
                          make_property_value_updater<const Nimb::Color&>(
                              [edit, entry](const Nimb::Color& colour) { edit->SetColor(entry, colour); }));
  }
  properties_.get_value("font", kDefaultFont,
                        make_property_value_updater<const std::string&>(
                            [this](const std::string& name) { font_name_ = name; }));
  // Once: a later edit of the font's name only changes the name.
  if (lumora::Skin* s = lumora::skin()) edit_box_.set_font(s->font(font_name_));
  // Gives the OK button its right state from the start, before the first on_calculate: an empty
  // box has no content, so the button is disabled.
  validate_name();
}

NewUserScreen::~NewUserScreen() = default;

lumora::ScreenEffect* NewUserScreen::create_show_effect() {
  // A null effect means the screen appears without the fade when it was opened automatically and
  // not by the player.
  return opened_automatically_ ? nullptr : &show_effect_;
}

void NewUserScreen::on_enable() {
  lumora::BasicScreen::on_enable();
  // Repeated at every enable, so the player can type at once, also after another screen has
  // covered this one.
  edit_box_.set_focus();
}

void NewUserScreen::on_calculate() {
  lumora::BasicScreen::on_calculate();
  // Checking at every step follows typing, pasting and deleting alike, without a change callback
  // from the edit box.
  validate_name();
}

void NewUserScreen::on_escape() { lumora_screen_system()->pop_screen(); }

void NewUserScreen::draw(Nimb::Graphics* g) {
  if (text_.spot() != nullptr) text_.spot()->draw(g);
}

void NewUserScreen::validate_name() {
  // The narrow form is tested because that is the form create_user receives and the list compares.
  ok_button_.set_enabled(is_acceptable_user_name(narrow(edit_box_.text()), session_->get_user_list().get_users()));
}

void NewUserScreen::create_user_from_edit() {
  // The button's state holds the latest verdict of validate_name, so a call that does not come
  // from a click is held to the same rule.
  if (!ok_button_.is_enabled()) return;
  const std::string name = narrow(edit_box_.text());
  // The user is set before the pop, so the screen underneath already finds the new user when it is
  // enabled.
  session_->set_user(session_->get_user_list().create_user(name));
  lumora_screen_system()->pop_screen();
}

}  // namespace green_vale
}  // namespace zorel
