#pragma once
// The developer's visual holder editor as the in-place editing tests need it: it records the
// listeners left with it and passes keys on as the editor would, with its modifier flags.
#include <map>
#include <string>

#include "core/lumora/config/Config.h"
#include "core/lumora/config/ConfigKeys.h"
#include "core/lumora/properties/LumoraVisualHoldersEventListener.h"
#include "core/lumora/properties/LumoraVisualHoldersManager.h"

namespace texttest {

class FakeEditor : public zorel::lumora::LumoraVisualHoldersManager {
 public:
  FakeEditor() { zorel::lumora::set_visual_holders_manager(this); }
  ~FakeEditor() override { zorel::lumora::set_visual_holders_manager(nullptr); }
  void add_holder(zorel::lumora::RectanglePropertyHolderBase*) override {}
  void remove_holder(zorel::lumora::RectanglePropertyHolderBase*) override {}
  void add_event_listener(zorel::lumora::RectanglePropertyHolderBase* holder,
                          zorel::lumora::LumoraVisualHoldersEventListener* listener) override {
    listeners[holder] = listener;
  }
  void remove_event_listener(zorel::lumora::RectanglePropertyHolderBase* holder,
                             zorel::lumora::LumoraVisualHoldersEventListener* listener) override {
    if (listeners.count(holder) && listeners[holder] == listener) listeners.erase(holder);
  }
  std::map<zorel::lumora::RectanglePropertyHolderBase*, zorel::lumora::LumoraVisualHoldersEventListener*> listeners;
};

// Sets "debug/@can_edit_text" as the start-up sync reads it.
inline void allow_text_editing(bool on) {
  zorel::lumora::Config::app().set("debug/@can_edit_text", on);
  zorel::lumora::config_keys::can_edit_text.sync();
}

// Keys as the editor passes them: Ctrl and Shift flags first, then the key.
enum Mod { kNone = 0, kCtrl = 1, kShift = 2 };
inline void press(zorel::lumora::LumoraVisualHoldersEventListener& l, int key, int mods = kNone) {
  l.set_ctrl_down((mods & kCtrl) != 0);
  l.set_shift_down((mods & kShift) != 0);
  l.on_key_down(nullptr, key);
}
inline void type(zorel::lumora::LumoraVisualHoldersEventListener& l, const std::wstring& text) {
  l.set_ctrl_down(false);
  for (wchar_t c : text) l.on_key_char(nullptr, c);
}

}  // namespace texttest
