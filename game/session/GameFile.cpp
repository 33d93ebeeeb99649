// The game file: the game's own fields in their fixed order, with the records of the farms,
// towns, inventory, skills, tutorials, helper and quest information in between, and the
// reading of every older version with what each lacks given its default.
#include "core/io/RefsIo.h"
#include "core/lumora/config/ConfigKeys.h"
#include "game/state/DifficultParams.h"
#include "game/session/GameRoot.h"
#include "game/state/GameHolder.h"
#include "game/state/GameServices.h"
#include "game/state/SaveFiles.h"
#include "game/state/SavedContainers.h"

namespace zorel {
namespace green_vale {

namespace {

void write_location(io::OStream& out, const CurrentLocation& location) {
  // The record's own version number, which read_location reads and ignores.
  io::write_int32(out, 0);
  io::write_string(out, location.name);
  io::write_bool(out, location.on_farm);
  io::write_bool(out, location.in_town);
}

void read_location(io::IStream& in, CurrentLocation& location) {
  int32_t version = 0;
  io::read_int32(in, version);  // every version holds the same
  in.read_string(location.name);
  io::read_bool(in, location.on_farm);
  io::read_bool(in, location.in_town);
}

// A farm or a town record takes at least a version and a name length.
constexpr int64_t min_record_bytes = 8;

}  // namespace

// The order of the writes is the file format. A field added, moved or dropped here needs the same
// change in load, under a raised file_version so that older files still read.
io::OStream& GameRoot::save(io::OStream& out, const GameRoot& game) {
  GameServices& services = game.services_;
  io::write_int32(out, file_version);
  io::write_ref(out, game.holder_);
  io::write_string(out, game.mode_);
  write_location(out, game.location_);
  io::write_int32(out, static_cast<int32_t>(game.farms_.size()));
  for (const auto& farm : game.farms_) services.write_farm(out, *farm.second);
  io::write_int32(out, static_cast<int32_t>(game.towns_.size()));
  for (const auto& town : game.towns_) services.write_town(out, *town.second);
  game.inventory_.write(out);
  services.write_weapon(out, game.weapon_);
  io::write_int32(out, game.gold_);
  io::write_int32(out, game.earned_gold_);
  io::write_int32(out, game.day_);
  io::write_int32(out, game.experience_);
  io::write_int32(out, game.level_);
  io::write_int32(out, game.skill_points_);
  io::write_string_set(out, game.enabled_towns_);
  io::write_string_set(out, game.enabled_farms_);
  io::write_string_int_map(out, game.task_items_left_);
  io::write_string_set(out, game.spare_names_);
  game.skills_.save(out);
  game.skill_events_.save(out);
  io::write_string_set(out, game.marks_);
  game.tutorials_.save(out);
  io::write_bool(out, game.intro_shown_);
  io::write_string_int_map(out, game.task_items_total_);
  io::write_int32(out, static_cast<int32_t>(game.difficulty_));
  io::write_string_list(out, game.gained_medals_);
  // The flag tells load whether a helper record follows.
  io::write_bool(out, game.helper_ != nullptr);
  if (game.helper_) services.write_helper(out, *game.helper_);
  services.write_quest_info(out, const_cast<GameRoot&>(game));
  io::write_int32(out, game.crystals_);
  io::write_int32(out, game.earned_crystals_);
  io::write_string(out, game.quest_info_group_);
  return out;
}

io::IStream& GameRoot::load(io::IStream& in, GameRoot& game) {
  GameServices& services = game.services_;
  int32_t version = 0;
  io::read_int32(in, version);
  // A newer file throws, while a damaged one marks the stream as failed and returns, so a caller
  // has to handle both.
  if (version > file_version) throw NewerVersionError("The game was saved by a newer version of the game.");
  if (version < 0) {
    in.fail_damaged_("Negative game file version.");
    return in;
  }
  io::read_ref(in, game.holder_);
  // complete_load_ uses the holder without a test, so loading stops here if there is none.
  if (!game.holder_) {
    in.fail_damaged_("The game file holds no game holder.");
    return in;
  }
  in.read_string(game.mode_);
  // From version 5 on the location stands before the farms and towns; older files have it after
  // them.
  if (version > 4) read_location(in, game.location_);
  read_places_(in, game);
  if (version < 5) {
    // In older files the record is read only to move the stream past it; the game's location is
    // left as it was.
    CurrentLocation dropped;
    read_location(in, dropped);
  }
  // Each item read is also registered as a prototype through the callback.
  game.inventory_.read(in, [&game](const InventoryItem& item) { game.register_prototype(item); });
  game.weapon_ = services.read_weapon(in);
  io::read_int32(in, game.gold_);
  if (version > 0) io::read_int32(in, game.earned_gold_);
  // Version 0 holds no earned gold, so the total is raised to at least the gold held: 120 gold
  // with 80 earned loads as 120 earned.
  if (game.earned_gold_ < game.gold_) game.earned_gold_ = game.gold_;
  io::read_int32(in, game.day_);
  io::read_int32(in, game.experience_);
  io::read_int32(in, game.level_);
  io::read_int32(in, game.skill_points_);
  io::read_string_set(in, game.enabled_towns_);
  io::read_string_set(in, game.enabled_farms_);
  io::read_string_int_map(in, game.task_items_left_);
  io::read_string_set(in, game.spare_names_);
  game.skills_.load(in);
  game.skill_events_.load(in);
  io::read_string_set(in, game.marks_);
  game.tutorials_.load(in);
  io::read_bool(in, game.intro_shown_);
  if (version > 1) io::read_string_int_map(in, game.task_items_total_);
  if (version > 2) {
    int32_t difficulty = 0;
    io::read_int32(in, difficulty);
    // Checked while still signed, since the cast would turn -1 into a huge unsigned value.
    if (difficulty < 0 || difficulty > static_cast<int32_t>(Difficult::hardcore)) {
      in.fail_damaged_("Unknown difficulty in the game file.");
      return in;
    }
    game.difficulty_ = static_cast<unsigned>(difficulty);
    // The field already has this value; the call is for its other effects, passing the difficulty
    // to the current parameters and renewing the experience table.
    game.set_difficulty(game.difficulty_);
  }
  if (version > 3) io::read_string_list(in, game.gained_medals_);
  // Drops a helper the object had before, so a file without one leaves none.
  game.helper_.reset();
  bool has_helper = false;
  io::read_bool(in, has_helper);
  if (has_helper) game.helper_ = services.read_helper(in, game);
  // Runs before the quest information is read, so that is read into a game whose holder is bound
  // and whose items are loaded. It relies on the location, day, marks and task counts read above.
  game.complete_load_();
  if (version > 5) services.read_quest_info(in, game);
  if (version > 6) {
    io::read_int32(in, game.crystals_);
    io::read_int32(in, game.earned_crystals_);
  } else {
    // Files up to version 6 know no crystals, so both amounts start at 0.
    game.crystals_ = game.earned_crystals_ = 0;
  }
  if (version > 7) {
    in.read_string(game.quest_info_group_);
  } else {
    game.quest_info_group_.clear();
  }
  // The combo steps are not in the file; they come from the configuration on each load.
  game.bind_combo_set();
  return in;
}

// The farms, then the towns, each under its location's name.
void GameRoot::read_places_(io::IStream& in, GameRoot& game) {
  GameServices& services = game.services_;
  // The old farms go first, so none that the file lacks survives. The reader hands back each
  // farm's location name, which becomes its key; the towns below are handled alike.
  game.farms_.clear();
  int32_t count = io::read_container_count(in, min_record_bytes);
  for (int32_t i = 0; i < count; ++i) {
    std::string location;
    std::shared_ptr<Farm> farm = services.read_farm(in, game, location);
    game.farms_[location] = farm;
  }
  game.towns_.clear();
  count = io::read_container_count(in, min_record_bytes);
  for (int32_t i = 0; i < count; ++i) {
    std::string name;
    std::shared_ptr<SimpleTown> town = services.read_town(in, game, name);
    game.towns_[name] = town;
  }
}

void GameRoot::complete_load_() {
  // The holder is bound to this game before load_items receives both.
  holder_->set_game(this);
  services_.load_items(*this, holder_);
  // Names with open tasks are registered again from the saved counts, as the file stores only name
  // and number.
  for (const auto& task : task_items_left_) services_.register_quest_item(*this, task.first);
  services_.apply_mark_schedule(*this, day_);
  // The present configuration decides, whatever "debug" mark the file brought along.
  if (lumora::config_keys::debug_quests.get()) {
    set_mark("debug");
  } else {
    reset_mark("debug");
  }
  // Files up to version 2 skip set_difficulty in load, so the mark is set here for them as well.
  set_mark(difficulty_name(difficulty_));
  // Clears out items marked for removal; the farm's inventory is included only when a location was
  // loaded or already set.
  purge_inventories();
}

}  // namespace green_vale
}  // namespace zorel
