#pragma once
// The screens the session shows, as the program has them: the new-or-continue choice, the
// difficulty, message boxes and notices, the way back to the main menu and the global map.
// Each dialog is kept here until the next one of its kind replaces it (or the session ends).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/session/SessionScreens.h"

namespace zorel {
namespace green_vale {

class GlobalMapScreen;
class MessageScreen;
class NewOrContinueGameScreen;
class SelectDifficultScreen;

class AppSessionScreens : public SessionScreens {
 public:
  AppSessionScreens();
  ~AppSessionScreens() override;

  void ask_new_or_continue(GameSession& session, std::function<void(int)> result) override;
  void show_message(GameSession& session, const std::string& text_key) override;
  void show_notice(GameSession& session, const std::string& text) override;
  void return_to_main_menu(GameSession& session) override;
  void choose_difficulty(GameSession& session, std::function<void()> chosen) override;
  void open_global_map(GameSession& session) override;
  void close_game_screens(GameSession& session) override;

  // Deletes the kept dialogs.
  void clear();

  NewOrContinueGameScreen* new_or_continue() const { return new_or_continue_.get(); }
  SelectDifficultScreen* difficulty() const { return difficulty_.get(); }
  GlobalMapScreen* global_map() const { return global_map_.get(); }
  size_t message_count() const { return messages_.size(); }

 private:
  void push_message_(GameSession& session, std::unique_ptr<MessageScreen> message);

  std::unique_ptr<NewOrContinueGameScreen> new_or_continue_;
  std::unique_ptr<SelectDifficultScreen> difficulty_;
  std::unique_ptr<GlobalMapScreen> global_map_;
  // Boxes waiting for an answer; answered ones go when the next box comes.
  std::vector<std::unique_ptr<MessageScreen>> messages_;
};

}  // namespace green_vale
}  // namespace zorel
