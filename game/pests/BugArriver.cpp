#include "game/pests/BugArriver.h"

#include "engine/base/Random15.h"
#include "game/pests/Bug.h"

namespace zorel {
namespace green_vale {

float random_unit() { return static_cast<float>(Nimb::Rand15()) / 32767.0f; }

BugEntry parse_bug_entry(const std::string& entry, bool) {
  BugEntry parsed;
  parsed.kind = entry;
  return parsed;
}

std::string bug_kind_of_entry(const std::string& entry) { return entry; }

BugArriver::BugArriver() = default;
BugArriver::BugArriver(Farm* farm) : farm_(farm) {}
BugArriver::~BugArriver() = default;

void BugArriver::load_config() {}
void BugArriver::load(const std::string& location) { location_ = location; }
void BugArriver::set_variant(const std::string& variant) { variant_ = variant; }
void BugArriver::next_wave() {}
void BugArriver::previous_wave() {}
void BugArriver::zero_front_delay() {
  if (!queue_.empty()) queue_.front().delay = 0.0f;
}
void BugArriver::on_update(float) {}
void BugArriver::on_product_appear(Vegetation*, InventoryItem*) {}
std::set<std::string> BugArriver::bug_kinds_of_key() const { return {}; }
std::shared_ptr<Bug> BugArriver::spawn_at_free_position(const std::string&) { return nullptr; }
std::shared_ptr<Bug> BugArriver::spawn_bug(const std::string&, const math::Point2I&) { return nullptr; }
bool BugArriver::free_arrive_position(math::Point2I&) const { return false; }
int BugArriver::front_delay_left() const { return 0; }
void BugArriver::write(io::OStream&) const {}
void BugArriver::read(io::IStream&) {}
std::string BugArriver::config_path_() const { return std::string(); }
void BugArriver::read_waves_() {}
void BugArriver::start_next_wave_() {}
void BugArriver::update_thieves_(float) {}
std::shared_ptr<Bug> BugArriver::create_(const BugEntry&, const math::Point2I&) { return nullptr; }

}  // namespace green_vale
}  // namespace zorel
