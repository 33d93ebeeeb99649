#pragma once
// The shop-entry prototypes of a game: one per kind name, each made once for the game. The
// shop asks for a fresh, refreshed entry per kind that its location lists.
#include <map>
#include <memory>
#include <string>

namespace zorel {
namespace green_vale {

class Game;
class ShopItem;

class ShopItemRegistry {
 public:
  explicit ShopItemRegistry(Game* game);
  ~ShopItemRegistry();
  ShopItemRegistry(const ShopItemRegistry&) = delete;
  ShopItemRegistry& operator=(const ShopItemRegistry&) = delete;

  // A new entry of the kind (exact, case-sensitive name), refreshed from the game; null for
  // a kind that is not registered, which the shop then leaves out.
  std::shared_ptr<ShopItem> create(const std::string& kind) const;
  bool has_kind(const std::string& kind) const { return prototypes_.count(kind) != 0; }

 private:
  // Keeps a clone of the temporary entry under the kind.
  void add_(const std::string& kind, const ShopItem& temporary);

  std::map<std::string, std::shared_ptr<ShopItem>> prototypes_;
};

}  // namespace green_vale
}  // namespace zorel
