#pragma once
// A small modal menu over a town: the creator names the skin path and adds text buttons, each
// with its own action. It fades in and closes on Escape; a button closes it only when its
// action does.
#include <functional>
#include <list>
#include <memory>
#include <string>

#include "core/lumora/screens/BasicScreen.h"

namespace zorel {
namespace lumora {
class StringPushButton;
}

namespace green_vale {

class FaderPushScreenEffect;
class GameSession;

class SelectActionScreen : public lumora::BasicScreen {
 public:
  SelectActionScreen(GameSession* session, const std::string& skin_path);
  ~SelectActionScreen() override;

  void on_escape() override;
  lumora::ScreenEffect* create_show_effect() override;

  // A button at path in the style "root/button/normal", labelled with the language text
  // path + "/text/@label"; where the skin element at path has "align" and "position" it
  // stands aligned there.
  void add_action(const std::string& path, std::function<void()> action);

  const std::list<std::shared_ptr<lumora::StringPushButton>>& buttons() const { return buttons_; }

 private:
  std::list<std::shared_ptr<lumora::StringPushButton>> buttons_;
  std::unique_ptr<FaderPushScreenEffect> effect_;
};

}  // namespace green_vale
}  // namespace zorel
