#pragma once
// The quest journal's list: for every quest a giver offers in an open town, the giver's
// picture, the quest's title and what the player must bring (one small picture per item with
// the count, coloured once the player holds enough). Rebuilt from the quest engine each
// time the journal opens.
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/lumora/gui/Control.h"
#include "core/lumora/gui/TextSpot.h"
#include "core/lumora/quests/QuestsEvents.h"
#include "game/session/QuestInfoStore.h"

namespace Nimb {
class Image;
class ImageFont;
}  // namespace Nimb

namespace zorel {
namespace green_vale {

class Game;

// Answers every condition with true and records each "have_items" call with a name and a
// count: the items a dialog answer asks for.
class ConditionToImage : public lumora::quests::QuestsEvents {
 public:
  bool check_condition(const lumora::quests::QuestCall& call) override;
  std::vector<std::pair<std::string, int>> items;
};

// One journal entry: the person, the title and the rows of required items.
class QuestsInfoControl : public lumora::Control {
 public:
  struct Row {
    Nimb::Image* picture = nullptr;
    math::Point2I position{0, 0};
    std::shared_ptr<lumora::TextSpot> count;  // null for an uncounted task
  };
  QuestsInfoControl(Game* game, const QuestInfo& entry, const std::string& title_path,
                    const std::vector<QuestTask>& tasks);
  void on_draw(Nimb::Graphics* g) override;
  const std::vector<Row>& rows() const { return rows_; }
  const lumora::TextSpot& title() const { return title_; }
  math::Point2I person_position() const { return person_position_; }

 private:
  // The entry's title in the header font; returns its height.
  int make_title_(const std::string& title_path);

  std::shared_ptr<Nimb::ImageFont> header_font_;
  Nimb::Image* person_ = nullptr;
  math::Point2I person_position_{0, 0};
  lumora::TextSpot title_;
  std::vector<Row> rows_;
};

class QuestScreenControl : public lumora::Control {
 public:
  QuestScreenControl(lumora::Control* parent, Game* game);
  ~QuestScreenControl() override;
  // Builds the list once per control.
  void rebuild();
  lumora::EventAcceptResult accept_event(lumora::events::Event& event) override;
  lumora::EventProcessResult process_event(lumora::events::Event& event) override;

  const std::map<std::string, QuestInfo>& entries() const { return entries_; }
  const std::vector<std::shared_ptr<QuestsInfoControl>>& controls() const { return controls_; }

 private:
  void collect_entries_();

  std::vector<std::shared_ptr<QuestsInfoControl>> controls_;
  Game* game_;
  std::shared_ptr<ConditionToImage> collector_;
  std::map<std::string, QuestInfo> entries_;
};

}  // namespace green_vale
}  // namespace zorel
