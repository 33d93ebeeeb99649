#pragma once
// A condition or an action of a quest: the name of its element and its attributes as named
// parameters. The engine runs a few names itself and hands every other one to the game.
#include <list>
#include <map>
#include <string>

namespace zorel {
namespace lumora {
namespace quests {

class QuestCall {
 public:
  using Params = std::map<std::string, std::string>;

  QuestCall() = default;
  explicit QuestCall(const std::string& name, const Params& params = Params()) : name_(name), params_(params) {}

  const std::string& name() const { return name_; }
  void set_name(const std::string& name) { name_ = name; }
  const Params& params() const { return params_; }
  Params& params() { return params_; }
  void set_param(const std::string& key, const std::string& value) { params_[key] = value; }

  // Each reports whether the parameter is there and leaves the output alone when it is not.
  bool get(const std::string& key, std::string& value) const;
  // Decimal text as the C library's atoi reads it (leading blanks, a sign, digits), kept
  // within the range of int.
  bool get_int(const std::string& key, int& value) const;
  // True only for the exact text "true".
  bool get_bool(const std::string& key, bool& value) const;

  bool operator==(const QuestCall& other) const { return name_ == other.name_ && params_ == other.params_; }
  bool operator!=(const QuestCall& other) const { return !(*this == other); }

 private:
  std::string name_;
  Params params_;
};

using QuestCallList = std::list<QuestCall>;

// An action list with the conditions under which it runs (quest actions and answers).
class ConditionalCalls {
 public:
  const QuestCallList& actions() const { return actions_; }
  QuestCallList& actions() { return actions_; }
  void add_action(const QuestCall& call) { actions_.push_back(call); }
  const QuestCallList& conditions() const { return conditions_; }
  QuestCallList& conditions() { return conditions_; }
  void add_condition(const QuestCall& call) { conditions_.push_back(call); }

 protected:
  QuestCallList actions_;
  QuestCallList conditions_;
};

}  // namespace quests
}  // namespace lumora
}  // namespace zorel
