/*
 * Lists the save slots as rows and turns a chosen row into a save. A choice is picked up in
 * on_calculate(), which either saves at once or asks first; the answer to that question is fetched
 * in on_enable(), when this screen comes back to the front. Both ways end in save_(), which closes
 * the screen.
 */
#include "game/frontend/SaveGameScreen.h"

#include <string>
#include <vector>

#include "core/lumora/screens/LumoraScreenSystem.h"
#include "game/session/GameSession.h"
#include "game/state/SaveFiles.h"
#include "game/session/SavedGames.h"
#include "game/session/SessionScreens.h"

namespace zorel {
namespace green_vale {

SaveGameScreen::SaveGameScreen(GameSession* session)
    : SlotListScreen(session, "root/screens/save_game", "root/save_slot/@title", true) {
  build_rows_();
}

SaveGameScreen::~SaveGameScreen() = default;

// Clears first, so a repeated call leaves no double rows. Slots count from 0 but are labelled from
// 1: slot 0 appears as number 1.
void SaveGameScreen::build_rows_() {
  clear_rows_();
  if (saved_games() == nullptr) return;
  const size_t count = slot_count();
  for (size_t i = 0; i < count; ++i) {
    const unsigned index = static_cast<unsigned>(i);
    add_row_(std::to_string(i), numbered_label_(session(), static_cast<int>(i) + 1, index),
             slot_text(session(), index, false), static_cast<int>(i));
  }
}

// The screen closes after every attempt; a failure is told to the player, with the reasons
// the saved games gave or, when they gave none (no game running), a plain notice.
void SaveGameScreen::save_(int slot) {
  // The result is kept before the pop, so is_saved() is already right when the screen below takes
  // over. Notices are shown after the pop, which would otherwise hit a notice instead of this
  // screen.
  saved_ = saved_games()->save_slot(slot);
  lumora_screen_system()->pop_screen();
  if (saved_) return;
  std::vector<std::string> notices = take_save_notices();
  if (notices.empty()) notices.push_back("The game could not be saved.");
  for (const std::string& notice : notices) session()->get_screens().show_notice(*session(), notice);
}

void SaveGameScreen::on_calculate() {
  lumora::BasicScreen::on_calculate();
  if (selected_slot_ < 0) return;
  const int value = selected_slot_;
  // Reset before anything else happens, so one choice is handled once and not again at the next
  // call.
  selected_slot_ = -1;
  if (static_cast<unsigned>(value) >= slot_buttons().size() || saved_games() == nullptr ||
      static_cast<size_t>(value) >= slot_count())
    return;
  // The index is valid only because of the range test above.
  if (saved_games()->get_slots().records[value].is_empty())
    save_(value);
  else
    ask_("root/save_slot/@confirm", value);
}

void SaveGameScreen::on_enable() {
  lumora::BasicScreen::on_enable();
  if (confirmation_screen() == nullptr) return;
  int value = -1;
  // A value left at -1 turns into the largest unsigned number and fails the range test.
  if (take_answer_(value) && static_cast<unsigned>(value) < slot_buttons().size() && saved_games() != nullptr)
    save_(value);
}

void SaveGameScreen::draw(Nimb::Graphics* g) { draw_texts_(g, nullptr); }

}  // namespace green_vale
}  // namespace zorel
