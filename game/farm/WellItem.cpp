/*
 * Turns a named configuration node into a well item and, once the item is added, into a working
 * well on the current farm. load or read must have filled the fields before on_add, which passes
 * them on to the farm. A record carries the numbers themselves, so reading one does not consult
 * the configuration.
 */
#include "game/farm/WellItem.h"

#include "core/Exception.h"
#include "core/TextConvert.h"
#include "core/io/IStream.h"
#include "core/io/OStream.h"
#include "core/lumora/xml/Document.h"
#include "game/app/GameResourceManager.h"
#include "game/farm/Farm.h"
#include "game/items/ItemIcon.h"
#include "game/state/Game.h"

namespace zorel {
namespace green_vale {

std::shared_ptr<lumora::AnimationSpot> WellItem::create_icon() const { return make_item_icon("root/shop_items/" + name_); }

// Loads the kind again by name, so the copy has the configured numbers even where this item's came
// from a record; a name without a node raises here too.
std::shared_ptr<InventoryItem> WellItem::clone() const {
  auto copy = std::make_shared<WellItem>();
  copy->load(name_);
  return copy;
}

// The well is built as soon as it is added: its own field object, its pail, then the control
// that fills the pail.
void WellItem::on_add(Game& game) {
  std::shared_ptr<Farm> farm = game.get_current_farm();
  if (!farm) return;
  farm->show_obstacle(name_);
  if (!pail_.empty()) farm->show_obstacle(pail_);
  farm->install_well(pail_, delay_, fill_time_, water_capacity_, pail_height_);
}

void WellItem::load(const std::string& name) {
  lumora::xml::NodePtr node = items_config().find_node("items/wells/" + name);
  if (!node) throw_runtime_error(ZOREL_HERE("WellItem::load"), ("Can't find WellItem: " + name).c_str());
  name_ = name;
  // An absent attribute is skipped below, so loading another kind into the same item must first
  // drop the old values.
  pail_.clear();
  pail_height_ = 0;
  price_ = 0;
  delay_ = 10;
  fill_time_ = 10;
  water_capacity_ = 0;
  const std::pair<const char*, int*> numbers[] = {{"price", &price_},
                                                  {"delay", &delay_},
                                                  {"fill_time", &fill_time_},
                                                  {"water_capacity", &water_capacity_},
                                                  {"pail_height", &pail_height_}};
  for (const auto& number : numbers) {
    if (const lumora::xml::Attribute* a = node->attribute(number.first)) *number.second = a->as_int();
  }
  if (const lumora::xml::Attribute* a = node->attribute("pail")) pail_ = narrow(a->value());
}

void WellItem::write(io::OStream& out) const {
  // The leading 0 is the version. read takes the fields in this same order, so the two lists have
  // to change together.
  io::write_int32(out, 0);
  InventoryItem::write(out);
  io::write_string(out, name_);
  io::write_string(out, pail_);
  for (int value : {pail_height_, price_, delay_, fill_time_, water_capacity_}) io::write_int32(out, value);
}

void WellItem::read(io::IStream& in) {
  int32_t version = 0;
  io::read_int32(in, version);
  InventoryItem::read(in);
  in.read_string(name_);
  in.read_string(pail_);
  for (int* value : {&pail_height_, &price_, &delay_, &fill_time_, &water_capacity_}) io::read_int32(in, *value);
}

}  // namespace green_vale
}  // namespace zorel
