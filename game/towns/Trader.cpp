/*
 * Builds a trader's lists of goods from the location's XML and turns them into items for trading.
 * The kinds come first, through load_trader_kinds or read, because load keeps only the shop
 * entries whose kind the trader already has. The buy list is turned into newly created items, the
 * sell list into those the player's inventory holds. write and read store the kinds and both
 * lists, so a restored trader does not need the XML.
 */
#include "game/towns/Trader.h"

#include <vector>

#include "core/TextConvert.h"
#include "core/io/IStream.h"
#include "core/io/OStream.h"
#include "core/lumora/xml/Document.h"
#include "game/app/DataPaths.h"
#include "game/app/TextLists.h"
#include "game/items/InventoryManager.h"
#include "game/farm/ItemCreator.h"

namespace zorel {
namespace green_vale {

namespace {

std::vector<std::string> split_attribute(const lumora::xml::Attribute& attribute) {
  std::vector<std::string> names;
  split_list(names, narrow(attribute.value()).c_str());
  return names;
}

void write_pairs(io::OStream& out, const std::set<Trader::ItemPair>& pairs) {
  // The count goes first because read_pairs uses it to know how many pairs of strings follow.
  io::write_int32(out, static_cast<int32_t>(pairs.size()));
  for (const auto& pair : pairs) {
    if (!out.good()) return;
    io::write_string(out, pair.first);
    io::write_string(out, pair.second);
  }
}

void read_pairs(io::IStream& in, std::set<Trader::ItemPair>& pairs) {
  pairs.clear();
  int32_t count = io::read_element_count(in, false, 8);
  for (int32_t i = 0; i < count; ++i) {
    Trader::ItemPair pair;
    in.read_string(pair.first);
    in.read_string(pair.second);
    // A pair cut short by a failed read is dropped; the pairs read before it stay in the set.
    if (!in.good()) return;
    pairs.insert(pair);
  }
}

}  // namespace

void Trader::load(const std::string& trader_name, const std::string& location_name) {
  lumora::xml::Document document;
  if (!document.load(location_xml_path(location_name))) return;
  lumora::xml::NodePtr shop = document.find_node("farm/old_shop");
  if (!shop) return;
  // Nothing is changed before this point, so a missing file or shop leaves the old name and lists
  // as they were.
  name_ = trader_name;
  buy_list_.clear();
  sell_list_.clear();
  for (const lumora::xml::NodePtr& kind : shop->children) {
    // Shop entries of kinds the trader does not deal in are passed over; with no kinds added, both
    // lists end up empty.
    if (!kind || kinds_.count(kind->name) == 0) continue;
    if (const lumora::xml::Attribute* buy = kind->attribute("buy")) {
      for (const std::string& item : split_attribute(*buy)) buy_list_.insert(ItemPair(kind->name, item));
    }
    if (const lumora::xml::Attribute* sell = kind->attribute("sell")) {
      for (const std::string& item : split_attribute(*sell)) sell_list_.insert(ItemPair(kind->name, item));
    }
  }
}

void Trader::make_buy_list(const ItemCreator& creator, ItemList& out) const {
  out.clear();
  for (const ItemPair& pair : buy_list_) out.push_back(creator.create_item(pair.second));
}

void Trader::collect_sell_items(InventoryManager& inventory, std::map<std::string, ItemList>& out) const {
  out.clear();
  for (const ItemPair& pair : sell_list_) {
    InventoryGroup* group = inventory.find_group(pair.first);
    if (!group) continue;
    auto entry = group->items().find(pair.second);
    // Goods the inventory lacks get no entry in out, so callers find a missing key and not an
    // empty list made here.
    if (entry == group->items().end()) continue;
    ItemList& list = out[pair.second];
    list.assign(entry->second.begin(), entry->second.end());
  }
}

void Trader::write(io::OStream& out) const {
  io::write_int32(out, 0);
  io::write_string(out, name_);
  io::write_string_set(out, kinds_);
  write_pairs(out, buy_list_);
  write_pairs(out, sell_list_);
}

void Trader::read(io::IStream& in) {
  int32_t version = 0;
  io::read_int32(in, version);
  in.read_string(name_);
  io::read_string_set(in, kinds_);
  // The fields must be read in the order write puts them out. After a failure here, both lists
  // keep their earlier contents.
  if (!in.good()) return;
  read_pairs(in, buy_list_);
  if (!in.good()) return;
  read_pairs(in, sell_list_);
}

void load_trader_kinds(Trader& trader, const std::string& location_name, const std::string& trader_name) {
  lumora::xml::Document document;
  if (!document.load(location_xml_path(location_name))) return;
  lumora::xml::NodePtr traders = document.find_node("farm/traders");
  if (!traders) return;
  const lumora::xml::Attribute* kinds = traders->attribute(trader_name);
  if (!kinds) return;
  // Kinds are added to those already present, not put in their place. They must all be in before
  // load, which filters the shop by them.
  for (const std::string& kind : split_attribute(*kinds)) trader.add_kind(kind);
  trader.load(trader_name, location_name);
}

}  // namespace green_vale
}  // namespace zorel
