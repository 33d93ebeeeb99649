#pragma once
// The statistics panel every in-game screen shows in the same place: money, water and
// products with their capacities, the day, the farm girl's portrait, the experience bar with
// the level, the quest journal button (its glyph blinks while the journal has news) and the
// game menu button. It draws the farm's flying effects last, so that they pass over it.
#include <functional>
#include <memory>
#include <string>

#include "core/lumora/gui/Control.h"
#include "core/lumora/gui/StringSpot.h"
#include "core/math/Dimensions2.h"
#include "core/math/Point2.h"

namespace Nimb {
class Image;
}  // namespace Nimb

namespace zorel {
namespace lumora {
class PropertySpotHolder;
class RectanglePropertyHolderBase;
class StringPushButton;
class TextSpotProp;
}  // namespace lumora
namespace green_vale {

class Game;
class ImageSpotProp;
class InventoryManager;
class LevelUpScreen;
class ProgressAnimSpot;
class QuestScreen;

class ItemStatControl : public lumora::Control {
 public:
  // The invisible area of the panel that opens the level-up screen for viewing.
  class StatViewButton : public lumora::Control {
   public:
    explicit StatViewButton(lumora::Control* parent);
    ~StatViewButton() override;
    void set_click(std::function<void()> click) { click_ = std::move(click); }
    lumora::EventAcceptResult accept_event(lumora::events::Event& event) override;
    lumora::EventProcessResult process_event(lumora::events::Event& event) override;

   private:
    std::function<void()> click_;
    std::unique_ptr<lumora::RectanglePropertyHolderBase> holder_;
  };

  ItemStatControl(lumora::Control* parent, Game* game);
  ~ItemStatControl() override;

  // One step of the farm: the quest glyph's blinking, and the flying effects moved.
  void update(float dt);
  // Follows what the panel shows straight from the game (money, day, level and experience,
  // the helper in the portrait, flying effects), marking the panel when it changes. Drawing
  // changes nothing: the panel is drawn only for the changed parts of the screen it meets.
  void on_calculate(float dt) override;
  bool menu_pressed() const { return menu_pressed_; }
  void clear_menu_pressed() { menu_pressed_ = false; }
  // The game menu button, whose click sets the pressed flag.
  lumora::StringPushButton& menu_button() const;
  // The quest button: marks the quest-button hint as seen and opens a new quest journal over
  // the screens; the view button opens the level-up screen for viewing. The panel keeps the
  // last screen of each kind it opened.
  void open_quests();
  void open_level_up();
  QuestScreen* quest_screen() const { return quest_screen_.get(); }
  LevelUpScreen* level_up_screen() const { return level_up_screen_.get(); }

  // Where flying effects end: the portrait's centre and the money number's centre, on screen.
  math::Point2I girl_center();
  math::Point2I money_center() const;

  const std::wstring& water_text() const { return water_count_.text(); }
  const std::wstring& product_text() const { return product_count_.text(); }
  const std::wstring& money_text() const { return money_count_.text(); }
  const std::wstring& day_text() const;
  const std::wstring& quest_label() const { return quest_label_; }
  // Particle bursts started so far, by skin element name (for the curious: tests).
  int bursts(const std::string& element) const;
  // Makes ready to draw the pictures of the bursts the numbers start (water, products, money),
  // which would otherwise be read from their files inside the frame of the first change.
  void make_bursts_ready_to_draw() const;

  void refresh_water();
  void refresh_products();

  lumora::EventAcceptResult accept_event(lumora::events::Event& event) override;
  lumora::EventProcessResult process_event(lumora::events::Event& event) override;
  void on_draw(Nimb::Graphics* g) override;

 private:
  struct Impl;
  void set_number_(lumora::StringSpot& spot, const std::wstring& text, const char* burst);
  void refresh_money_();
  void refresh_day_();
  void on_key_(int key);
  float experience_fraction_() const;

  Game* game_;
  InventoryManager* water_inventory_ = nullptr;
  InventoryManager* product_inventory_ = nullptr;
  Nimb::Image* background_ = nullptr;
  int water_listener_ = -1;
  int product_listener_ = -1;
  lumora::StringSpot water_count_, product_count_, money_count_;
  int last_money_ = -1;
  int last_day_ = -1;
  bool menu_pressed_ = false;
  float blink_time_ = 0.2f;
  std::wstring quest_label_ = L"q";
  // What the panel last drew from the game.
  struct Shown {
    int level = -1;
    float experience = -1.0f;
    bool helper = false;
    bool effects = false;
    bool operator!=(const Shown& o) const {
      return level != o.level || experience != o.experience || helper != o.helper || effects != o.effects;
    }
  };
  Shown shown_;
  // The farm stepped (and moved its effects) since the panel last looked: a farm that stands
  // (under the game menu or the pause) leaves its effects where they are.
  bool farm_stepped_ = false;
  math::Point2I experience_pos_{0, 0};
  math::Dimensions2I experience_size_{0, 0};
  math::Point2I girl_center_{0, 0};
  std::unique_ptr<LevelUpScreen> level_up_screen_;
  std::unique_ptr<QuestScreen> quest_screen_;
  std::unique_ptr<Impl> impl_;
};

}  // namespace green_vale
}  // namespace zorel
