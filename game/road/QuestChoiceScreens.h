#pragma once
// Two small modal screens over a town: the choice of which of a quest holder's sub-quests to
// talk about, and the list of the town's active quests that carry a detail text.
#include <list>
#include <memory>
#include <set>
#include <vector>

#include "core/lumora/screens/BasicScreen.h"
#include "game/quests/SubQuestSet.h"

namespace zorel {
namespace lumora {
class StringButton;
class StringSpot;
namespace quests {
class SubQuest;
}
}  // namespace lumora

namespace green_vale {

class App;
class FaderPushScreenEffect;
class QuestManager;

class SelectQuestDialogScreen : public lumora::BasicScreen {
 public:
  SelectQuestDialogScreen(App* app, const SubQuestSet& sub_quests);
  ~SelectQuestDialogScreen() override;
  lumora::ScreenEffect* create_show_effect() override;

  // The chosen sub-quest; null until chosen and after the return button.
  lumora::quests::SubQuest* selected() const { return selected_; }
  // One per sub-quest, then the return button.
  const std::vector<std::shared_ptr<lumora::StringButton>>& buttons() const { return buttons_; }

 private:
  void choose_(lumora::quests::SubQuest* sub_quest);

  lumora::quests::SubQuest* selected_ = nullptr;
  std::vector<std::shared_ptr<lumora::StringButton>> buttons_;
  std::unique_ptr<FaderPushScreenEffect> effect_;
};

class QuestInfoScreen : public lumora::BasicScreen {
 public:
  QuestInfoScreen(App* app, QuestManager& quests);
  ~QuestInfoScreen() override;
  void on_escape() override;
  void on_accept() override;
  void draw(Nimb::Graphics* g) override;
  lumora::ScreenEffect* create_show_effect() override;

  const std::list<std::shared_ptr<lumora::StringSpot>>& lines() const { return lines_; }

 private:
  void build_lines_();

  QuestManager& quests_;
  std::unique_ptr<FaderPushScreenEffect> effect_;
  std::list<std::shared_ptr<lumora::StringSpot>> lines_;
};

}  // namespace green_vale
}  // namespace zorel
