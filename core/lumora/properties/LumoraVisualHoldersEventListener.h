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
  virtual void on_key_char(properties::PropertyHolder*, wchar_t) {}
  virtual void on_select(properties::PropertyHolder*) {}
  virtual void on_deselect(properties::PropertyHolder*) {}

  bool is_ctrl_down() const { return ctrl_down_; }
  void set_ctrl_down(bool held) { ctrl_down_ = held; }
  // Set by the editor at the first key down; read by nothing before it.
  bool is_shift_down() const { return shift_down_; }
  void set_shift_down(bool held) { shift_down_ = held; }

 private:
  bool ctrl_down_ = false;
  bool shift_down_ = false;
};

}  // namespace lumora
}  // namespace zorel
