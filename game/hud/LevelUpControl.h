#pragma once
// The level-up panel: every skill of the character with its icon, level number and progress
// bar. In level-up mode one skill that can still grow is pre-selected at random and the
// level-up button raises the chosen skill by one level, spending one skill point; in view
// mode the player only looks and closes the panel with the OK button.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/lumora/gui/Control.h"
#include "core/lumora/gui/TextSpot.h"
#include "game/progress/CharacterSkills.h"

namespace Nimb {
class Image;
}

namespace zorel {
namespace lumora {
class StringButton;
}
namespace green_vale {

class Game;
class GameSession;
class ProgressAnimSpot;

class LevelUpControl : public lumora::Control {
 public:
  enum Mode { level_up_mode = 0, view_mode = 1 };

  // One skill's row: a click selects it; it shows the hand cursor while hovered.
  class SkillSelecter : public lumora::Control {
   public:
    SkillSelecter(LevelUpControl* owner, const std::string& skill, bool view_mode);
    ~SkillSelecter() override;
    void select();
    lumora::EventAcceptResult accept_event(lumora::events::Event& event) override;
    lumora::EventProcessResult process_event(lumora::events::Event& event) override;
    void on_draw(Nimb::Graphics* g) override;

    const std::string& skill() const { return skill_; }
    bool is_selected() const { return selected_; }
    bool is_hovered() const;
    ProgressAnimSpot& progress() { return *progress_; }

   private:
    friend class LevelUpControl;
    LevelUpControl* owner_;
    std::string skill_;
    math::Point2I selected_pos_{0, 0};
    std::shared_ptr<ProgressAnimSpot> progress_;
    math::Point2I cursor_{-1, -1};
    bool cursor_seen_ = false;
    bool selected_ = false;
    bool view_mode_;
    std::shared_ptr<Nimb::Image> selected_image_;
    std::shared_ptr<Nimb::Image> overed_image_;
  };

  LevelUpControl(GameSession* session, int mode);
  ~LevelUpControl() override;

  bool is_done() const { return done_; }
  bool is_ok_pressed() const { return ok_pressed_; }
  bool is_view_mode() const { return view_mode_; }
  void on_level_up_pressed();
  void on_ok_pressed() { ok_pressed_ = true; }
  void on_draw(Nimb::Graphics* g) override;

  SkillSelecter* selected() const { return selected_; }
  SkillSelecter* selecter(const std::string& skill) const;
  const std::map<std::string, SkillOption>& records() const { return records_; }
  // The number the level text of a skill shows now.
  int shown_level(const std::string& skill) const;
  // The skill whose description the panel shows: the hovered one, else the selected one.
  SkillSelecter* described() const;
  // The picture name of a skill's icon.
  const std::string& icon_name(const std::string& skill) const { return icons_.at(skill); }
  lumora::StringButton& level_up_button() { return *level_up_button_; }
  lumora::StringButton& ok_button() { return *ok_button_; }

 private:
  friend class SkillSelecter;
  bool has_helper_() const;

  GameSession* session_;
  Game* game_;
  std::map<std::string, std::string> icons_;
  std::map<std::string, std::shared_ptr<lumora::TextSpot>> level_texts_;
  std::map<std::string, std::shared_ptr<SkillSelecter>> selecters_;
  SkillSelecter* selected_ = nullptr;
  std::map<std::string, SkillOption> records_;
  std::unique_ptr<lumora::StringButton> level_up_button_;
  std::unique_ptr<lumora::StringButton> ok_button_;
  bool done_ = false;
  bool ok_pressed_ = false;
  bool view_mode_;
  lumora::TextSpot description_;
};

}  // namespace green_vale
}  // namespace zorel
