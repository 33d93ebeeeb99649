#pragma once
// The choice of a saved game to load: the autosave (when there is one) and every used save
// slot of the logged-in user. The choice is not loaded here: the session returns to the main
// menu with the choice as its pending slot (0 the autosave, n slot n - 1), and the main menu
// loads it. From the in-game menu a choice is confirmed first.
#include <memory>

#include "game/frontend/SlotListScreen.h"

namespace zorel {
namespace green_vale {

class LoadGameScreen : public SlotListScreen {
 public:
  explicit LoadGameScreen(GameSession* session);
  ~LoadGameScreen() override;

  // A click then sets the pending slot at once (the new-or-continue screen's use).
  void set_no_confirmation() { no_confirmation_ = true; }
  bool no_confirmation() const { return no_confirmation_; }

  void on_enable() override;
  void on_calculate() override;
  void draw(Nimb::Graphics* g) override;

  lumora::TextSpotProp& no_slots_text() { return *no_slots_text_; }

 private:
  void build_rows_();
  void choose_(int value);

  bool no_confirmation_ = false;
  std::unique_ptr<lumora::TextSpotProp> no_slots_text_;
};

}  // namespace green_vale
}  // namespace zorel
