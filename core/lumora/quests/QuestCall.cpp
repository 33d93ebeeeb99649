#include "core/lumora/quests/QuestCall.h"

#include <climits>
#include <cstdlib>

namespace zorel {
namespace lumora {
namespace quests {

bool QuestCall::get(const std::string& key, std::string& value) const {
  auto it = params_.find(key);
  if (it == params_.end()) return false;
  value = it->second;
  return true;
}

bool QuestCall::get_int(const std::string& key, int& value) const {
  auto it = params_.find(key);
  if (it == params_.end()) return false;
  // strtol rather than atoi: the same reading, without undefined results past the range.
  long number = std::strtol(it->second.c_str(), nullptr, 10);
  if (number > INT_MAX) number = INT_MAX;
  if (number < INT_MIN) number = INT_MIN;
  value = static_cast<int>(number);
  return true;
}

bool QuestCall::get_bool(const std::string& key, bool& value) const {
  auto it = params_.find(key);
  if (it == params_.end()) return false;
  value = it->second == "true";
  return true;
}

}  // namespace quests
}  // namespace lumora
}  // namespace zorel
