#pragma once
// One full-screen page of the story's comics: the skin node "root/" + id gives the picture,
// the language text "root/" + id + "/@description" the words, and a continue button, Escape
// or Enter closes it.
#include <memory>
#include <string>

#include "core/lumora/screens/BasicScreen.h"

namespace zorel {
namespace lumora {
class StaticText;
class StringButton;
}  // namespace lumora

namespace green_vale {

class FaderPushScreenEffect;
class GameSession;

class ComicsScreen : public lumora::BasicScreen {
 public:
  ComicsScreen(GameSession* session, const std::string& comics_id);
  ~ComicsScreen() override;

  void on_escape() override { close_(); }
  void on_accept() override { close_(); }
  lumora::ScreenEffect* create_show_effect() override;

  const std::string& comics_id() const { return id_; }
  lumora::StringButton& continue_button() { return *ok_; }
  lumora::StaticText& description() { return *description_; }

 private:
  void close_();

  std::string id_;
  std::unique_ptr<lumora::StringButton> ok_;
  std::unique_ptr<lumora::StaticText> description_;
  std::unique_ptr<FaderPushScreenEffect> effect_;
};

}  // namespace green_vale
}  // namespace zorel
