#pragma once
// What the game's state, the farm, the shop and the screens call of the towns, trade and
// bouquets. Their issue fills in the members and the behaviour; until then these are
// declarations.
#include <memory>
#include <string>
#include <vector>

#include "core/lumora/screens/BasicScreen.h"
#include "game/towns/TextParameters.h"
#include "game/towns/Town.h"
#include "core/math/Point2.h"

namespace zorel {
namespace io {
class IStream;
class OStream;
}  // namespace io

namespace green_vale {

class Game;
class GameSession;
class Product;

// The game's services table calls these: a town made on first request, done when its quests
// are; a town's record carries its name, which read_town gives back.
std::shared_ptr<SimpleTown> make_town(Game& game, const std::string& name);
bool is_town_done(SimpleTown& town);
void write_town(io::OStream& out, SimpleTown& town);
std::shared_ptr<SimpleTown> read_town(io::IStream& in, Game& game, std::string& name);

class BouquetItem {
 public:
  virtual ~BouquetItem();
};

class ProductBouquetItem : public BouquetItem {
 public:
  ProductBouquetItem();
  explicit ProductBouquetItem(std::shared_ptr<Product> product);
  std::shared_ptr<Product> product() const;

 private:
  std::shared_ptr<Product> product_;
};

// A bouquet order of a farm.
class FarmBouquets {
 public:
  FarmBouquets();
  void write(io::OStream& out) const;
  void read(io::IStream& in);
  void add_item(std::shared_ptr<ProductBouquetItem> item);
  int item_count() const;
  void clear_item(int slot);
  void set_position(const math::Point2I& position);
  math::Point2I position() const;
  void recompute();  // price and look from "root/bouquets/size_<n>"
  int price() const;
  // The wanted flower of a slot; empty past the slots.
  std::shared_ptr<ProductBouquetItem> item(int slot) const;
  // The flower placed into a slot; empty when none is or past the slots.
  std::shared_ptr<BouquetItem> placed(int slot) const;

 private:
  std::vector<std::shared_ptr<ProductBouquetItem>> items_;
  std::vector<std::shared_ptr<BouquetItem>> placed_;
  math::Point2I position_{0, 0};
  int price_ = 0;
};

// The screens that show the medal pop-up in their frame step.
class BouquetsScreen : public lumora::BasicScreen {
 public:
  explicit BouquetsScreen(GameSession* session);
};

}  // namespace green_vale
}  // namespace zorel

#include "game/towns/ShopScreenFarm.h"
#include "game/towns/TownScreen.h"

namespace zorel {
namespace green_vale {

}  // namespace green_vale
}  // namespace zorel
