#pragma once
// What the farm shop's storage entries, the product crates and the water barrels, share: the
// game they sell into, the entry's name and description from the language's texts, the price
// of the next storage level, and the storage's pictures, whose offered one is the entry's
// image. Neither entry is ever unavailable: a full storage offers no next level instead.
#include <string>

#include "game/shop/ShopItem.h"
#include "game/shop/StorageOffer.h"

namespace zorel {
namespace green_vale {

class StorageShopItem : public ShopItem {
 public:
  const std::wstring& name() const override { return item_name_; }
  int price() const override { return level_price_; }
  Nimb::Image* image() const override;
  const std::wstring& description() const override { return description_; }
  bool is_unavailable() const override { return false; }

 protected:
  explicit StorageShopItem(Game* game);
  // The name and description of the storage named `key` ("box", "barrel") in the texts.
  void read_texts_(const std::string& key);

  Game* game_;  // not owned
  std::wstring item_name_;
  std::wstring description_;
  int level_price_ = 0;
  StorageOffer pictures_;
  int last_money_;  // the money when the offer was last checked
};

}  // namespace green_vale
}  // namespace zorel
