/*
 * Holds the skill levels a character has taken and turns their effects into factors that start at
 * 1 and are kept within a limit. The constructor fills the levels and limits from the skills
 * document. build_options then describes each skill's next level, and take_level applies such an
 * option through raise, which moves the factor and the amount used of the limit together. Options
 * describe the state they were built from, so they have to be built again after a level is taken.
 */
#include "game/progress/CharacterSkills.h"

#include <cmath>
#include <limits>
#include <set>

#include "core/io/IStream.h"
#include "core/io/OStream.h"
#include "core/lumora/xml/Document.h"
#include "game/app/GameResourceManager.h"
#include "game/state/SavedContainers.h"

namespace zorel {
namespace green_vale {

namespace {

// rfind with position 0 compares at the start of the text only, without searching further.
bool starts_with(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

// The specific effects of one pest or plant kind share the limit of their family.
std::string limit_key(const std::string& effect) {
  if (starts_with(effect, "new_product_specific")) return "new_product_specific";
  if (starts_with(effect, "attack_specific")) return "attack_specific";
  return effect;
}

// Effects that shrink a cost or a time move down when raised.
bool moves_down(const std::string& effect) {
  return effect == "buy_goods" || effect == "new_product" || starts_with(effect, "new_product_specific");
}

float sum_of(const CharacterSkills::Level& level) {
  float sum = 0;
  for (const auto& effect : level) sum += effect.second;
  return sum;
}

}  // namespace

CharacterSkills::CharacterSkills() : CharacterSkills(skills_config()) {}

CharacterSkills::CharacterSkills(const lumora::xml::Document& skills) {
  if (lumora::xml::NodePtr node = skills.find_node("character/skills")) {
    for (const lumora::xml::NodePtr& skill : node->children) {
      taken_[skill->name] = 0;
      std::vector<Level>& levels = levels_[skill->name];
      for (const lumora::xml::NodePtr& level_node : skill->children) {
        Level level;
        for (const lumora::xml::NodePtr& effect : level_node->children) {
          const lumora::xml::Attribute* k = effect->attribute("k");
          if (!k) continue;
          level[effect->name] = k->as_float();
          // Without an explicit limit an effect may use all that the levels offer: 0.1 and 0.2 add
          // up to 0.3. The sum is kept under the effect's own name, while limit_of looks up the
          // family name for specific effects.
          limits_[effect->name] += k->as_float();
        }
        // Pushed even when it has no effects, so that a level's index stays equal to the number of
        // levels taken before it.
        levels.push_back(level);
      }
    }
  }
  if (lumora::xml::NodePtr node = skills.find_node("character/skill_limits")) {
    // Assigned and not added: a limit given here replaces the sum collected above.
    for (const lumora::xml::Attribute& limit : node->attributes) limits_[limit.name()] = limit.as_float();
  }
}

float CharacterSkills::get_factor(const std::string& effect) const {
  auto it = factors_.find(effect);
  return it == factors_.end() ? 1.0f : it->second;
}

float CharacterSkills::limit_of(const std::string& effect) const {
  auto it = limits_.find(limit_key(effect));
  // An effect without a limit gets 0, so raise puts its amount back to 0 and its factor back to 1.
  return it == limits_.end() ? 0.0f : it->second;
}

void CharacterSkills::raise(const std::string& effect, float delta) {
  // For buy_goods with a limit of 0.15, a first raise of 0.1 gives factor 0.9 and amount 0.1. A
  // second makes the amount 0.2, which is cut to 0.15, and the factor becomes 1 - 0.15 = 0.85.
  if (moves_down(effect)) delta = -delta;
  float factor = get_factor(effect) + delta;
  float& amount = amounts_[effect];
  // The amount grows by the size of the change in either direction, so it can be compared with a
  // positive limit.
  amount += std::fabs(delta);
  float limit = limit_of(effect);
  if (delta > 0 && limit < amount) {
    amount = limit;
    factor = 1 + amount;
  } else if (delta < 0 && limit < amount) {
    amount = limit;
    factor = 1 - amount;
  }
  factors_[effect] = factor;
}

void CharacterSkills::take_level(const SkillOption& option) {
  for (const auto& effect : option.next_effects) raise(effect.first, effect.second);
  taken_[option.name] += 1;
}

int CharacterSkills::taken_levels(const std::string& skill) const {
  auto it = taken_.find(skill);
  return it == taken_.end() ? 0 : it->second;
}

bool CharacterSkills::can_take_any() const {
  for (const auto& skill : levels_) {
    if (taken_levels(skill.first) < static_cast<int>(skill.second.size())) return true;
  }
  return false;
}

float CharacterSkills::progress(const std::string& effect) const {
  auto amount = amounts_.find(effect);
  float limit = limit_of(effect);
  if (amount == amounts_.end() || limit == 0.0f) return 0.0f;  // also no 0/0 for a limit of 0
  float p = amount->second / limit;
  // Written as a negation so that a NaN also gives 0.
  if (!(p > 0.0f)) return 0.0f;
  return p > 1.0f ? 1.0f : p;
}

bool CharacterSkills::is_at_limit(const std::string& effect) const {
  auto amount = amounts_.find(effect);
  // The tolerance absorbs rounding in amounts added up in floats. An effect that was not raised
  // has no amount and is not at its limit, even when that limit is 0.
  return amount != amounts_.end() && std::fabs(amount->second - limit_of(effect)) < 0.0005f;
}

void CharacterSkills::build_options(std::map<std::string, SkillOption>& options) const {
  options.clear();
  for (const auto& entry : taken_) {
    auto found = levels_.find(entry.first);
    if (found == levels_.end() || found->second.empty()) continue;
    const std::vector<Level>& levels = found->second;
    const int d = entry.second;
    const int m = static_cast<int>(levels.size());
    SkillOption option;
    option.name = entry.first;
    option.taken = d;
    float taken_sum = 0;
    // The taken counts can come from a save while the levels come from the document, so the count
    // is bounded by the levels that exist.
    for (int i = 0; i < d && i < m; ++i) taken_sum += sum_of(levels[i]);
    float after_sum = taken_sum;
    if (d >= 0 && d < m) {
      after_sum += sum_of(levels[d]);
      // The taken count is also the index of the next level: with one level taken, levels[1] comes
      // next. With all taken, next_effects stays empty and both sums are equal.
      option.next_effects = levels[d];
    }
    // A set, so an effect that occurs in several levels adds its limit to the sum once.
    std::set<std::string> effects;
    for (const Level& level : levels)
      for (const auto& effect : level) effects.insert(effect.first);
    float limit_sum = 0;
    for (const std::string& effect : effects) {
      auto limit = limits_.find(effect);
      if (limit != limits_.end()) limit_sum += limit->second;
    }
    // A limit sum of 0 gives fractions that do not compare (0/0) or are infinite, as a
    // floating-point division would, without dividing by zero.
    auto fraction = [limit_sum](float sum) {
      if (limit_sum != 0.0f) return sum / limit_sum;
      if (sum == 0.0f) return std::numeric_limits<float>::quiet_NaN();
      return std::copysign(std::numeric_limits<float>::infinity(), sum);
    };
    option.taken_fraction = fraction(taken_sum);
    option.next_fraction = fraction(after_sum);
    bool comparable = !std::isnan(option.taken_fraction) && !std::isnan(option.next_fraction);
    // While the next level adds something, the count taken is shown; when the fractions are equal,
    // as with all levels taken, one more is shown. A NaN also shows the count taken.
    option.shown_level = (!comparable || option.next_fraction > option.taken_fraction) ? d : d + 1;
    options[entry.first] = option;
  }
}

void CharacterSkills::save(io::OStream& out) const {
  // Levels and limits are not written, since the constructor takes them from the document. load
  // reads the three maps in this same order.
  io::write_int32(out, int32_t{0});
  io::write_string_value_map(out, factors_);
  io::write_string_value_map(out, amounts_);
  io::write_string_value_map(out, taken_);
}

void CharacterSkills::load(io::IStream& in) {
  int32_t version = 0;
  io::read_int32(in, version);
  io::read_string_value_map(in, factors_);
  io::read_string_value_map(in, amounts_);
  io::read_string_value_map(in, taken_);
}

}  // namespace green_vale
}  // namespace zorel
