#pragma once
// A dealer of a town: the kinds of goods it deals in and, from the location's "farm/old_shop",
// what it sells to the player and what it takes. It holds no prices or stock counts.
#include <list>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>

namespace zorel {
namespace io {
class IStream;
class OStream;
}  // namespace io

namespace green_vale {

class InventoryItem;
class InventoryManager;
class ItemCreator;

class Trader {
 public:
  using ItemPair = std::pair<std::string, std::string>;  // kind, item name
  using ItemList = std::list<std::shared_ptr<InventoryItem>>;

  void add_kind(const std::string& kind) { kinds_.insert(kind); }
  // Reads the buy and sell lists of the trader's kinds; nothing changes when the location's
  // file cannot be read or has no "farm/old_shop".
  void load(const std::string& trader_name, const std::string& location_name);
  void make_buy_list(const ItemCreator& creator, ItemList& out) const;
  void collect_sell_items(InventoryManager& inventory, std::map<std::string, ItemList>& out) const;

  void write(io::OStream& out) const;
  void read(io::IStream& in);

  const std::string& name() const { return name_; }
  const std::set<std::string>& kinds() const { return kinds_; }
  const std::set<ItemPair>& buy_list() const { return buy_list_; }
  const std::set<ItemPair>& sell_list() const { return sell_list_; }

 private:
  std::string name_;
  std::set<std::string> kinds_;
  std::set<ItemPair> buy_list_;
  std::set<ItemPair> sell_list_;
};

// Reads the trader's kinds from "farm/traders" of the location, then its lists.
void load_trader_kinds(Trader& trader, const std::string& location_name, const std::string& trader_name);

}  // namespace green_vale
}  // namespace zorel
