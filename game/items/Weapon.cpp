/*
 * Fills weapons from the items configuration, saves and restores them, and hands one that the
 * inventory returns to the game as its current weapon. load takes a name seen before from a table
 * shared by the whole process, and otherwise reads the configuration node and stores the result
 * there. clone goes through load with the weapon's own name, so it copies the loaded settings and
 * not the object's present fields. write and read must keep the same field order.
 */
#include "game/items/Weapon.h"

#include <map>

#include "core/Exception.h"
#include "core/io/IStream.h"
#include "core/io/OStream.h"
#include "core/lumora/xml/Document.h"
#include "core/TextConvert.h"
#include "game/app/GameResourceManager.h"
#include "game/items/InventoryManager.h"
#include "game/items/ItemIcon.h"
#include "game/state/Game.h"

namespace zorel {
namespace green_vale {

namespace {

constexpr int32_t weapon_version = 1;

struct WeaponSettings {
  std::string cursor;
  std::string name;
  float attack;
  int price;
};

// The settings of every weapon name loaded so far; kept for the whole run.
std::map<std::string, WeaponSettings>& weapon_cache() {
  static std::map<std::string, WeaponSettings> cache;
  return cache;
}

}  // namespace

std::shared_ptr<lumora::AnimationSpot> Weapon::create_icon() const { return make_item_icon("root/shop_items/" + name_); }

std::shared_ptr<InventoryItem> Weapon::clone() const {
  auto copy = std::make_shared<Weapon>();
  copy->load(name_);
  return copy;
}

void Weapon::on_add(Game& game) {
  std::shared_ptr<InventoryItem> held = game.get_inventory_for(*this).take(*this);
  if (held) game.set_weapon(std::static_pointer_cast<Weapon>(held));
}

void Weapon::load(const std::string& name) {
  auto cached = weapon_cache().find(name);
  if (cached != weapon_cache().end()) {
    cursor_ = cached->second.cursor;
    name_ = cached->second.name;
    attack_ = cached->second.attack;
    price_ = cached->second.price;
    return;
  }
  lumora::xml::NodePtr node = items_config().find_node("weapons/" + name);
  // Thrown before a field is assigned or a cache entry made, so an unknown name leaves the weapon
  // as it was.
  if (!node) throw_runtime_error(ZOREL_HERE("Weapon::load"), ("Can't find product: " + name).c_str());
  name_ = name;
  // A missing attribute keeps the field's present value; on a fresh weapon that is attack 1,
  // cursor "attack" and price 0.
  if (const lumora::xml::Attribute* a = node->attribute("attack")) attack_ = a->as_float();
  if (const lumora::xml::Attribute* a = node->attribute("cursor")) cursor_ = narrow(a->value());
  if (const lumora::xml::Attribute* a = node->attribute("price")) price_ = a->as_int();
  weapon_cache().emplace(name, WeaponSettings{cursor_, name_, attack_, price_});
}

void Weapon::write(io::OStream& out) const {
  io::write_int32(out, weapon_version);
  InventoryItem::write(out);
  io::write_string(out, name_);
  io::write_int32(out, attack_);
  io::write_int32(out, price_);
  io::write_string(out, cursor_);
}

void Weapon::read(io::IStream& in) {
  int32_t version = 0;
  io::read_int32(in, version);
  InventoryItem::read(in);
  in.read_string(name_);
  io::read_int32(in, attack_);
  io::read_int32(in, price_);
  // A record of version 0 ends before the cursor, which then keeps its present value.
  if (version >= 1) in.read_string(cursor_);
}

}  // namespace green_vale
}  // namespace zorel
