#pragma once
// Writes the running game into one of the logged-in user's save slots: every slot is listed;
// an empty one is written at once, a used one after the overwrite question. A save attempt
// closes the screen; is_saved tells the in-game menu whether it succeeded, and a failed save
// is told to the player here.
#include "game/frontend/SlotListScreen.h"

namespace zorel {
namespace green_vale {

class SaveGameScreen : public SlotListScreen {
 public:
  explicit SaveGameScreen(GameSession* session);
  ~SaveGameScreen() override;

  bool is_saved() const { return saved_; }

  void on_enable() override;
  void on_calculate() override;
  void draw(Nimb::Graphics* g) override;

 private:
  void build_rows_();
  void save_(int slot);

  bool saved_ = false;
};

}  // namespace green_vale
}  // namespace zorel
