#pragma once
// The screen on which one day on one farm is played. Each frame it decides, in a fixed
// order, whether a pop-up has to be shown (pause, game menu, tutorial, gained medal,
// level-up, end of day) and otherwise advances the farm by one update period. It owns the
// pop-ups it opens, the farm's heads-up controls (through the farm), the queue of skill-up
// notices and the keyboard handler. While it is enabled, the ridges of its location can be
// picked in the visual property editor (set_game_screen_enabled). Its jobs are split over
// the GameScreen*.cpp files and SkillUpNotices.cpp beside it.
#include <list>
#include <memory>
#include <string>
#include <utility>

#include "core/lumora/gui/Control.h"
#include "core/lumora/screens/BasicScreen.h"
#include "game/state/GameEventsListener.h"

namespace Nimb {
class MemoryImage;
}

namespace zorel {
namespace lumora {
class TextSpot;
class Tooltip;
}  // namespace lumora
namespace green_vale {

class App;
class CharacterSkills;
class ContinueDayScreen;
class Farm;
class Game;
class GameMenuScreen;
class GameSession;
class GainMedalScreen;
class InventoryItem;
class LevelUpScreen;
class PauseScreen;
class ProgressAnimSpot;
class StorageFullSignControl;
class Vegetation;

class GameScreen : public lumora::BasicScreen {
 public:
  // A notice that one skill characteristic grew: building it applies the amount to the
  // skills table and shows the characteristic's progress before and after; it fades in.
  class SkillUpControl : public lumora::Control {
   public:
    SkillUpControl(CharacterSkills& skills, const std::string& characteristic, float amount);
    ~SkillUpControl() override;
    void fade_in(float dt);
    void on_draw(Nimb::Graphics* g) override;
    float progress_before() const { return before_; }
    float progress_after() const { return after_; }
    float alpha() const { return alpha_; }
    const std::wstring& text() const { return text_; }
    bool is_prepared() const { return prepared_ != nullptr; }

   private:
    void prepare_();
    std::wstring text_;
    std::unique_ptr<lumora::TextSpot> text_spot_;
    std::shared_ptr<ProgressAnimSpot> progress_;
    float before_ = 0.0f;
    float after_ = 0.0f;
    float alpha_ = 0.0f;
    std::unique_ptr<Nimb::MemoryImage> prepared_;
  };

  // Space asks for a pause; F1 in a window does the same (and nothing more).
  class InputHandler : public lumora::Control {
   public:
    explicit InputHandler(App* app);
    lumora::EventAcceptResult accept_event(lumora::events::Event& event) override;
    lumora::EventProcessResult process_event(lumora::events::Event& event) override;

   private:
    App* app_;
  };

  // Make their sign blink again when the player runs out of water or of room.
  class NoWaterListener : public GameEventsListener {
   public:
    explicit NoWaterListener(StorageFullSignControl* sign) : sign_(sign) {}
    void on_no_water(Vegetation* vegetation) override;

   private:
    StorageFullSignControl* sign_;
  };
  class NoRoomListener : public GameEventsListener {
   public:
    explicit NoRoomListener(StorageFullSignControl* sign) : sign_(sign) {}
    void on_no_room(void* gathered_from, InventoryItem* item) override;

   private:
    StorageFullSignControl* sign_;
  };

  // Seconds the well stays full, with room for its water, before its balloon shows.
  static constexpr float well_hint_wait = 5.0f;
  // Seconds each skill-up notice stays on screen.
  static constexpr float skill_up_seconds = 10.0f;

  explicit GameScreen(GameSession* session);
  ~GameScreen() override;

  void on_activate() override;
  void on_deactivate() override;
  void on_enable() override;
  void on_disable() override;
  void on_calculate() override;
  void on_escape() override;

  Game* game() const { return game_; }
  Farm* farm() const { return farm_; }
  float dt() const { return dt_; }
  bool is_day_ended() const { return day_ended_; }
  PauseScreen* pause_screen() const { return pause_screen_.get(); }
  ContinueDayScreen* continue_day_screen() const { return continue_day_screen_.get(); }
  LevelUpScreen* level_up_screen() const { return level_up_screen_.get(); }
  GainMedalScreen* medal_screen() const { return medal_screen_.get(); }
  GameMenuScreen* game_menu_screen() const { return game_menu_screen_.get(); }
  InputHandler& input_handler() { return *input_handler_; }
  StorageFullSignControl* no_water_sign() const { return no_water_sign_.get(); }
  StorageFullSignControl* storage_full_sign() const { return storage_full_sign_.get(); }
  // The full-well balloon and the first-flower balloon, when shown.
  lumora::Tooltip* well_hint() const { return well_hint_.get(); }
  lumora::Tooltip* flower_hint() const { return flower_hint_.get(); }
  float well_hint_delay() const { return well_hint_delay_; }
  // The notices waiting or showing, the front one on screen, with their seconds left.
  const std::list<std::pair<std::shared_ptr<SkillUpControl>, float>>& skill_up_queue() const { return skill_up_queue_; }

 private:
  bool is_top_() const;
  void check_pause_();
  void open_game_menu_();
  void show_gained_medal_();
  void update_skill_up_queue_(float dt);
  void end_day_();
  void update_no_water_sign_();
  void update_storage_full_sign_();
  void remove_signs_();
  void destroy_popups_();
  void update_well_hint_();
  void show_first_flower_hint_();
  void destroy_well_hint_();
  void destroy_flower_hint_();
  static std::shared_ptr<lumora::Tooltip> tutorial_balloon_(lumora::Control* root, const std::string& text_key,
                                                            const std::string& offset_node,
                                                            const math::Point2I& fallback, const math::Point2I& anchor);

  GameSession* game_session_;
  Game* game_;
  Farm* farm_;
  App* app_;
  float dt_;
  float well_hint_delay_ = well_hint_wait;
  bool day_ended_ = false;
  std::unique_ptr<PauseScreen> pause_screen_;
  std::unique_ptr<ContinueDayScreen> continue_day_screen_;
  std::unique_ptr<LevelUpScreen> level_up_screen_;
  std::unique_ptr<GainMedalScreen> medal_screen_;
  std::list<std::pair<std::shared_ptr<SkillUpControl>, float>> skill_up_queue_;
  std::shared_ptr<InputHandler> input_handler_;
  std::unique_ptr<GameMenuScreen> game_menu_screen_;
  std::unique_ptr<StorageFullSignControl> no_water_sign_;
  std::unique_ptr<StorageFullSignControl> storage_full_sign_;
  std::shared_ptr<NoWaterListener> no_water_listener_;
  std::shared_ptr<NoRoomListener> no_room_listener_;
  std::shared_ptr<lumora::Tooltip> flower_hint_;
  std::shared_ptr<lumora::Tooltip> well_hint_;
};

}  // namespace green_vale
}  // namespace zorel
