#pragma once
// A holder's sub-quests in a fixed order: by quest name, then sub-quest name. Walks over the
// set (automatic answers, the choice list shown to the player, the saved record) then come out
// the same in every run, not in the order of the objects' addresses.
#include <set>

namespace zorel {
namespace lumora {
namespace quests {
class SubQuest;
}
}  // namespace lumora
namespace green_vale {

struct SubQuestOrder {
  bool operator()(const lumora::quests::SubQuest* a, const lumora::quests::SubQuest* b) const;
};

using SubQuestSet = std::set<lumora::quests::SubQuest*, SubQuestOrder>;

}  // namespace green_vale
}  // namespace zorel
