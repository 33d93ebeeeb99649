#pragma once
// Which pests come onto a farm and when. Each day starts the next configured wave; its
// groups arrive one after another, one pest a frame at a free arrive position, the next
// group after the previous one's delay (scaled by the weather). When a product grows on a
// plant, a thief may be scheduled to come for it. Quests choose among keyed waves and
// among alternative configurations ("bug_arriver_" + variant).
#include <cstdint>
#include <list>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/math/Point2.h"
#include "game/pests/BugModifiers.h"
#include "game/state/GameEventsListener.h"

namespace zorel {
namespace io {
class IStream;
class OStream;
}  // namespace io

namespace green_vale {

class Bug;
class FarmPlace;
class PlantBed;

struct BugGroup {
  std::vector<std::string> bugs;  // the entries still to arrive
  float delay = 1.0f;             // seconds after the group's last pest
};

struct BugWave {
  std::list<BugGroup> groups;
  std::string key;
};

struct BugThiefTemplate {
  std::string bug_name;
  std::string product_name;
  int32_t min_arrive_time = 5;
  int32_t max_arrive_time = 10;
};

struct BugThief {
  PlantBed* bed = nullptr;  // not owned
  std::string bug_name;
  std::string product_name;
  float timer = 0.0f;
};

// A pest entry with its decorations taken apart: "hardcore-" difficulty prefix, the
// strength suffixes and "!".
struct BugEntry {
  std::string kind;
  BugModifiers modifiers;
  bool has_level = false;
  bool unstoppable = false;
  int difficulty = 0;  // the lowest difficulty that brings the pest
};

// Reads the decorations; the "!" tail is cut only when asked.
BugEntry parse_bug_entry(const std::string& entry, bool read_unstoppable);
// The kind an entry names: without the text up to its first "-", cut at the first of
// "@#!*$".
std::string bug_kind_of_entry(const std::string& entry);
// rand() / 32767: a fraction in [0, 1].
float random_unit();

class BugArriver : public GameEventsListener {
 public:
  static constexpr int kArrivePositions = 4;

  BugArriver();  // on no farm: configure nothing, spawn nothing
  explicit BugArriver(FarmPlace* farm);
  ~BugArriver() override;
  BugArriver(const BugArriver&) = delete;
  BugArriver& operator=(const BugArriver&) = delete;

  void load_config();
  // The location whose configuration load_config and read take; the farm sets it with its
  // own, so a farm made for loading reads its saved schedule against its location's waves.
  void set_location(const std::string& location) { location_ = location; }
  // Reads the farm's location's configuration.
  void load(const std::string& location);
  void set_variant(const std::string& variant);
  const std::string& variant() const { return variant_; }
  void set_key(const std::string& key) { key_ = key; }
  const std::string& key() const { return key_; }

  void next_wave();
  void previous_wave();
  // The day has ended: the active group's rest delay goes.
  void zero_front_delay();
  // Ends the wait of the active group at once.
  void hurry_next_group() { zero_front_delay(); }

  void on_update(float dt) override;
  void on_product_appear(Vegetation* plant, InventoryItem* product) override;

  // The kinds the waves of the current key can bring, with the kinds those turn into.
  std::set<std::string> bug_kinds_of_key() const;
  std::set<std::string> bug_kinds() const { return bug_kinds_of_key(); }
  // The strength levels ("@" decorations) of the entries of the current key's waves; plain
  // entries add none.
  std::set<int> bug_levels_of_key() const;
  // The quest objects the pests of those kinds carry (each dropped while a quest asks for it).
  std::set<std::string> quest_items_of_key() const;

  // A pest of the entry at a free arrive position, or none.
  std::shared_ptr<Bug> spawn_at_free_position(const std::string& entry);
  std::shared_ptr<Bug> spawn_bug(const std::string& entry, const math::Point2I& position);
  bool free_arrive_position(math::Point2I& position) const;

  // Readings for the field's debug overlay.
  int next_wave_index() const { return next_wave_index_; }
  int current_wave_index() const { return current_wave_index_; }
  int groups_done() const { return groups_done_; }
  int front_delay_left() const;
  const std::list<BugGroup>& group_queue() const { return queue_; }
  const std::vector<BugWave>& waves() const { return waves_; }
  const std::list<BugThief>& pending_thieves() const { return thieves_; }
  // The thieves the location can send, each for its product.
  const std::vector<BugThiefTemplate>& thief_templates() const { return thief_templates_; }
  const std::vector<math::Point2I>& arrive_positions() const { return positions_; }
  int wave_loop() const { return wave_loop_; }

  void write(io::OStream& out) const;
  void read(io::IStream& in);
  // The thieves scheduled for grown products, each with its bed's place among the farm's
  // installed beds: the farm writes them after its beds, which a thief names. A thief whose
  // bed is not installed is not written (it would be dropped at its next frame); one read
  // for a place the farm lacks is dropped.
  void write_thieves(io::OStream& out) const;
  void read_thieves(io::IStream& in);

 private:
  std::string config_path_() const;
  void read_waves_();
  void start_next_wave_();
  void update_thieves_(float dt);
  std::shared_ptr<Bug> create_(const BugEntry& entry, const math::Point2I& position);

  FarmPlace* farm_ = nullptr;  // not owned
  std::string location_;
  std::vector<math::Point2I> positions_;
  std::vector<BugWave> waves_;
  std::string current_wave_key_;
  std::list<BugGroup> queue_;
  int32_t next_wave_index_ = 0;
  int32_t current_wave_index_ = 0;
  int32_t groups_done_ = 0;
  int32_t wave_loop_ = 0;
  int32_t waves_count_ = 0;
  std::string key_;
  std::string variant_;
  std::vector<BugThiefTemplate> thief_templates_;
  std::list<BugThief> thieves_;
};

}  // namespace green_vale
}  // namespace zorel
