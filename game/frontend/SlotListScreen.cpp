/*
 * Gives screens that list save slots their frame, rows and yes/no question, and turns a slot
 * record into text. A derived screen fills the list with clear_rows_ and add_row_, whose buttons
 * only store their value in selected_slot_, so acting on a click is left to the derived screen. A
 * question goes through ask_, which keeps its value in confirm_slot_ and shows the box, and then
 * through take_answer_, which must not run without an earlier ask_. The session is not owned and
 * must outlive the screen, since the saved games are fetched through it on each use.
 */
#include "game/frontend/SlotListScreen.h"

#include <string>

#include "core/lumora/gui/TextSpot.h"
#include "core/lumora/properties/PropertyManagers.h"
#include "core/lumora/properties/ValueUpdaters.h"
#include "core/lumora/screens/LumoraScreenSystem.h"
#include "core/lumora/screens/ScreenControl.h"
#include "core/lumora/skins/SkinSetup.h"
#include "engine/gfx/Image.h"
#include "game/app/App.h"
#include "game/frontend/FrontEndTexts.h"
#include "game/app/GameResourceManager.h"
#include "game/state/DifficultParams.h"
#include "game/frontend/MessageScreen.h"
#include "game/session/GameSession.h"
#include "game/session/SavedGames.h"
#include "platform/FileTime.h"

