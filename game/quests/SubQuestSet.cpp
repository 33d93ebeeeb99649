/*
 * Sorts sub-quests by quest name, then own name, then address, so two distinct objects never count
 * as duplicates in the set.
 */
#include "game/quests/SubQuestSet.h"

#include <functional>
#include <string>
#include <tuple>

#include "core/lumora/quests/Quest.h"

namespace zorel {
namespace green_vale {

namespace {
// Returns a reference, so the fallback for a sub-quest without a quest must be static to outlive
// the call.
const std::string& quest_name(const lumora::quests::SubQuest* sub_quest) {
  static const std::string none;
  return sub_quest->quest() ? sub_quest->quest()->name() : none;
}
}  // namespace

bool SubQuestOrder::operator()(const lumora::quests::SubQuest* a, const lumora::quests::SubQuest* b) const {
  const int by_quest = quest_name(a).compare(quest_name(b));
  if (by_quest != 0) return by_quest < 0;
  const int by_name = a->name().compare(b->name());
  if (by_name != 0) return by_name < 0;
  // Two sub-quests of one name stay two entries.
  return std::less<const lumora::quests::SubQuest*>()(a, b);
}

}  // namespace green_vale
}  // namespace zorel
