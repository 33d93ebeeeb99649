#pragma once
// What the tests' services tables take from the program's own: the farm shop's entries of a
// game, and a model's error shown in the program's message box.
#include <memory>
#include <string>

#include "game/shell/AppGameServices.h"
#include "game/shop/ShopItemRegistry.h"
#include "game/state/GameServices.h"

namespace gametest {

class ProgramParts : public zorel::green_vale::GameServices {
 public:
  std::shared_ptr<zorel::green_vale::ShopItemRegistry> make_shop_items(zorel::green_vale::Game& game) override {
    return std::make_shared<zorel::green_vale::ShopItemRegistry>(&game);
  }
  void show_error(const std::string& title, const std::string& text, bool information) override {
    zorel::green_vale::show_model_error(title, text, information);
  }
};

}  // namespace gametest
