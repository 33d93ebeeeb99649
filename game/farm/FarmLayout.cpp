// The farm's constructors and its layout from the location document and the common
// property store.
#include <algorithm>

#include "core/lumora/properties/LumoraPropertyHolder.h"
#include "core/lumora/properties/ValueUpdaters.h"
#include "core/lumora/xml/Document.h"
#include "core/lumora/xml/Node.h"
#include "engine/base/StringUtil.h"
#include "game/app/GameResourceManager.h"
#include "game/app/TextLists.h"
#include "game/farm/EffectsObject.h"
#include "game/farm/Farm.h"
#include "game/farm/FarmViewHost.h"
#include "game/farm/FarmWell.h"
#include "game/farm/FlyingProduct.h"
#include "game/farm/Obstacle.h"
#include "game/farm/ProductStorage.h"
#include "game/farm/Ridge.h"
#include "game/farm/Vegetation.h"
#include "game/farm/WaterStorage.h"
#include "game/farm/Items.h"
#include "game/progress/MedalManagers.h"
#include "game/state/Game.h"
#include "game/farm/FarmBouquets.h"

namespace zorel {
namespace green_vale {

namespace {

// The field is 800 x 600 pixels in walk-grid cells of 25 x 15.
constexpr int field_width = 800;
constexpr int field_height = 600;
// Both divisions come out even: 800 / 25 gives 32 columns and 600 / 15 gives 40 rows, so no strip
// of the field is left over. Keep that when changing any of the four numbers.
constexpr int cell_width = 25;
constexpr int cell_height = 15;
// Ridges made from the configuration start as 50 x 50 at the top-left corner, beds under
// every other object.
constexpr int ridge_size = 50;
constexpr int ridge_bed_priority = -10000;

// A missing attribute and an empty one both come back as an empty string. Where the difference
// matters, the caller tests attribute() first, as the well_object branches do before overwriting a
// name.
std::string text_of(const lumora::xml::Node& element, const std::string& name) {
  const lumora::xml::Attribute* found = element.attribute(name);
  return found ? Nimb::WStringToString(found->value()) : std::string();
}

// Appends the ridges of a list record: ridge_1 .. ridge_<ridges_count>.
void make_ridges(RidgeList& ridges, const std::string& holder_path, int default_count, Farm* farm) {
  lumora::LumoraPropertyHolder holder(holder_path, true);
  // default_count stands in when the record has no ridges_count: init passes 3 for the beds at the
  // start and 0 for those not yet installed. Numbering starts at 1, so a count of zero or less
  // makes no beds.
  const int count = holder.get_int("ridges_count", default_count);
  for (int n = 1; n <= count; ++n) {
    // Each bed gets an obstacle of its own, because change_ridge_grid_ takes the cells to block or
    // free from that obstacle's position and dimensions.
    auto obstacle = std::make_shared<Obstacle>(math::Point2I(0, 0), math::Dimensions2I(ridge_size, ridge_size), "",
                                               math::Vector2I(0, 0));
    obstacle->set_draw_priority_offset(ridge_bed_priority);
    // The centre of a bed whose top-left corner is (0, 0).
    auto ridge = std::make_shared<Ridge>(math::Point2I(ridge_size / 2, ridge_size / 2),
                                         math::Dimensions2I(ridge_size, ridge_size), obstacle,
                                         holder.name() + "/ridge_" + std::to_string(n));
    // Loading comes before init enters the bed in the walk grid, so the grid receives the
    // rectangle the obstacle has after load, not necessarily the starting 50 x 50 one.
    ridge->load(farm);
    ridges.push_back(ridge);
  }
}

}  // namespace

// Builds a new farm from configuration. A farm that will be read from a save uses the other
// constructor, which stops after construct_members_.
Farm::Farm(Game* game, const std::string& location)
    : game_(game),
      bug_arriver_(this),
      inventory_(game),
      marks_obstacle_(this, "marks_obstacle"),
      auto_bouquet_level_(this, location) {
  // Must come before init, which calls through water_storage_ and product_storage_ without testing
  // them for null.
  construct_members_();
  init(location);
  inventory_.reset_group("product");
  weather_chosen_ = true;
  weather_ = 0;
  owl_->load_levels();
  for (PowerUpObject* power : power_ups_in_order_()) power->load_levels();
  marks_obstacle_.refresh();
  bug_speed_k_ = 1.0f;
  bugs_properties_ = std::make_shared<lumora::LumoraPropertyHolder>("root/bugs", true);
  combo_time_ = bugs_properties_->get_float("combo_time", 3.0f, properties::make_value_updater(&combo_time_));
  // The timer starts full, with 3 when the property is absent. It is copied once, so a later
  // change of combo_time_ does not move a timer already set.
  combo_timer_ = combo_time_;
}

// Makes the empty farm that read_farm_record fills. No layout is loaded, but the helper objects
// must exist, since read_record_ reads the storages, the owl and the power-ups through their
// pointers.
Farm::Farm(Game* game)
    : game_(game), bug_arriver_(this), inventory_(game), marks_obstacle_(this, "marks_obstacle"), auto_bouquet_level_(this, "") {
  construct_members_();
}

Farm::~Farm() = default;

void Farm::construct_members_() {
  owl_ = std::make_shared<Owl>(this);
  altar_ = std::make_shared<Altar>(this);
  neptun_ = std::make_shared<Neptun>(this);
  horn_ = std::make_shared<Horn>(this);
  clock_ = std::make_shared<Clock>(this);
  water_storage_ = std::make_shared<WaterStorage>(this);
  product_storage_ = std::make_shared<ProductStorage>(this);
  // The medal manager takes the location when it is made, so set_location has to build another one
  // whenever the location changes.
  bouquet_medal_manager_ = std::make_shared<BouqetMedalManager>(game_, location_);
}

// The location is held here, in the pest arriver and in the bouquet level, and all are changed
// together. Prizes are not rebound: bind_prizes_set reads location_, so it has to run after this.
void Farm::set_location(const std::string& location) {
  location_ = location;
  bug_arriver_.set_location(location);
  auto_bouquet_level_.set_location(location);
  bouquet_medal_manager_ = std::make_shared<BouqetMedalManager>(game_, location_);
}

// A plain time fixes the day: first, least and greatest length are equal and the step is 0. With
// min_time 40, max_time 90 and inc_time 5, the day starts at 40, with 90 as its greatest length
// and 5 as its step. With neither time nor min_time, the fields keep their values.
void Farm::apply_day_length_(const lumora::xml::Node& farm_element) {
  if (const lumora::xml::Attribute* time = farm_element.attribute("time")) {
    day_length_ = day_time_left_ = min_day_length_ = max_day_length_ = time->as_float();
    day_length_step_ = 0.0f;
  }
  // Tested after time, so when an element carries both, min_time decides every one of the five
  // values.
  if (const lumora::xml::Attribute* min_time = farm_element.attribute("min_time")) {
    min_day_length_ = day_length_ = day_time_left_ = min_time->as_float();
    // Without them the day keeps its first length.
    const lumora::xml::Attribute* max_time = farm_element.attribute("max_time");
    const lumora::xml::Attribute* inc_time = farm_element.attribute("inc_time");
    max_day_length_ = max_time ? max_time->as_float() : min_day_length_;
    day_length_step_ = inc_time ? inc_time->as_float() : 0.0f;
  }
}

// Lays the field out in an order that matters: the walk grid is set up before anything blocks
// cells in it, the location is set before the bindings that build paths from it, and the storage
// levels are defined before the first one is added.
void Farm::init(const std::string& location) {
  way_map_.init(field_width, field_height, cell_width, cell_height);
  set_location(location);
  obstacles_.clear();
  installed_ridges_.clear();
  not_installed_ridges_.clear();
  water_storage_->clear_levels();
  product_storage_->clear_levels();
  reserved_a_ = reserved_b_ = 0;
  marks_obstacle_.clear();

  const lumora::xml::NodePtr farm_element = location_config(location).find_node("farm");
  // Without a farm element only this block is skipped. The beds and the bindings below come from
  // the property store and are still made.
  if (farm_element) {
    apply_day_length_(*farm_element);
    load_obstacles(*farm_element);
    for (const lumora::xml::NodePtr& child : farm_element->children) {
      const std::string& kind = child->name;
      if (kind == "dynamic_obstacle") {
        const std::string name = text_of(*child, "name");
        // Registering a dynamic obstacle does not by itself put it on the field.
        // set_named_obstacle shows it only if one of that name was standing; otherwise it waits
        // for show_obstacle.
        if (!name.empty()) set_named_obstacle(name, make_obstacle(*child));
      } else if (kind == "water_storage" || kind == "product_storage") {
        for (const lumora::xml::NodePtr& level : child->children) {
          int x = 0, y = 0;
          // A level needs an object, a readable position and a progress_height; one lacking any of
          // them is skipped whole. Capacity and price are optional and fall back to 0.
          if (!level->attribute("object") || !read_pair(*level, "position", x, y) || !level->attribute("progress_height"))
            continue;
          const std::string object = text_of(*level, "object");
          const int height = level->attribute("progress_height")->as_int();
          const int capacity = level->attribute("capacity") ? level->attribute("capacity")->as_int() : 0;
          const int price = level->attribute("price") ? level->attribute("price")->as_int() : 0;
          if (kind == "water_storage") {
            water_storage_->add_level_definition(object, math::Point2I(x, y), height, capacity, price);
          } else {
            product_storage_->add_level_definition(object, math::Point2I(x, y), height, capacity, price);
          }
        }
      } else if (kind == "buy_vegetation_set") {
        std::vector<std::string> names;
        split_list(names, text_of(*child, "vegetations").c_str());
        // Names are appended, so several buy_vegetation_set elements add up in document order.
        buy_vegetation_set_.insert(buy_vegetation_set_.end(), names.begin(), names.end());
      } else if (kind == "well_object") {
        // Only an attribute that is present replaces its name, so an element giving just the pail
        // leaves the well's name as it was.
        if (child->attribute("well")) well_name_ = text_of(*child, "well");
        if (child->attribute("pail")) pail_name_ = text_of(*child, "pail");
      } else if (kind == "marks_obstacle") {
        marks_obstacle_.add_entries(*child);
      }
    }
  }

  const std::string ridges = "root/locations/" + location + "/farm/ridges";
  make_ridges(installed_ridges_, ridges + "/at_start", 3, this);
  // Beds installed from the start block their cells here. Those in not_installed_ridges_ stay out
  // of the walk grid until install_ridge or arrange_ridges puts them on the field.
  for (const std::shared_ptr<Ridge>& ridge : installed_ridges_) {
    change_ridge_grid_(*ridge, +1);
    ridge->set_installed(true);
  }
  make_ridges(not_installed_ridges_, ridges + "/not_installed", 0, this);

  bind_prizes_set();
  bug_arriver_.load(location);
  bind_bouquet_set();
  bind_random_bouquet_set();
  // Each storage starts with one level, provided the document defined at least one; with no
  // definitions it stays without levels.
  if (water_storage_->can_add_level()) water_storage_->add_level();
  if (product_storage_->can_add_level()) product_storage_->add_level();
}

// Only the sign of delta counts: above zero blocks the bed's rectangle, anything else frees it.
// The rectangle is read at the time of the call, so a bed must be taken off the grid before its
// obstacle moves, or the wrong cells would be freed.
void Farm::change_ridge_grid_(const Ridge& ridge, int delta) {
  if (!ridge.obstacle()) return;
  if (delta > 0) {
    way_map_.add_rect(ridge.obstacle()->position(), ridge.obstacle()->dimensions());
  } else {
    way_map_.remove_rect(ridge.obstacle()->position(), ridge.obstacle()->dimensions());
  }
}

void Farm::load_obstacles(const lumora::xml::Node& farm_element) {
  // A farm read from a save already holds the static obstacles of its document (and their
  // cells in the saved walk grid): each configured one that stands there already is not
  // added a second time.
  std::list<std::shared_ptr<Obstacle>> saved(obstacles_.begin(), obstacles_.end());
  for (const lumora::xml::NodePtr& child : farm_element.children) {
    if (child->name != "obstacle") continue;
    std::shared_ptr<Obstacle> obstacle = make_obstacle(*child);
    auto present = std::find_if(saved.begin(), saved.end(),
                                [&obstacle](const std::shared_ptr<Obstacle>& other) { return other->same_place(*obstacle); });
    if (present != saved.end()) {
      // Each saved obstacle answers for one configured obstacle only. If the document has two at
      // the same place and the save holds one, the first is matched and the second is added. On a
      // new farm the list is empty, so everything is added.
      saved.erase(present);
      continue;
    }
    obstacles_.push_back(obstacle);
    way_map_.add_rect(obstacle->position(), obstacle->dimensions());
  }
}

void Farm::set_named_obstacle(const std::string& name, std::shared_ptr<Obstacle> obstacle) {
  // Hiding must come before the replacement: hide_obstacle finds the standing obstacle by the
  // place of the registered one. After a swap to a new place, the old obstacle would stay on the
  // field with its cells blocked.
  const bool was_shown = hide_obstacle(name);
  named_obstacles_[name] = std::move(obstacle);
  if (was_shown) show_obstacle(name);
}

// Brings back what the save record does not carry: the named obstacles, the well and pail names
// and the prize set. settle_loaded_ calls it last, when the saved obstacles are already in place.
void Farm::reapply_config() {
  if (const lumora::xml::NodePtr farm_element = location_config(location_).find_node("farm")) {
    for (const lumora::xml::NodePtr& child : farm_element->children) {
      if (child->name == "dynamic_obstacle") {
        const std::string name = text_of(*child, "name");
        if (name.empty()) continue;
        std::shared_ptr<Obstacle> obstacle = make_obstacle(*child);
        const bool was_shown = hide_obstacle(name);
        named_obstacles_[name] = obstacle;
        if (was_shown) show_obstacle(name);
        // The value of removed is a new name. An obstacle that was standing is taken off,
        // registered under that name and shown again; one that was not standing is not carried
        // over. The old name leaves the registry in both cases.
        if (child->attribute("removed")) {
          const std::string moved = text_of(*child, "removed");
          if (was_shown) {
            hide_obstacle(name);
            named_obstacles_[moved] = obstacle;
            show_obstacle(moved);
          }
          named_obstacles_.erase(name);
        }
      } else if (child->name == "well_object") {
        if (child->attribute("well")) well_name_ = text_of(*child, "well");
        if (child->attribute("pail")) pail_name_ = text_of(*child, "pail");
      }
    }
  }
  // A loaded farm does not pass through init, so this is where its prizes are bound.
  bind_prizes_set();
}

}  // namespace green_vale
}  // namespace zorel
