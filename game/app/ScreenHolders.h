#pragma once
// The process-wide holders of the front-end screens, one owned screen each. Putting a screen
// in a holder deletes the one it held; the shut-down empties them in a fixed order.
#include <memory>

namespace zorel {
namespace screens {
class Screen;
}

namespace green_vale {

struct FrontEndScreens {
  std::unique_ptr<screens::Screen> logo;
  std::unique_ptr<screens::Screen> loading;
  std::unique_ptr<screens::Screen> bugs_loading;
  std::unique_ptr<screens::Screen> main_menu;
  std::unique_ptr<screens::Screen> credits;

  // Logo, loading, bugs loading, main menu, credits.
  void delete_all();
};

FrontEndScreens& front_end_screens();

}  // namespace green_vale
}  // namespace zorel
