/*
 * Lists the autosave and the used slots for loading, or a message when there are none. A picked
 * row arrives in selected_slot_, which the calculate pass either acts on directly or turns into a
 * question. The answer is collected when the screen is enabled again, and both ways end in
 * choose_.
 */
#include "game/frontend/LoadGameScreen.h"

#include "core/lumora/gui/TextSpot.h"
#include "core/lumora/properties/PropertyManagers.h"
#include "core/lumora/skins/Skin.h"
#include "core/lumora/skins/SkinSetup.h"
#include "game/session/GameSession.h"
#include "game/session/SavedGames.h"

namespace zorel {
namespace green_vale {

namespace {
const char* const kLoadGamePath = "root/screens/load_game";
}

LoadGameScreen::LoadGameScreen(GameSession* session)
    : SlotListScreen(session, kLoadGamePath, "root/load_slot/@title", false),
      no_slots_text_(std::make_unique<lumora::TextSpotProp>(control(), std::string(kLoadGamePath) + "/no_slots_text", "",
                                                            lumora::lang_property_manager_id,
                                                            lumora::lang_property_manager_id)) {
  SavedGames* games = saved_games();
  // With no SavedGames object the message stays hidden and build_rows_ adds nothing, so the list
  // is simply empty.
  if (games != nullptr && !games->has_autosave(GameSession::mode_name) && !games->get_slots().any_used()) {
    no_slots_text_->spot()->set_text(lumora::skin_text("root/load_slot/@no_slots"));
    no_slots_text_->spot()->set_visible(true);
    return;
  }
  no_slots_text_->spot()->set_visible(false);
  build_rows_();
}

LoadGameScreen::~LoadGameScreen() = default;

void LoadGameScreen::build_rows_() {
  // Old rows go first, so a repeated call does not double the list.
  clear_rows_();
  SavedGames* games = saved_games();
  if (games == nullptr) return;
  // The autosave row only when there is an autosave: choosing a missing one would leave the
  // running game for a main menu that has nothing to load.
  if (games->has_autosave(GameSession::mode_name)) {
    // Its text is the empty-slot text, as for any index outside the slots.
    add_row_("autosave", lumora::skin_text("root/load_slot/@autosave"),
             slot_text(session(), static_cast<unsigned>(-1), false), 0);
  }
  // Row names count only the rows shown, while labels and values keep the slot's own number. With
  // records 0 and 2 in use, the rows are "0" and "1" but their values are 1 and 3. Value 0 belongs
  // to the autosave.
  const std::vector<SlotInfo>& records = games->get_slots().records;
  int position = 0;
  for (size_t k = 0; k < records.size(); ++k) {
    if (records[k].is_empty()) continue;
    const unsigned index = static_cast<unsigned>(k);
    add_row_(std::to_string(position++), numbered_label_(session(), static_cast<int>(k) + 1, index),
             slot_text(session(), index, false), static_cast<int>(k) + 1);
  }
}

// Reads no save itself: it leaves for the main menu and hands the session the value, 0 for the
// autosave or the record index plus one.
void LoadGameScreen::choose_(int value) {
  session()->return_to_main_menu();
  session()->set_pending_slot(value);
}

void LoadGameScreen::on_calculate() {
  lumora::BasicScreen::on_calculate();
  if (selected_slot_ < 0) return;
  if (no_confirmation_)
    choose_(selected_slot_);
  else
    ask_("root/load_slot/@confirm", selected_slot_);
  // Marks the choice as handled; otherwise the next pass would ask or choose again.
  selected_slot_ = -1;
}

void LoadGameScreen::on_enable() {
  lumora::BasicScreen::on_enable();
  if (confirmation_screen() == nullptr) return;
  int value = -1;
  // Second half of the question put by on_calculate: value comes back through the reference, and
  // nothing is chosen unless take_answer_ returns true.
  if (take_answer_(value)) choose_(value);
}

void LoadGameScreen::draw(Nimb::Graphics* g) { draw_texts_(g, no_slots_text_.get()); }

}  // namespace green_vale
}  // namespace zorel
