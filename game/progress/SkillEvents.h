#pragma once
// Practice makes skill: pest deaths of one kind and harvests from one kind of plant are
// counted against rule lists from the skills document; when a rule's count runs out its
// reward is booked for the specific effect ("attack_specific_" + pest, "new_product_specific_"
// + plant), and the farm day screen collects the booked amounts.
#include <list>
#include <map>
#include <string>

#include "game/state/GameEventsListener.h"

namespace zorel {
namespace io {
class IStream;
class OStream;
}  // namespace io
namespace lumora {
namespace xml {
class Document;
}
}  // namespace lumora

namespace green_vale {

class CharacterSkills;

struct SkillEventRule {
  float remaining = 0;
  std::map<std::string, float> effects;  // only the sum of the k values counts
};

class SkillEvents : public GameEventsListener {
 public:
  using RuleList = std::list<SkillEventRule>;

  SkillEvents() = default;
  ~SkillEvents() override = default;

  // Replaces the rules with those of "character/events" of the skills document.
  void load_config();
  void load_config(const lumora::xml::Document& skills);

  void on_bug_die(Bug* bug) override;
  void on_product_harvest(void* gathered_from, InventoryItem* product) override;

  // One event under key, copying the template's list first when the key has none and its
  // effect is not at its limit.
  void count(const std::string& key, const std::string& template_key, const CharacterSkills& skills);

  // Moves the booked amounts out; false (out untouched) when none are booked.
  bool take_pending(std::map<std::string, float>& out);

  void save(io::OStream& out) const;
  void load(io::IStream& in);

  const std::map<std::string, RuleList>& rules() const { return rules_; }
  const std::map<std::string, float>& pending() const { return pending_; }

 private:
  std::map<std::string, float> pending_;
  std::map<std::string, RuleList> rules_;
};

}  // namespace green_vale
}  // namespace zorel
