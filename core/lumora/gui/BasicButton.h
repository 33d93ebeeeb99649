#pragma once
// The base of every push and check button: turns cursor events into two flags, selected (held
// down) and activated (hovered), each change going through one of four virtual operations
// that play the state's sound ("%state%" in the sound pattern becomes the state word) and tell
// the activation callback. A press released over the button clicks it. An optional mask
// limits the hit area to its opaque pixels.
#include <functional>
#include <memory>
#include <string>

#include "core/lumora/gui/Control.h"

namespace Nimb {
class MemoryImage;
}

namespace zorel {
namespace lumora {

class BasicButton : public Control {
 public:
  BasicButton();
  // Reads the mask ("<path>/input_mask") and the sound pattern ("<path>/sound", "path") from
  // the main skin.
  BasicButton(Control* parent, const std::string& path);
  ~BasicButton() override;

  void set_on_click(std::function<void()> callback) { on_click_ = std::move(callback); }
  void set_on_activate(std::function<void(bool)> callback) { on_activate_ = std::move(callback); }
  // With a mask the button switches the application cursor itself.
  void set_input_mask(std::shared_ptr<Nimb::MemoryImage> mask);
  void set_sound(const std::string& pattern) { sound_ = pattern; }
  const std::string& sound() const { return sound_; }
  // Plays the state sounds in place of the sound cache.
  void set_sound_player(std::function<void(const std::string&)> player) { sound_player_ = std::move(player); }
  void use_app_cursor();
  void use_widget_cursor();

  // 3 disabled, 2 selected, 1 activated, 0 normal.
  int visual_state() const;
  void set_selected(bool selected);
  void deselect() { set_selected(false); }
  bool is_selected() const { return selected_; }
  bool is_activated() const { return activated_; }
  void set_highlight(bool on) { highlight_ = on; }
  void clear_highlight() { highlight_ = false; }
  bool is_highlighted() const { return highlight_; }

  bool contains_point(const math::Point2I& point) override;
  std::shared_ptr<Tooltip> tooltip() override;
  EventAcceptResult accept_event(events::Event& event) override;
  EventProcessResult process_event(events::Event& event) override;
  void on_visibility_changed() override;
  void on_enabled_changed() override;

  virtual void on_select();
  virtual void on_deselect();
  virtual void on_activate();
  virtual void on_deactivate();

  static const char* const kSelected;
  static const char* const kDeselected;
  static const char* const kActivated;
  static const char* const kDeactivated;

 private:
  EventProcessResult process_event_(events::Event& event);
  // What the look depends on, as one number.
  int look_state_() const;
  void play_state_sound_(const char* state);
  void deactivate_();
  void give_cursor_back_();

  std::function<void()> on_click_;
  std::function<void(bool)> on_activate_;
  bool selected_ = false;
  bool activated_ = false;
  std::shared_ptr<Nimb::MemoryImage> input_mask_;
  std::string sound_;
  std::function<void(const std::string&)> sound_player_;
  bool use_app_cursor_ = false;
  bool app_cursor_set_ = false;
  bool highlight_ = false;
};

}  // namespace lumora
}  // namespace zorel
