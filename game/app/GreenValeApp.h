#pragma once
// The game's application: the maker's application with the game's folders, its screen
// system and its first screen, which loads the resource group "Common" while it shows its
// progress. The program ends when no screen is left and none is queued.
#include <memory>

#include "core/lumora/app/App.h"

namespace zorel {
namespace lumora {
class ScreenSystem;
}

namespace green_vale {

class StartScreen;

class GreenValeApp : public lumora::App {
 public:
  GreenValeApp();
  ~GreenValeApp() override;

  void InitHook() override;
  bool is_ready() override;
  lumora::ScreenSystem* get_screen_system() override { return screens_.get(); }

 private:
  std::unique_ptr<lumora::ScreenSystem> screens_;
  std::unique_ptr<StartScreen> start_;
};

}  // namespace green_vale
}  // namespace zorel
