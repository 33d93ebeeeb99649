/*
 * Represents what a plant bears: an inventory item whose values come from the configuration of its
 * name. set_name and read both finish in load_config, which ties the fields to a property holder
 * owned by the product. The static functions answer questions about a kind without needing a
 * product. The save keeps the name and the state of the single item, while price, experience and
 * bonuses come from the configuration.
 */
#include "game/farm/Product.h"

#include "core/io/IStream.h"
#include "core/io/OStream.h"
#include "core/lumora/properties/LumoraPropertyHolder.h"
#include "core/lumora/properties/ValueUpdaters.h"
#include "core/lumora/skins/Skin.h"
#include "core/lumora/skins/SkinSetup.h"
#include "game/items/ItemStreams.h"
#include "game/app/TextLists.h"
#include "game/farm/Farm.h"
#include "game/items/ItemIcon.h"
#include "game/state/Game.h"

namespace zorel {
namespace green_vale {

namespace {

// Raise this together with a new guarded read whenever a field is appended to the record.
constexpr int32_t product_version = 2;
constexpr int default_radius = 25;

std::string config_path(const std::string& name) { return "root/products/" + name; }

// The kind's own node under its configuration, read afresh on every call, so a changed
// value takes effect at once as a bound one would.
lumora::LumoraPropertyHolder node_holder(const std::string& name) {
  // The name appears twice: for "rose" the path is "root/products/rose/rose".
  return lumora::LumoraPropertyHolder(config_path(name) + "/" + name, true);
}


}  // namespace

Product::Product() = default;
Product::~Product() = default;

Product::Product(const Product& other)
    : InventoryItem(other),
      bouquet_position_(other.bouquet_position_),
      name_(other.name_),
      price_(other.price_),
      exp_(other.exp_),
      bonuses_(other.bonuses_),
      shooting_(other.shooting_),
      gathered_(other.gathered_),
      placed_(other.placed_),
      position_(other.position_),
      orientation_min_(other.orientation_min_),
      orientation_max_(other.orientation_max_),
      orientation_to_zero_(other.orientation_to_zero_),
      sort_index_(other.sort_index_) {
  // The holder itself is not copied, because its updaters write into the other product's fields.
  // The copy makes its own, and only if the source had one.
  if (other.holder_) load_config();
}

void Product::set_name(const std::string& name) {
  clear();
  name_ = name;
  load_config();
}

// Position, bouquet position, orientation and sort index are left as they are.
void Product::clear() {
  name_.clear();
  price_ = 0;
  exp_ = 1;
  bonuses_.clear();
  shooting_ = false;
  gathered_ = false;
  placed_ = false;
}

// The updaters hold pointers to this object's fields, so each product needs its own holder.
// Replacing holder_ lets go of this product's hold on the previous name's configuration.
void Product::load_config() {
  using properties::make_value_updater;
  holder_ = std::make_shared<lumora::LumoraPropertyHolder>(config_path(name_), true);
  holder_->get_int("price", 1, make_value_updater(&price_));
  holder_->get_int("exp", 1, make_value_updater(&exp_));
  holder_->get_value("bonuses", "", properties::make_property_value_updater<const std::string&>(
                                          [this](const std::string& text) { split_list(bonuses_, text.c_str()); }));
  holder_->get_bool("shooting", false, make_value_updater(&shooting_));
  holder_->get_float("orientation_to_zero", 0.0f, make_value_updater(&orientation_to_zero_));
  holder_->get_float("orientation_min", 0.0f, make_value_updater(&orientation_min_));
  holder_->get_float("orientation_max", 0.0f, make_value_updater(&orientation_max_));
  holder_->get_int("sort_index", 0, make_value_updater(&sort_index_));
}

Nimb::Image* Product::image(const std::string& name) {
  lumora::Skin* skin = lumora::skin();
  if (!skin) return nullptr;
  node_holder(name);  // the kind's node exists before its picture is asked for
  return skin->find_image(config_path(name));
}

math::Point2I Product::placement_offset(const std::string& name) {
  math::Vector2I offset = node_holder(name).get_offset("offset", math::Vector2I(0, 0));
  return math::Point2I(offset.x(), offset.y());
}

// Gives the kind's radius, or 25 when the configuration names none.
int Product::info(const std::string& name) { return node_holder(name).get_int("radius", default_radius); }

std::shared_ptr<lumora::AnimationSpot> Product::create_icon() const {
  return make_item_icon("root/shop_items/" + name_);
}

// Builds a fresh product of the same kind. Unlike the copy constructor it does not carry over the
// gathered and placed flags or the positions.
std::shared_ptr<InventoryItem> Product::clone() const {
  auto copy = std::make_shared<Product>();
  copy->set_name(name_);
  return copy;
}

// With no farm or no inventory group there is nowhere to put the product, so it counts as full.
// With a capacity of 50, a total of 49 still has room and 50 does not.
bool Product::is_storage_full(Game& game) const {
  std::shared_ptr<Farm> farm = game.get_current_farm();
  if (!farm) return true;
  InventoryGroup* group = game.get_inventory_for(*this).find_group(kind());
  return !group || group->total_count() >= farm->product_storage_capacity();
}

void Product::set_position(const math::Point2I& point) {
  position_ = point;
  // The flag tells a product set at 0, 0 from one never given a position.
  placed_ = true;
}

void Product::write(io::OStream& out) const {
  io::write_int32(out, product_version);
  InventoryItem::write(out);
  io::write_string(out, name_);
  io::write_bool(out, gathered_);
  io::write_bool(out, placed_);
  write_point(out, position_);
  write_point(out, bouquet_position_);
  io::write_int32(out, sort_index_);
}

void Product::read(io::IStream& in) {
  int32_t version = 0;
  io::read_int32(in, version);
  InventoryItem::read(in);
  in.read_string(name_);
  io::read_bool(in, gathered_);
  io::read_bool(in, placed_);
  read_point(in, position_);
  // Older records are shorter: version 0 stops after the position and version 1 after the bouquet
  // position. Reading further would take bytes of the next record.
  if (version >= 1) read_point(in, bouquet_position_);
  if (version >= 2) io::read_int32(in, sort_index_);
  // Has to follow the name, which selects the configuration to load.
  load_config();
}

}  // namespace green_vale
}  // namespace zorel
