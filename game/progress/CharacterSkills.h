#pragma once
// The character's skills: each skill is a list of levels, each level a set of effects, and
// each effect a named factor that the game's rules multiply in (1.0 when never raised). An
// effect may move away from 1.0 only as far as its limit.
#include <map>
#include <string>
#include <vector>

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

// One row of the level-up choice.
struct SkillOption {
  std::string name;
  int taken = 0;
  int shown_level = 0;
  std::map<std::string, float> next_effects;  // empty when every level is taken
  float taken_fraction = 0;
  float next_fraction = 0;
};

class CharacterSkills {
 public:
  using Level = std::map<std::string, float>;

  // Reads "character/skills" and "character/skill_limits" of the skills configuration.
  CharacterSkills();
  // The same from a given skills document.
  explicit CharacterSkills(const lumora::xml::Document& skills);

  float get_factor(const std::string& effect) const;
  void raise(const std::string& effect, float delta);
  // Spends a skill point on the option's skill: its next level's effects are raised.
  void take_level(const SkillOption& option);
  // 0 for a name that is not a skill.
  int taken_levels(const std::string& skill) const;
  bool can_take_any() const;
  // 0.0 when the effect has no limit.
  float limit_of(const std::string& effect) const;
  // How far the effect has come toward its limit, in [0, 1]; 0.0 without an amount or with
  // a limit of 0.
  float progress(const std::string& effect) const;
  bool is_at_limit(const std::string& effect) const;
  void build_options(std::map<std::string, SkillOption>& options) const;

  // The record in the game save: version, factors, amounts and taken levels.
  void save(io::OStream& out) const;
  void load(io::IStream& in);

  const std::map<std::string, float>& factors() const { return factors_; }
  const std::map<std::string, float>& amounts() const { return amounts_; }

 private:
  std::map<std::string, float> factors_;
  std::map<std::string, std::vector<Level>> levels_;
  std::map<std::string, int> taken_;
  std::map<std::string, float> limits_;
  std::map<std::string, float> amounts_;
};

}  // namespace green_vale
}  // namespace zorel
