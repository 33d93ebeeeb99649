#pragma once
// What the developer's visual holder editor passes to an object registered for one property
// holder: keys, characters, and the holder being picked and let go. The base ignores all of
// them. The editor keeps the Ctrl and Shift flags of every registered listener current, so a
// listener tells combinations apart without asking the keyboard.

namespace zorel {
namespace properties {
class PropertyHolder;
}
namespace lumora {

class LumoraVisualHoldersEventListener {
 public:
  virtual ~LumoraVisualHoldersEventListener() = default;
  virtual void on_key_down(properties::PropertyHolder*, int) {}
  virtual void on_char(properties::PropertyHolder*, wchar_t) {}
  virtual void on_picked(properties::PropertyHolder*) {}
  virtual void on_let_go(properties::PropertyHolder*) {}

  bool is_ctrl_held() const { return ctrl_held_; }
  void set_ctrl_held(bool held) { ctrl_held_ = held; }
  // Set by the editor at the first key down; read by nothing before it.
  bool is_shift_held() const { return shift_held_; }
  void set_shift_held(bool held) { shift_held_ = held; }

 private:
  bool ctrl_held_ = false;
  bool shift_held_ = false;
};

}  // namespace lumora
}  // namespace zorel
