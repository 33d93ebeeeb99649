/*
 * Counts kills and harvests against queues of rules and gathers the rewards of finished rules
 * until take_pending collects them. The rules come from the skills configuration or from a save;
 * an event looks for the queue of its specific kind and, when there is none, starts one from a
 * copy of a general template. Only the front rule of a queue counts down, so rules finish in
 * order.
 */
#include "game/progress/SkillEvents.h"

#include "core/io/IStream.h"
#include "core/io/OStream.h"
#include "core/lumora/xml/Document.h"
#include "game/app/GameResourceManager.h"
#include "game/progress/CharacterSkills.h"
#include "game/state/Game.h"
#include "game/state/GameServices.h"
#include "game/state/SavedContainers.h"

namespace zorel {
namespace green_vale {

namespace {

// Three int32 and a float each at least: the rule's version, remaining and effect count.
constexpr int64_t rule_bytes = 12;

// Version, remaining, effects: read_rule_list relies on this order.
void write_rule_list(io::OStream& out, const SkillEvents::RuleList& rules) {
  io::write_record_list(out, rules, [](io::OStream& o, const SkillEventRule& rule) {
    io::write_int32(o, int32_t{0});
    io::write_int32(o, rule.remaining);
    io::write_string_value_map(o, rule.effects);
  });
}

void read_rule_list(io::IStream& in, SkillEvents::RuleList& rules) {
  rules.clear();
  const int32_t count = io::read_container_count(in, rule_bytes);
  for (int32_t i = 0; i < count && !in.failed(); ++i) {
    SkillEventRule rule;
    int32_t version = 0;
    io::read_int32(in, version);
    io::read_int32(in, rule.remaining);
    io::read_string_value_map(in, rule.effects);
    // A rule cut off by a failing stream is dropped, while those read before it stay.
    if (!in.failed()) rules.push_back(rule);
  }
}

}  // namespace

void SkillEvents::load_config() { load_config(skills_config()); }

// Replaces all rules, so progress within them is lost, but leaves pending_ alone. Without the
// section no rules remain and events count nothing.
void SkillEvents::load_config(const lumora::xml::Document& skills) {
  rules_.clear();
  lumora::xml::NodePtr events = skills.find_node("character/events");
  if (!events) return;
  for (const lumora::xml::NodePtr& list : events->children) {
    RuleList& rules = rules_[list->name];
    for (const lumora::xml::NodePtr& rule_node : list->children) {
      SkillEventRule rule;
      if (const lumora::xml::Attribute* value = rule_node->attribute("value")) rule.remaining = value->as_float();
      // A repeated effect name adds up: k of 0.5 and 0.25 give 0.75.
      for (const lumora::xml::NodePtr& effect : rule_node->children)
        if (const lumora::xml::Attribute* k = effect->attribute("k")) rule.effects[effect->name] += k->as_float();
      rules.push_back(rule);
    }
  }
}

void SkillEvents::on_bug_die(Bug* bug) {
  if (!bug) return;
  GameServices& services = GameServices::get();
  Game* game = services.game_of(*bug);
  if (!game) return;
  count("attack_specific_" + services.bug_kind(*bug), "kill_bugs_specific", game->get_skills());
}

void SkillEvents::on_product_harvest(void* gathered_from, InventoryItem*) {
  if (!gathered_from) return;
  // The untyped pointer must really point to a Vegetation; the cast checks nothing.
  Vegetation& plant = *static_cast<Vegetation*>(gathered_from);
  GameServices& services = GameServices::get();
  Game* game = services.game_of(plant);
  if (!game) return;  // a plant on no farm counts nothing
  count("new_product_specific_" + services.plant_name(plant), "gather_product", game->get_skills());
}

void SkillEvents::count(const std::string& key, const std::string& template_key, const CharacterSkills& skills) {
  auto list = rules_.find(key);
  if (list == rules_.end()) {
    // The limit matters only when a new queue would start; one already under way runs to its end.
    if (skills.is_at_limit(key)) return;
    auto templ = rules_.find(template_key);
    if (templ == rules_.end()) return;
    // A copy, so counting down this kind leaves the template whole for the others.
    list = rules_.emplace(key, templ->second).first;
  }
  RuleList& rules = list->second;
  if (!rules.empty()) {
    SkillEventRule& front = rules.front();
    // A rule with 3 remaining goes to 2, 1 and 0, and pays out on the third event.
    front.remaining -= 1;
    if (front.remaining <= 0) {
      // The amounts are summed under the queue's key, not the effects' own names: 0.1 and 0.2 add
      // 0.3 to pending_[key].
      for (const auto& effect : front.effects) pending_[key] += effect.second;
      rules.pop_front();
    }
  }
  // With the finished queue gone, the next event of this kind starts again from the template
  // unless the key is at its limit.
  if (rules.empty()) rules_.erase(list);
}

// Hands over the rewards once: out is replaced, not added to, and stays untouched when there is
// nothing to take.
bool SkillEvents::take_pending(std::map<std::string, float>& out) {
  if (pending_.empty()) return false;
  out = pending_;
  pending_.clear();
  return true;
}

void SkillEvents::save(io::OStream& out) const {
  io::write_int32(out, int32_t{0});
  io::write_string_value_map(out, pending_);
  io::write_int32(out, static_cast<int32_t>(rules_.size()));
  for (const auto& entry : rules_) {
    if (!out.good()) break;
    io::write_string(out, entry.first);
    write_rule_list(out, entry.second);
  }
}

void SkillEvents::load(io::IStream& in) {
  int32_t version = 0;
  io::read_int32(in, version);
  io::read_string_value_map(in, pending_);
  // The saved queues, with their partly counted rules, replace those from the configuration.
  rules_.clear();
  const int32_t count = io::read_container_count(in, 8);
  for (int32_t i = 0; i < count && !in.failed(); ++i) {
    std::string key;
    in.read_string(key);
    RuleList rules;
    read_rule_list(in, rules);
    if (!in.failed()) rules_[key] = rules;
  }
}

}  // namespace green_vale
}  // namespace zorel
