/*
 * Keeps a garden bed, its obstacle and the farm's walk grid in step with the property store. load
 * creates the property holder and hands it callbacks; edits of position and size then go through
 * set_position and set_dimensions, which take the obstacle's rectangle off the grid, change it and
 * put it back. The plant queries pass through to the vegetation and give false on an empty bed.
 * write and read share one field order, and since the farm and the bindings are not in the record,
 * load has to follow read.
 */
#include "game/farm/Ridge.h"

#include "core/io/IStream.h"
#include "core/io/OStream.h"
#include "core/lumora/properties/ValueUpdaters.h"
#include "game/farm/Farm.h"
#include "game/farm/Obstacle.h"
#include "game/farm/Vegetation.h"
#include "game/state/SavedContainers.h"

namespace zorel {
namespace green_vale {

namespace {

struct RidgeEditing {
  std::string location;
  bool game_screen = false;
  bool shop_farm = false;
};

// A function-local static is built at the first call, so the setters work however early they are
// called. There is one state for the whole process.
RidgeEditing& ridge_editing() {
  static RidgeEditing state;
  return state;
}

}  // namespace

void set_current_ridge_location(const std::string& location) { ridge_editing().location = location; }
void set_game_screen_enabled(bool enabled) { ridge_editing().game_screen = enabled; }
void set_shop_farm_enabled(bool enabled) { ridge_editing().shop_farm = enabled; }

RidgeRectangleHolder::RidgeRectangleHolder(const std::string& name, const math::Point2I& position,
                                           const math::Dimensions2I& dimensions, const std::string& location)
    : lumora::RectanglePropertyHolder(name, position, dimensions, true), location_(location) {}

// The location was copied when the holder was built, so it does not follow a later change in the
// farm. A holder built without a farm has an empty location and matches only while the current one
// is empty too.
bool RidgeRectangleHolder::is_selectable() {
  const RidgeEditing& state = ridge_editing();
  return location_ == state.location && (state.game_screen || state.shop_farm);
}

Ridge::Ridge() = default;

Ridge::Ridge(const math::Point2I& centre, const math::Dimensions2I& size, std::shared_ptr<Obstacle> obstacle,
             const std::string& path)
    : centre_(centre), size_(size), obstacle_(std::move(obstacle)), path_(path) {}

Ridge::~Ridge() = default;

// Uses the same truncated halves as set_position, so corner and centre convert back and forth
// without drift: width 25 and centre 112 give 112 - 12 = 100, and corner 100 gives 112 again.
math::Point2I Ridge::top_left() const {
  return math::Point2I(field_sum(centre_.x(), -(size_.width() / 2)), field_sum(centre_.y(), -(size_.height() / 2)));
}

void Ridge::load(Farm* farm) {
  farm_ = farm;
  const std::string location = farm ? farm->location() : std::string();
  properties_ = std::make_unique<RidgeRectangleHolder>(path_, top_left(), size_, location);
  // The position key holds the top-left corner, so its default is the current top-left:
  // a ridge without a configured position stays where it stands.
  properties_->get_position(
      "position", top_left(),
      properties::make_property_value_updater<const math::Point2I&>([this](const math::Point2I& p) { set_position(p); }));
  properties_->get_dimensions("dimensions", size_,
                              properties::make_property_value_updater<const math::Dimensions2I&>(
                                  [this](const math::Dimensions2I& d) { set_dimensions(d); }));
  if (!obstacle_) obstacle_ = std::make_shared<Obstacle>();
  // The two picture callbacks hold this plain pointer, not the ridge's shared one. read puts a new
  // obstacle in place, so load has to run again after it for edits to reach the new one.
  Obstacle* obstacle = obstacle_.get();
  properties_->get_value("image", obstacle->image_name(),
                         properties::make_property_value_updater<const std::string&>(
                             [obstacle](const std::string& name) { obstacle->set_image(name); }));
  properties_->get_offset("image_offset", math::Vector2I(0, 0),
                          properties::make_property_value_updater<const math::Vector2I&>(
                              [obstacle](const math::Vector2I& offset) { obstacle->set_image_offset(offset); }));
  properties_->get_value("veg_name", veg_name_, properties::make_value_updater(&veg_name_));
}

// Works on the obstacle's rectangle as it is at the call: -1 has to come before a change and +1
// after it, or the old cells would stay blocked. set_installed sets the flag alone and leaves the
// grid as it is.
void Ridge::change_grid_(int delta) {
  if (!installed_ || !farm_ || !obstacle_) return;
  if (delta > 0) {
    farm_->way_map().add_rect(obstacle_->position(), obstacle_->dimensions());
  } else {
    farm_->way_map().remove_rect(obstacle_->position(), obstacle_->dimensions());
  }
}

void Ridge::set_position(const math::Point2I& top_left) {
  // The argument is a corner but the field holds the centre: corner (100, 50) with size 41 x 30
  // gives (120, 65).
  centre_ = math::Point2I(field_sum(top_left.x(), size_.width() / 2), field_sum(top_left.y(), size_.height() / 2));
  if (!obstacle_) return;
  change_grid_(-1);
  obstacle_->set_position(top_left);
  change_grid_(+1);
}

void Ridge::set_dimensions(const math::Dimensions2I& size) {
  // Read before size_ changes, since top_left depends on it. With centre 120 and width 41 the
  // corner is 100, and width 60 then gives centre 130; read afterwards, the corner would come out
  // as 90.
  const math::Point2I corner = top_left();
  size_ = size;
  centre_ = math::Point2I(field_sum(corner.x(), size.width() / 2), field_sum(corner.y(), size.height() / 2));
  if (!obstacle_) return;
  change_grid_(-1);
  obstacle_->set_dimensions(size);
  change_grid_(+1);
}

void Ridge::remove_vegetation() {
  // Others may share the plant, and dropping the ridge's pointer tells them nothing, so the mark
  // is set first.
  if (vegetation_) vegetation_->mark_removed();
  vegetation_.reset();
}

bool Ridge::plant_can_be_attacked() const { return vegetation_ && vegetation_->can_attack(); }

bool Ridge::plant_has_product(const std::string& product) const {
  return vegetation_ && vegetation_->products().has_product(product);
}

void Ridge::take_plant_products() {
  if (!vegetation_) return;
  ProductOnVegetation& products = vegetation_->products();
  // A copy, because remove_product changes the list being walked; it also keeps the items alive
  // until the loop ends.
  const ProductOnVegetation::ProductList taken = products.products();
  for (const auto& item : taken) products.remove_product(item.get());
}

// True when the plant is dead after the hit. A plant with a stage to degrade to is not killed by
// running out of life, so that hit gives false here.
bool Ridge::hit_plant(float damage) {
  Vegetation* plant = vegetation_.get();
  if (!plant) return false;
  plant->hit(damage);
  return plant->is_dead();
}

io::OStream& Ridge::write(io::OStream& out, const Ridge& ridge) {
  io::write_int32(out, 0);
  io::write_int32(out, ridge.centre_.x());
  io::write_int32(out, ridge.centre_.y());
  io::write_int32(out, ridge.size_.width());
  io::write_int32(out, ridge.size_.height());
  io::write_bool(out, ridge.installed_);
  io::write_string(out, ridge.path_);
  io::write_ref<Vegetation>(out, ridge.vegetation_);
  io::write_string(out, ridge.veg_name_);
  // A ridge without an obstacle writes a default one, so the record has the same shape in both
  // cases and read can expect an obstacle at the end.
  Obstacle::write(out, ridge.obstacle_ ? *ridge.obstacle_ : Obstacle());
  return out;
}

io::IStream& Ridge::read(io::IStream& in, Ridge& ridge) {
  int32_t version = 0, x = ridge.centre_.x(), y = ridge.centre_.y();
  int32_t w = ridge.size_.width(), h = ridge.size_.height();
  io::read_int32(in, version);
  io::read_int32(in, x);
  io::read_int32(in, y);
  io::read_int32(in, w);
  io::read_int32(in, h);
  io::read_bool(in, ridge.installed_);
  in.read_string(ridge.path_);
  io::read_ref<Vegetation>(in, ridge.vegetation_);
  in.read_string(ridge.veg_name_);
  ridge.centre_ = math::Point2I(x, y);
  ridge.size_ = math::Dimensions2I(w, h);
  ridge.obstacle_ = std::make_shared<Obstacle>();
  Obstacle::read(in, *ridge.obstacle_);
  return in;
}

}  // namespace green_vale
}  // namespace zorel
