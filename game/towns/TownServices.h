#pragma once
// What the game's state, the farm, the shop and the screens call of the towns, trade and
// bouquets. Their issue fills in the members and the behaviour; until then these are
// declarations.
#include <memory>
#include <string>

#include "core/lumora/screens/BasicScreen.h"
#include "game/towns/TextParameters.h"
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

// A town of the global map; the game keys its towns by name.
class SimpleTown {
 public:
  explicit SimpleTown(Game* game);  // for loading
  SimpleTown(Game* game, const std::string& name);
  virtual ~SimpleTown();
  virtual void save(io::OStream& out) const;
  virtual void load(io::IStream& in);
  const std::string& location_name() const;
};

class BouquetItem {
 public:
  virtual ~BouquetItem();
};

class ProductBouquetItem : public BouquetItem {
 public:
  ProductBouquetItem();
  std::shared_ptr<Product> product() const;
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
};

// The screens that show the medal pop-up in their frame step.
class BouquetsScreen : public lumora::BasicScreen {
 public:
  explicit BouquetsScreen(GameSession* session);
};

class ShopScreenFarm : public lumora::BasicScreen {
 public:
  explicit ShopScreenFarm(GameSession* session);
};

class TownScreen : public lumora::BasicScreen {
 public:
  explicit TownScreen(GameSession* session);
};

}  // namespace green_vale
}  // namespace zorel
