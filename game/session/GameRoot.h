#pragma once
// The root of one running game: the game's state (game/state/Game.h) with the parts that
// stand above the models, held here: the experience levels and the skills, the global
// inventory, the skill events and the seven game-wide medal managers, the tutorials, the
// farms and towns by location, the helper, the quest journal and the shop's entries. The
// session makes, loads and saves the root; everything else sees it as a Game.
#include <map>
#include <memory>
#include <string>

#include "game/items/InventoryManager.h"
#include "game/progress/CharacterSkills.h"
#include "game/progress/ExpLevels.h"
#include "game/progress/MedalManagers.h"
#include "game/progress/SkillEvents.h"
#include "game/progress/TutorialManager.h"
#include "game/state/Game.h"

namespace zorel {
namespace io {
class IStream;
class OStream;
}  // namespace io

namespace green_vale {

class GameRoot : public Game {
 public:
  // The empty game a load fills.
  GameRoot();
  // A new game of the mode.
  explicit GameRoot(const std::string& mode);
  ~GameRoot() override;

  const ExpLevels& get_exp_levels() const override { return exp_levels_; }
  CharacterSkills& get_skills() override { return skills_; }
  InventoryManager& get_inventory() override { return inventory_; }
  SkillEvents& get_skill_events() override { return skill_events_; }
  TutorialManager& get_tutorial_manager() override { return tutorials_; }
  TargetClicksMedalManager& get_target_clicks_manager() override { return *target_clicks_medals_; }
  QuestInfoStore& get_quest_info() override;
  const std::shared_ptr<Helper>& get_helper() const override { return helper_; }
  void set_helper(std::shared_ptr<Helper> helper) override { helper_ = std::move(helper); }
  ShopItemRegistry& get_shop_items() override;

  int add_experience(int amount) override;
  void set_difficulty(unsigned difficulty) override;

  std::shared_ptr<Farm> get_farm(const std::string& name) override;
  std::shared_ptr<Farm> enter_farm() override;
  void leave_farm() override;
  std::shared_ptr<SimpleTown> get_town(const std::string& name) override;
  std::shared_ptr<SimpleTown> enter_town() override;
  bool are_all_towns_done() override;
  const std::map<std::string, std::shared_ptr<Farm>>& farms() const override { return farms_; }

  InventoryManager& get_inventory_for(const InventoryItem& item) override;
  void add_item(const std::shared_ptr<InventoryItem>& item) override;
  int remove_item(InventoryItem& item, int count) override;
  void purge_inventories() override;
  void clear_task_items(const std::string& name) override;

  void next_day() override;

  // The game file: save writes the newest version; load reads any version up to it into a
  // game from the default constructor and completes it. A newer version throws
  // NewerVersionError before anything is read; a damaged file fails the stream.
  static constexpr int32_t file_version = 8;
  static io::OStream& save(io::OStream& out, const GameRoot& game);
  static io::IStream& load(io::IStream& in, GameRoot& game);

 private:
  void build_members_();
  void complete_load_();
  // A step of load(): the farms and the towns.
  static void read_places_(io::IStream& in, GameRoot& game);

  // In the order they were members of the whole game, so that they are made and dropped in
  // that order: the farms go before the managers and lists they leave.
  ExpLevels exp_levels_;
  CharacterSkills skills_;
  InventoryManager inventory_;
  SkillEvents skill_events_;
  std::map<std::string, std::shared_ptr<SimpleTown>> towns_;
  std::map<std::string, std::shared_ptr<Farm>> farms_;
  TutorialManager tutorials_;
  std::shared_ptr<Helper> helper_;
  std::unique_ptr<GatherProductMedalManager> gather_product_medals_;
  std::unique_ptr<DontHitVegetationMedalManager> dont_hit_vegetation_medals_;
  std::unique_ptr<DontDieVegetationMedalManager> dont_die_vegetation_medals_;
  std::unique_ptr<TargetClicksMedalManager> target_clicks_medals_;
  std::unique_ptr<BugKillMedalManager> bug_kill_medals_;
  std::unique_ptr<FastReactionMedalManager> fast_reaction_medals_;
  std::unique_ptr<TradeMedalManager> trade_medals_;
  std::shared_ptr<QuestInfoStore> quest_info_;
  std::shared_ptr<ShopItemRegistry> shop_items_;
};

}  // namespace green_vale
}  // namespace zorel
