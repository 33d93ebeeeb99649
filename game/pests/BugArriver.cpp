/*
 * Turns a location's wave configuration into pests on the farm. read_waves_ fills waves_,
 * start_next_wave_ copies one wave's groups into queue_, and on_update uses that copy up frame by
 * frame, so waves_ stays whole for replays and for the queries by key. Entries pass through
 * parse_bug_entry and create_ on their way to the farm. Thieves take a separate path:
 * on_product_appear schedules them in thieves_, and update_thieves_ sends them once their timers
 * run out. The location has to be set before load_config or read, since both build their paths
 * from it.
 */
#include "game/pests/BugArriver.h"

#include <algorithm>

#include "core/ListText.h"
#include "core/io/IStream.h"
#include "core/io/OStream.h"
#include "core/lumora/properties/LumoraPropertyHolder.h"
#include "core/lumora/properties/PaddedString.h"
#include "engine/base/Random15.h"
#include "game/items/InventoryItem.h"
#include "game/pests/Bug.h"
#include "game/pests/FarmPlace.h"
#include "game/pests/PlantBed.h"
#include "game/pests/WayMap.h"
#include "game/state/Game.h"

namespace zorel {
namespace green_vale {

namespace {

// Both numbers stand at the head of the saved schedule and read branches on each separately, so a
// change of layout needs a higher number here and a matching branch there.
constexpr int32_t kArriverVersion = 3;
constexpr int32_t kQueueVersion = 2;
// Difficulty names by index: an entry prefixed with a harder one than the game's brings
// nothing.
const char* const kDifficultyNames[] = {"casual", "hardcore"};
// Has to match the number of names above, because parse_bug_entry uses it as the bound of its loop
// over them.
constexpr int kDifficultyCount = 2;

std::string child(const std::string& path, const char* record, int number) {
  return path + "/" + record + lumora::to_padded_string(number);
}

}  // namespace

float random_unit() { return static_cast<float>(Nimb::Rand15()) / 32767.0f; }

// "hardcore-beetle@2*1.5" first loses "hardcore-", then everything from the "@" on, which leaves
// "beetle". An entry without a dash or a mark comes back unchanged.
std::string bug_kind_of_entry(const std::string& entry) {
  std::string kind = entry;
  const size_t dash = kind.find('-');
  if (dash != std::string::npos) kind.erase(0, dash + 1);
  const size_t cut = kind.find_first_of("@#!*$");
  if (cut != std::string::npos) kind.erase(cut);
  return kind;
}

// Works on a copy of the entry that shrinks step by step: the modifiers go first, then the "!"
// tail. "beetle@2*1.5!" gives level 2, life factor 1.5, the unstoppable flag and the kind
// "beetle".
BugEntry parse_bug_entry(const std::string& entry, bool read_unstoppable) {
  BugEntry parsed;
  std::string text = entry;
  parsed.has_level = parsed.modifiers.parse(text);
  if (read_unstoppable) {
    const size_t bang = text.find('!');
    if (bang != std::string::npos) {
      text.erase(bang);
      parsed.unstoppable = true;
    }
  }
  // rfind with position 0 matches at the very start of the text only. Index 0 is already the
  // default, so the loop begins at 1: "hardcore-" gives difficulty 1, while "casual-" or an
  // unknown prefix leaves 0.
  if (text.find('-') != std::string::npos)
    for (int d = 1; d < kDifficultyCount; ++d)
      if (text.rfind(std::string(kDifficultyNames[d]) + "-", 0) == 0) parsed.difficulty = d;
  const size_t star = text.rfind('*');
  parsed.kind = star == std::string::npos ? text : text.substr(star + 1);
  return parsed;
}

BugArriver::BugArriver() = default;

// Puts itself on the game's listener list, which the destructor has to undo; without a farm or a
// game nothing is registered.
BugArriver::BugArriver(FarmPlace* farm) : farm_(farm) {
  if (farm_ && farm_->game()) farm_->game()->get_event_listeners().add_listener(this);
}

BugArriver::~BugArriver() {
  // A farm kept after its game has gone has no list to leave.
  if (farm_ && farm_->game()) farm_->game()->get_event_listeners().remove_listener(this);
}

// Location "meadow" with variant "night" gives "root/locations/meadow/bug_arriver_night"; an empty
// variant adds neither the underscore nor a suffix.
std::string BugArriver::config_path_() const {
  std::string path = "root/locations/" + location_ + "/bug_arriver";
  if (!variant_.empty()) path += "_" + variant_;
  return path;
}

void BugArriver::load(const std::string& location) {
  set_location(location);
  load_config();
}

// Drops the running schedule and reads positions, thief templates and waves again for the present
// location and variant. next_wave_index_, key_ and the thieves already waiting in thieves_ are
// kept.
void BugArriver::load_config() {
  waves_.clear();
  queue_.clear();
  positions_.clear();
  groups_done_ = 0;
  current_wave_index_ = 0;
  const std::string path = config_path_();
  lumora::LumoraPropertyHolder positions(path + "/arrive_positions", true);
  for (int i = 1; i <= kArrivePositions; ++i)
    positions_.push_back(positions.get_position("pos_" + std::to_string(i), math::Point2I(0, 0)));

  thief_templates_.clear();
  lumora::LumoraPropertyHolder thieves(path + "/stole_products", true);
  const int thief_count = thieves.get_int("count", 0);
  for (int t = 1; t <= thief_count; ++t) {
    lumora::LumoraPropertyHolder holder(child(thieves.name(), "bug.", t), true);
    BugThiefTemplate thief;
    thief.bug_name = holder.get_value("bug_name", "");
    thief.product_name = holder.get_value("product_name", "");
    thief.min_arrive_time = holder.get_int("min_arrive_time", 5);
    thief.max_arrive_time = holder.get_int("max_arrive_time", 10);
    thief_templates_.push_back(thief);
  }
  read_waves_();
}

// Replaces waves_ but leaves queue_ alone, so a wave already running goes on with its own copy of
// the groups. Records are numbered from 1 and the vector from 0: the first wave record lands at
// index 0.
void BugArriver::read_waves_() {
  waves_.clear();
  const std::string path = config_path_();
  lumora::LumoraPropertyHolder arriver(path, true);
  // A negative count is raised to 0; waves_ then stays empty and start_next_wave_ returns at once.
  waves_count_ = std::max(0, arriver.get_int("waves_count", 1));
  wave_loop_ = arriver.get_int("wave_loop", 1);
  for (int k = 1; k <= waves_count_; ++k) {
    lumora::LumoraPropertyHolder wave_holder(child(path + "/waves", "wave.", k), true);
    BugWave wave;
    wave.key = wave_holder.get_value("key", "");
    const int groups = wave_holder.get_int("groups_count", 1);
    for (int g = 1; g <= groups; ++g) {
      lumora::LumoraPropertyHolder group_holder(child(wave_holder.name(), "group.", g), true);
      BugGroup group;
      split_list(group.bugs, group_holder.get_value("bugs", "").c_str());
      group.delay = group_holder.get_float("delay", 1.0f);
      wave.groups.push_back(group);
    }
    waves_.push_back(wave);
  }
}

// Only the waves are read again here; arrive positions and thief templates stay as the last
// load_config left them.
void BugArriver::set_variant(const std::string& variant) {
  variant_ = variant;
  read_waves_();
}

void BugArriver::next_wave() { start_next_wave_(); }

void BugArriver::previous_wave() {
  // next_wave_index_ stands one past the running wave, so the wave before it is two back: with
  // wave 2 running the index is 3, becomes 1, and the search starts from wave 1.
  if (next_wave_index_ > 1) next_wave_index_ -= 2;
  start_next_wave_();
}

// Pests still listed in the front group keep arriving one a frame; just the wait after the last of
// them disappears, since a weather factor cannot raise a delay of 0.
void BugArriver::zero_front_delay() {
  if (!queue_.empty()) queue_.front().delay = 0.0f;
}

// Looks for a wave whose key equals key_, beginning at next_wave_index_, and makes it the running
// one. When it returns early, queue_ and the current wave stay as they were.
void BugArriver::start_next_wave_() {
  const int count = static_cast<int>(waves_.size());
  if (count == 0) return;
  // The loop index comes from the configuration: one outside the waves wraps to the first.
  auto wrap = [count](int index) { return index >= 0 && index < count ? index : 0; };
  // After the last wave the index equals the count (3 with three waves), so it is brought into
  // range before it serves as a subscript below.
  if (next_wave_index_ < 0 || next_wave_index_ > count - 1) next_wave_index_ = wrap(wave_loop_);
  // A key that no wave carries is forgotten, and the search falls back to the waves without a key.
  const bool key_known =
      std::any_of(waves_.begin(), waves_.end(), [this](const BugWave& wave) { return wave.key == key_; });
  if (!key_known) key_.clear();
  // One pass over the waves at most: without a wave of the key nothing starts.
  int tried = 0;
  // With a key the index goes round through 0, so the pass reaches each wave: from 2 of three
  // waves it tests 2, 0, 1.
  while (waves_[static_cast<size_t>(next_wave_index_)].key != key_) {
    if (++tried >= count) return;
    ++next_wave_index_;
    if (next_wave_index_ > count - 1) next_wave_index_ = key_.empty() ? wrap(wave_loop_ - 1) : 0;
  }
  current_wave_index_ = next_wave_index_;
  ++next_wave_index_;
  const BugWave& wave = waves_[static_cast<size_t>(current_wave_index_)];
  current_wave_key_ = wave.key;
  // A copy, because on_update erases entries and scales delays in it, while waves_ must keep the
  // configured values.
  queue_.assign(wave.groups.begin(), wave.groups.end());
  groups_done_ = 0;
}

// Thieves are handled first, so an empty queue or a changed key does not hold them up. Then the
// front group either brings one pest or, when its list is empty, counts down its delay.
void BugArriver::on_update(float dt) {
  update_thieves_(dt);
  // set_key may have changed the key since the wave started; what is left of a wave with another
  // key is dropped.
  if (current_wave_key_ != key_) queue_.clear();
  if (queue_.empty()) return;
  BugGroup& group = queue_.front();
  // The delay runs only after the list is empty, and the group leaves the queue when it reaches 0.
  // The next group starts on the following frame.
  if (group.bugs.empty()) {
    group.delay -= dt;
    if (group.delay <= 0.0f) {
      queue_.pop_front();
      ++groups_done_;
    }
    return;
  }
  math::Point2I position(0, 0);
  // With all positions taken the group stays untouched and tries again next frame.
  if (free_arrive_position(position)) {
    const size_t index = static_cast<size_t>(Nimb::Rand15()) % group.bugs.size();
    // Copied before the erase, which would otherwise destroy the string. The entry is used up even
    // if spawn_bug brings nothing, so one too hard for the game's difficulty cannot block its
    // group.
    const std::string entry = group.bugs[index];
    group.bugs.erase(group.bugs.begin() + static_cast<std::ptrdiff_t>(index));
    spawn_bug(entry, position);
  }
  // The list was not empty above, so this holds just once per group, on the frame its last entry
  // is taken. A delay of 10 with a factor of 1.5 becomes 15; a weather index without a factor
  // leaves it as it is.
  if (group.bugs.empty() && farm_ && farm_->game()) {
    WhetherTable& weather = farm_->game()->get_weather();
    const std::vector<float>& factors = weather.factors("bug_arrive");
    const int index = farm_->weather();
    if (index >= 0 && static_cast<size_t>(index) < factors.size()) group.delay *= factors[static_cast<size_t>(index)];
  }
}

// Draws positions at random without putting them back, so each is tested at most once. On false,
// position is left unchanged.
bool BugArriver::free_arrive_position(math::Point2I& position) const {
  if (!farm_) return false;
  const WayMap& map = farm_->way_map();
  std::vector<math::Point2I> left = positions_;
  while (!left.empty()) {
    const size_t index = static_cast<size_t>(Nimb::Rand15()) % left.size();
    const WayMap::NodeIndex node = map.world_to_node(left[index].x(), left[index].y());
    if (map.is_free(node.column, node.row)) {
      position = left[index];
      return true;
    }
    left.erase(left.begin() + static_cast<std::ptrdiff_t>(index));
  }
  return false;
}

// Shared by wave pests and thieves. It returns null without a farm, so a caller holding a pest may
// use farm_ without a check.
std::shared_ptr<Bug> BugArriver::create_(const BugEntry& entry, const math::Point2I& position) {
  if (!farm_) return nullptr;
  const unsigned difficulty = farm_->game() ? farm_->game()->get_difficulty() : 0u;
  // An entry of difficulty 1 brings nothing in a game of difficulty 0, while an entry of
  // difficulty 0 passes in each game.
  if (static_cast<unsigned>(entry.difficulty) > difficulty) return nullptr;
  std::shared_ptr<Bug> bug = farm_->add_bug(entry.kind, position);
  if (bug && entry.has_level) bug->apply_modifiers(entry.modifiers);
  return bug;
}

std::shared_ptr<Bug> BugArriver::spawn_bug(const std::string& entry, const math::Point2I& position) {
  const BugEntry parsed = parse_bug_entry(entry, true);
  std::shared_ptr<Bug> bug = create_(parsed, position);
  if (!bug) return nullptr;
  bug->set_unstoppable(parsed.unstoppable);
  // This kind does not walk in: start_dig puts it straight beside a plant. It is then set to leave
  // once it has no target, instead of choosing another or wandering.
  if (bug->name() == "krot") {
    BugMover& mover = bug->movement();
    if (farm_->planted_ridges_count() > 0 && mover.start_dig()) {
      mover.enable_leave_when_idle();
      mover.disable_retarget();
      mover.disable_wander();
      mover.set_arriving(true);
    } else {
      // Without a planted ridge, or with none it can reach, the pest is taken off the farm again.
      // The local pointer keeps the object alive during the call.
      farm_->remove_bug(bug.get());
      return nullptr;
    }
  }
  return bug;
}

std::shared_ptr<Bug> BugArriver::spawn_at_free_position(const std::string& entry) {
  math::Point2I position(0, 0);
  if (!free_arrive_position(position)) return nullptr;
  return spawn_bug(entry, position);
}

// Schedules at most one thief for a product: the first template that names it wins, and templates
// lacking a pest or product name are passed over.
void BugArriver::on_product_appear(Vegetation* plant, InventoryItem* product) {
  PlantBed* bed = plant && product && farm_ ? farm_->bed_of(*plant) : nullptr;
  if (!bed) return;
  const std::string name = product->name();
  for (const BugThiefTemplate& thief : thief_templates_) {
    if (thief.bug_name.empty() || thief.product_name.empty() || thief.product_name != name) continue;
    BugThief pending;
    pending.bed = bed;
    pending.bug_name = thief.bug_name;
    pending.product_name = thief.product_name;
    // Evenly spread between the two times: with 5 and 10, a random value of 0.5 gives 7.5.
    pending.timer = static_cast<float>(thief.min_arrive_time) +
                    static_cast<float>(thief.max_arrive_time - thief.min_arrive_time) * random_unit();
    thieves_.push_back(pending);
    return;
  }
}

// thieves_ is filled only where a farm is present, so farm_ can be used here without a check.
void BugArriver::update_thieves_(float dt) {
  for (auto it = thieves_.begin(); it != thieves_.end();) {
    BugThief& thief = *it;
    // The product may have been picked or stolen meanwhile; its thief is then cancelled, even with
    // its timer still running.
    if (!thief.bed || !thief.bed->plant_has_product(thief.product_name)) {
      it = thieves_.erase(it);
      continue;
    }
    thief.timer -= dt;
    if (thief.timer <= 0.0f) {
      math::Point2I position(0, 0);
      if (!positions_.empty()) position = positions_[static_cast<size_t>(Nimb::Rand15()) % positions_.size()];
      const WayMap::NodeIndex node = farm_->way_map().world_to_node(position.x(), position.y());
      if (!farm_->way_map().is_free(node.column, node.row)) {
        // The timer is held at 0, so the thief tries again next frame, with a newly drawn
        // position.
        thief.timer = 0.0f;
        ++it;
        continue;
      }
      // The thief leaves the list only once its pest exists; if create_ gives none, it stays and
      // is tried again next frame.
      if (std::shared_ptr<Bug> bug = create_(parse_bug_entry(thief.bug_name, false), position)) {
        bug->set_stolen_product(thief.product_name);
        it = thieves_.erase(it);
        continue;
      }
    }
    ++it;
  }
}

std::set<std::string> BugArriver::bug_kinds_of_key() const {
  std::set<std::string> kinds;
  for (const BugWave& wave : waves_) {
    if (wave.key != key_) continue;
    for (const BugGroup& group : wave.groups)
      for (const std::string& entry : group.bugs) kinds.insert(bug_kind_of_entry(entry));
  }
  // A pest turns into its "reincorn" kind during the day: that kind comes too.
  std::vector<std::string> unfollowed(kinds.begin(), kinds.end());
  // Follows the chain of kinds through a work list. A kind goes back on the list only if the set
  // did not hold it yet, so two kinds that turn into each other do not loop for ever.
  while (!unfollowed.empty()) {
    const std::string kind = unfollowed.back();
    unfollowed.pop_back();
    const std::string next = lumora::LumoraPropertyHolder("root/bugs/" + kind, true).get_value("reincorn", "");
    if (!next.empty() && kinds.insert(next).second) unfollowed.push_back(next);
  }
  return kinds;
}

std::set<std::string> BugArriver::quest_items_of_key() const {
  std::set<std::string> items;
  for (const std::string& kind : bug_kinds_of_key()) {
    std::vector<std::string> carried;
    split_list(carried, lumora::LumoraPropertyHolder("root/bugs/" + kind, true).get_value("items", "").c_str());
    items.insert(carried.begin(), carried.end());
  }
  return items;
}

std::set<int> BugArriver::bug_levels_of_key() const {
  std::set<int> levels;
  for (const BugWave& wave : waves_) {
    if (wave.key != key_) continue;
    for (const BugGroup& group : wave.groups)
      for (const std::string& entry : group.bugs)
        if (const int level = parse_bug_entry(entry, false).modifiers.level) levels.insert(level);
  }
  return levels;
}

int BugArriver::front_delay_left() const {
  return queue_.size() >= 2 ? truncated_int(queue_.front().delay) : 0;
}

// The order of the fields is the format: read takes them back in the same order, so both have to
// change together.
void BugArriver::write(io::OStream& out) const {
  io::write_int32(out, kArriverVersion);
  io::write_int32(out, kQueueVersion);
  io::write_int32(out, static_cast<int32_t>(queue_.size()));
  for (const BugGroup& group : queue_) {
    io::write_int32(out, 0);
    io::write_string_vector(out, group.bugs);
    io::write_int32(out, group.delay);
  }
  io::write_string(out, current_wave_key_);
  io::write_int32(out, next_wave_index_);
  io::write_string(out, key_);
  io::write_int32(out, groups_done_);
  io::write_int32(out, current_wave_index_);
  io::write_string(out, variant_);
}

// load_config comes first because it clears the schedule and supplies the waves; the saved values
// then go on top. The location must already be set.
void BugArriver::read(io::IStream& in) {
  load_config();
  int32_t version = 0, queue_version = 0;
  io::read_int32(in, version);
  io::read_int32(in, queue_version);
  // Each group takes at least its zero word, its entry count and its delay.
  const int32_t groups = io::read_element_count(in, true, 12);
  queue_.clear();
  for (int32_t i = 0; i < groups && in.good(); ++i) {
    int32_t zero = 0;
    BugGroup group;
    io::read_int32(in, zero);
    io::read_string_vector(in, group.bugs);
    io::read_int32(in, group.delay);
    queue_.push_back(group);
  }
  // Records of these two queue versions hold one more number here, which is read just to reach the
  // next field.
  if (queue_version == 0 || queue_version == 1) {
    int32_t skipped = 0;
    io::read_int32(in, skipped);
  }
  current_wave_key_.clear();
  if (queue_version >= 1) in.read_string(current_wave_key_);
  io::read_int32(in, next_wave_index_);
  key_.clear();
  if (version >= 2) {
    in.read_string(key_);
    // Version 2 records do hold a key, so it has to be read to keep the place in the stream, but
    // it is not used.
    if (version == 2) key_.clear();
    io::read_int32(in, groups_done_);
    io::read_int32(in, current_wave_index_);
  }
  if (version >= 3) {
    std::string variant;
    in.read_string(variant);
    // Reads the waves again for the saved variant; the queue restored above is not touched by
    // that.
    set_variant(variant);
  }
  // After a failed read the groups may be incomplete, so no wave runs until the next one is
  // started.
  if (!in.good()) queue_.clear();
}

void BugArriver::write_thieves(io::OStream& out) const {
  const std::vector<PlantBed*> beds = farm_ ? farm_->installed_beds() : std::vector<PlantBed*>();
  // Collected first because the number of records has to be written ahead of them.
  std::vector<std::pair<int32_t, const BugThief*>> placed;
  for (const BugThief& thief : thieves_) {
    const auto bed = std::find(beds.begin(), beds.end(), thief.bed);
    if (bed != beds.end()) placed.emplace_back(static_cast<int32_t>(bed - beds.begin()), &thief);
  }
  io::write_int32(out, static_cast<int32_t>(placed.size()));
  for (const auto& entry : placed) {
    io::write_int32(out, entry.first);
    io::write_string(out, entry.second->bug_name);
    io::write_string(out, entry.second->product_name);
    io::write_int32(out, entry.second->timer);
  }
}

// Needs the beds to be installed already, in the order they had when written, because a place is
// an index into installed_beds.
void BugArriver::read_thieves(io::IStream& in) {
  thieves_.clear();
  const std::vector<PlantBed*> beds = farm_ ? farm_->installed_beds() : std::vector<PlantBed*>();
  // Each thief takes at least its bed's place, two string lengths and its timer.
  const int32_t count = io::read_element_count(in, false, 16);
  for (int32_t i = 0; i < count && in.good(); ++i) {
    int32_t place = -1;
    BugThief thief;
    io::read_int32(in, place);
    in.read_string(thief.bug_name);
    in.read_string(thief.product_name);
    io::read_int32(in, thief.timer);
    // Tested after all four fields are read, so a dropped thief does not shift the ones behind it.
    if (!in.good() || place < 0 || static_cast<size_t>(place) >= beds.size()) continue;
    thief.bed = beds[static_cast<size_t>(place)];
    thieves_.push_back(thief);
  }
  if (!in.good()) thieves_.clear();
}

}  // namespace green_vale
}  // namespace zorel