namespace zorel {
namespace green_vale {

namespace {



}  // namespace

// Adds one zero below ten, so the value has to be 0 or more: a negative one would get the zero in
// front of its sign.
std::wstring two_digits(int value) {
  return (value < 10 ? L"0" : L"") + std::to_wstring(value);
}

// Each failed check gives the same empty-slot text, so a caller need not test the user or the
// index first.
std::wstring slot_text(GameSession* session, unsigned index, bool full) {
  const std::wstring empty = lumora::skin_text("root/save_slot/@empty_text");
  SavedGames* games = session != nullptr ? session->get_saved_games() : nullptr;
  if (games == nullptr) return empty;
  const std::vector<SlotInfo>& records = games->get_slots().records;
  if (index >= records.size() || records[index].is_empty()) return empty;
  const SlotInfo& slot = records[index];
  // A write time with no local date reads as an empty slot, never as a date of zeros.
  platform::LocalTimeFields when;
  // The high half is widened before the shift, because shifting a 32-bit value by 32 is undefined.
  // High 1 and low 5 give 4294967301.
  const uint64_t time = (static_cast<uint64_t>(slot.time_high) << 32) | slot.time_low;
  if (!platform::FileTimeToLocalFields(time, when)) return empty;
  lumora::TextParams params;
  params[L"%difficult%"] = lumora::skin_text(std::string("root/button/difficult/@") +
                                             difficulty_name(static_cast<unsigned>(slot.difficulty)));
  // A stored day of 0 is shown as day 1.
  params[L"%game_day%"] = std::to_wstring(slot.day == 0 ? 1 : slot.day);
  params[L"%save_day%"] = two_digits(when.day);
  params[L"%save_month%"] = two_digits(when.month);
  // The year keeps its last two digits: 2009 % 100 is 9, shown as "09".
  params[L"%save_year%"] = two_digits(when.year % 100);
  params[L"%save_hour%"] = two_digits(when.hour);
  params[L"%save_min%"] = two_digits(when.minute);
  return lumora::skin_text(full ? "root/save_slot/@text" : "root/save_slot/@sb", params);
}

// The session must not be null here, unlike in slot_text: the base class initializer already
// dereferences it.
SlotListScreen::SlotListScreen(GameSession* session, const std::string& skin_path, const std::string& title_path,
                               bool back_first)
    : lumora::BasicScreen(&session->get_app()->farm_screen_system(), skin_path),
      session_(session),
      show_effect_(this, session->get_app(), 0.25f),
      properties_(skin_path, lumora::lang_property_manager_id) {
  auto make_title = [this, &skin_path] {
    title_ = std::make_unique<lumora::TextSpotProp>(control(), skin_path + "/title", "", lumora::lang_property_manager_id,
                                                    lumora::lang_property_manager_id);
  };
  auto make_back = [this, &skin_path] {
    back_button_ = std::make_unique<lumora::StringButton>(control(), skin_path + "/back", kNormalButtonStyle);
  };
  // Either branch has to create both controls, since the lines below dereference both pointers
  // without a test.
  if (back_first) {
    make_back();
    make_title();
  } else {
    make_title();
    make_back();
  }
  back_button_->set_on_click([this] { on_escape(); });
  back_button_->set_text(lumora::skin_text("root/button/back/@label"));
  title_->spot()->set_text(lumora::skin_text(title_path));
  properties_.get_value("background", "",
                        properties::make_property_value_updater<const std::string&>(
                            [this](const std::string& name) { set_background(name); }));
}

SlotListScreen::~SlotListScreen() { confirmation_screen_.reset(); }

// Without an image the root control keeps its earlier size, because the new one is read from the
// image.
void SlotListScreen::set_background(const std::string& name) {
  auto* root = dynamic_cast<lumora::ScreenControl*>(control());
  if (root == nullptr) return;
  root->set_background_image(ResourceManager::instance().get_image("common", name));
  if (Nimb::Image* image = root->background_image())
    root->set_dimensions(math::Dimensions2I(image->GetWidth(), image->GetHeight()));
}

void SlotListScreen::on_escape() { lumora_screen_system()->pop_screen(); }

SavedGames* SlotListScreen::saved_games() const { return session_->get_saved_games(); }

size_t SlotListScreen::slot_count() const {
  SavedGames* games = saved_games();
  return games != nullptr ? games->get_slots().records.size() : 0;
}

// Both lists are emptied together: add_row_ fills them in pairs, so the same index in each belongs
// to the same row.
void SlotListScreen::clear_rows_() {
  slot_buttons_.clear();
  slot_texts_.clear();
}

// The suffix "3" puts the button at ".../slots/slot_3" and the text at ".../slots/slot_3_text".
// The handler holds its own copy of the value, so it does not depend on the row's place in the
// list.
void SlotListScreen::add_row_(const std::string& suffix, const std::wstring& label, const std::wstring& text,
                              int value) {
  const std::string path = skin_path() + "/slots/slot_" + suffix;
  auto button = std::make_shared<lumora::StringButton>(control(), path, kNormalButtonStyle);
  button->disable_holder_resize();
  auto spot = std::make_shared<lumora::TextSpotProp>(control(), path + "_text", "", lumora::lang_property_manager_id,
                                                     lumora::lang_property_manager_id);
  button->set_text(label);
  spot->spot()->set_text(text);
  button->set_on_click([this, value] { set_selected_slot(value); });
  slot_buttons_.push_back(button);
  slot_texts_.push_back(spot);
}

std::wstring SlotListScreen::numbered_label_(GameSession* session, int number, unsigned index) {
  return std::to_wstring(number) + L". " + slot_text(session, index, true);
}

// The old box is deleted before the new one is built; the assignment alone would build the new one
// first. The screen system gets a plain pointer and this screen keeps the ownership, so the box
// must stay alive while it is shown.
void SlotListScreen::ask_(const std::string& text_path, int value) {
  confirm_slot_ = value;
  confirmation_screen_.reset();
  confirmation_screen_ =
      std::make_unique<MessageScreen>(session_->get_app(), MessageScreen::yes_no_button_set, text_path);
  lumora_screen_system()->push_modal_screen(confirmation_screen_.get());
}

// The answer starts as "no" and result() must also succeed, so a box without a result counts as a
// refusal. Both the answer and confirm_slot_ are read before they are cleared.
bool SlotListScreen::take_answer_(int& value) {
  MessageScreen::ButtonType answer = MessageScreen::no;
  const bool yes = confirmation_screen_->result(answer) && answer == MessageScreen::yes;
  value = confirm_slot_;
  confirm_slot_ = -1;
  confirmation_screen_.reset();
  return yes;
}

void SlotListScreen::draw_texts_(Nimb::Graphics* g, lumora::TextSpotProp* first) {
  if (first != nullptr && first->spot() != nullptr) first->spot()->draw(g);
  if (title_->spot() != nullptr) title_->spot()->draw(g);
  for (const auto& text : slot_texts_)
    if (text->spot() != nullptr) text->spot()->draw(g);
}

}  // namespace green_vale
}  // namespace zorel
