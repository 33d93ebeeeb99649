// The farm's record in the game save: the farm's own values and, in their fixed order, the
// records of its walk grid, orders, pests, inventory, storages, power-ups, field items,
// obstacles and ridges, and the thieves scheduled for the beds' products; then what the
// configuration gives a loaded farm.
#include "core/io/RefsIo.h"
#include "core/lumora/xml/Document.h"
#include "game/app/GameResourceManager.h"
#include "game/farm/Farm.h"
#include "game/farm/FlyingProduct.h"
#include "game/farm/Obstacle.h"
#include "game/farm/ProductStorage.h"
#include "game/farm/Ridge.h"
#include "game/farm/Vegetation.h"
#include "game/farm/WaterStorage.h"
#include "game/farm/FarmWell.h"
#include "game/items/DroppedItem.h"
#include "game/farm/PowerUps.h"
#include "game/items/QuestItem.h"
#include "game/pests/Bug.h"
#include "game/pests/Controller.h"
#include "game/state/Game.h"
#include "game/state/SaveFiles.h"
#include "game/state/SavedContainers.h"
#include "game/farm/FarmBouquets.h"

namespace zorel {
namespace green_vale {

namespace {

// Writes the count and then the elements, the layout read_list expects. The elements are
// dereferenced untested, so the list must hold no null pointers.
template <typename T>
void write_list(io::OStream& out, const std::list<std::shared_ptr<T>>& list) {
  io::write_int32(out, static_cast<int32_t>(list.size()));
  for (const auto& element : list) T::write(out, *element);
}

// Each element takes at least its version word.
template <typename T>
void read_list(io::IStream& in, std::list<std::shared_ptr<T>>& list) {
  list.clear();
  const int32_t count = io::read_container_count(in, 4);
  // A failing stream ends the loop before the next element, but the element being read at that
  // moment is still appended. Farm::load therefore checks the stream before it uses the lists.
  for (int32_t i = 0; i < count && in.good(); ++i) {
    auto element = std::make_shared<T>();
    T::read(in, *element);
    list.push_back(element);
  }
}

}  // namespace

// The order of the writes is the file format, and read_record_ must follow it step by step. A new
// field needs a higher record_version and a version test on the reading side, or older saves would
// be read out of step from that point on.
io::OStream& Farm::save(io::OStream& out, const Farm& farm) {
  io::write_int32(out, record_version);
  io::write_string(out, farm.location_);
  io::write_int32(out, farm.day_length_);
  io::write_int32(out, farm.min_day_length_);
  io::write_int32(out, farm.max_day_length_);
  io::write_int32(out, farm.day_length_step_);
  io::write_int32(out, farm.day_time_left_);
  io::write_int32(out, farm.reserved_a_);
  io::write_int32(out, farm.reserved_b_);
  write_way_map(out, farm.way_map_);
  io::write_record_vector(out, farm.bouquets_, [](io::OStream& o, const FarmBouquets& order) { order.write(o); });
  io::write_int32(out, farm.next_bouquet_set_);
  farm.bug_arriver_.write(out);
  farm.inventory_.write(out);
  io::write_ref_list(out, farm.controllers_);
  io::write_int32(out, static_cast<int32_t>(farm.flying_products_.size()));
  for (const auto& product : farm.flying_products_) product->write(out);
  farm.water_storage_->write(out);
  farm.product_storage_->write(out);
  farm.owl_->write(out);
  for (const PowerUpObject* power : farm.power_ups_in_order_()) power->write(out);
  io::write_int32(out, farm.bug_speed_k_);
  io::write_ref_map(out, farm.quest_items_);
  io::write_ref_map(out, farm.dropped_items_);
  io::write_bool(out, farm.weather_chosen_);
  io::write_int32(out, farm.weather_);
  io::write_string_list(out, farm.buy_vegetation_set_);
  io::write_bool(out, farm.can_buy_well_);
  io::write_bool(out, farm.can_buy_water_);
  io::write_bool(out, farm.manual_work_enabled_);
  farm.auto_bouquet_level_.write(out);
  farm.marks_obstacle_.write(out);
  io::write_string_set(out, farm.known_products_);
  // The farm may have no well, so a flag goes first and tells the reader whether a well record
  // follows.
  io::write_bool(out, farm.well_ != nullptr);
  if (farm.well_) farm.well_->save(out);
  io::write_int32(out, farm.well_level_);
  write_bugs(out, farm.bugs_);
  write_list(out, farm.obstacles_);
  write_list(out, farm.installed_ridges_);
  write_list(out, farm.not_installed_ridges_);
  write_list(out, farm.hidden_ridges_);
  io::write_int32(out, farm.days_on_farm_);
  io::write_int32(out, farm.combo_timer_);
  io::write_int32(out, farm.combo_time_);
  io::write_int32(out, farm.combo_count_);
  farm.bug_arriver_.write_thieves(out);
  return out;
}

// Older versions are accepted and read with the fields they have. A newer one throws, since its
// layout is unknown here, while a negative one marks the stream as damaged and returns before the
// farm is touched.
io::IStream& Farm::load(io::IStream& in, Farm& farm) {
  int32_t version = 0;
  io::read_int32(in, version);
  if (version > record_version) throw NewerVersionError("A farm was saved by a newer version of the game.");
  if (version < 0) {
    in.fail_damaged_("Negative farm record version.");
    return in;
  }
  read_record_(in, farm, version);
  // After a failed read the farm is only partly filled and is not tied together. The caller learns
  // of it from the state of the returned stream.
  if (in.good()) settle_loaded_(farm);
  return in;
}

// The record's fields in their order; what later versions added is read only from them.
void Farm::read_record_(io::IStream& in, Farm& farm, int32_t version) {
  std::string location;
  in.read_string(location);
  // Goes through set_location rather than a plain assignment, so that the pest arriver, the
  // bouquet level and the medal manager get the location before the rest of the record is read.
  farm.set_location(location);
  io::read_int32(in, farm.day_length_);
  io::read_int32(in, farm.min_day_length_);
  io::read_int32(in, farm.max_day_length_);
  io::read_int32(in, farm.day_length_step_);
  io::read_int32(in, farm.day_time_left_);
  io::read_int32(in, farm.reserved_a_);
  io::read_int32(in, farm.reserved_b_);
  read_way_map(in, farm.way_map_);
  io::read_record_vector(in, farm.bouquets_, [](io::IStream& i, FarmBouquets& order) { order.read(i); });
  io::read_int32(in, farm.next_bouquet_set_);
  farm.bug_arriver_.read(in);
  // Every item the inventory reports is passed on to the game as a prototype, so game_ must be set
  // before loading; both constructors take care of that.
  farm.inventory_.read(in, [&farm](const InventoryItem& item) { farm.game_->register_prototype(item); });
  io::read_ref_list(in, farm.controllers_);
  farm.flying_products_.clear();
  const int32_t flying = io::read_container_count(in, 4);
  for (int32_t i = 0; i < flying && in.good(); ++i) {
    auto product = std::make_shared<FlyingProduct>();
    product->read(in);
    farm.flying_products_.push_back(product);
  }
  farm.water_storage_->read(in);
  farm.product_storage_->read(in);
  farm.owl_->read(in);
  // Saving and loading walk the same list, altar, neptun, horn, clock. Changing that order would
  // give each power-up another one's record in existing saves.
  for (PowerUpObject* power : farm.power_ups_in_order_()) power->read(in);
  io::read_int32(in, farm.bug_speed_k_);
  io::read_ref_map(in, farm.quest_items_);
  io::read_ref_map(in, farm.dropped_items_);
  io::read_bool(in, farm.weather_chosen_);
  io::read_int32(in, farm.weather_);
  io::read_string_list(in, farm.buy_vegetation_set_);
  io::read_bool(in, farm.can_buy_well_);
  io::read_bool(in, farm.can_buy_water_);
  io::read_bool(in, farm.manual_work_enabled_);
  // The version tests follow the order of the fields, not of the versions. A version 2 save, for
  // example, has the bouquet level and days_on_farm_, but no known products, combo values or
  // thieves; those members keep what they had before the read.
  if (version >= 1) farm.auto_bouquet_level_.read(in);
  farm.marks_obstacle_.load(in);
  if (version >= 3) io::read_string_set(in, farm.known_products_);
  bool has_well_control = false;
  io::read_bool(in, has_well_control);
  if (has_well_control) {
    // The well is read completely before the farm takes ownership of it through replace_well_.
    auto well = std::make_unique<FarmWell>(&farm);
    well->load(in);
    farm.replace_well_(std::move(well));
  }
  farm.well_level_ = 0;
  io::read_int32(in, farm.well_level_);
  read_bugs(in, &farm, farm.bugs_);
  read_list(in, farm.obstacles_);
  read_list(in, farm.installed_ridges_);
  read_list(in, farm.not_installed_ridges_);
  read_list(in, farm.hidden_ridges_);
  if (version >= 2) io::read_int32(in, farm.days_on_farm_);
  if (version >= 4) {
    io::read_int32(in, farm.combo_timer_);
    io::read_int32(in, farm.combo_time_);
    io::read_int32(in, farm.combo_count_);
  }
  // The thieves name their beds, read just before.
  if (version >= 5) farm.bug_arriver_.read_thieves(in);
}

// A read farm is tied together again: beds and plants find their farm, orders their sets, and
// the location's document gives the day length and the obstacles.
void Farm::settle_loaded_(Farm& farm) {
  // Restores the pointers a save cannot hold: the bed's farm and the plant's bed. The beds are not
  // entered in the walk grid here, because the saved grid already has their cells and they would
  // be added a second time.
  for (const std::shared_ptr<Ridge>& ridge : farm.installed_ridges_) {
    ridge->load(&farm);
    if (ridge->vegetation()) ridge->vegetation()->set_ridge(ridge.get());
  }
  for (const std::shared_ptr<Ridge>& ridge : farm.not_installed_ridges_) ridge->load(&farm);
  for (const std::shared_ptr<Ridge>& ridge : farm.hidden_ridges_) ridge->load(&farm);
  farm.bind_bouquet_set();
  farm.bind_random_bouquet_set();
  if (const lumora::xml::NodePtr element = location_config(farm.location_).find_node("farm")) {
    // Only a fixed time overrides the saved length. A location using min_time alone keeps the day
    // length it had when it was saved.
    if (const lumora::xml::Attribute* time = element->attribute("time")) farm.day_length_ = time->as_float();
    // Needs the saved obstacles to be in obstacles_ already, since it compares the document's
    // obstacles with them.
    farm.load_obstacles(*element);
  }
  // The time left must not exceed the length of the day. If the document now says 60 and the save
  // has 80 left, the day becomes 80 long.
  if (farm.day_length_ < farm.day_time_left_) farm.day_length_ = farm.day_time_left_;
  farm.reapply_config();
}

void write_farm_record(io::OStream& out, Farm& farm) { Farm::save(out, farm); }

// The farm returned is not null even when the record was damaged, so the caller has to check the
// stream before using it. A save from a newer version leaves by exception instead.
std::shared_ptr<Farm> read_farm_record(io::IStream& in, Game& game, std::string& location) {
  auto farm = std::make_shared<Farm>(&game);
  Farm::load(in, *farm);
  location = farm->location();
  return farm;
}

}  // namespace green_vale
}  // namespace zorel
