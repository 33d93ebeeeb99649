/*
 * Records the calls that controls receive in one Trace owned by the test, so a single list shows
 * the order across several controls. The flags and the on_process hook decide how a control
 * answers and let a test act in the middle of a dispatch. Setup calls are recorded too, so tests
 * usually clear the trace before the step they check. Managers installs its own property registry
 * and removes it at the end, which ties the life of controls built on it to its scope.
 */
#pragma once
// Shared pieces of the control tests: an application and widget manager without a window,
// controls that record what they are told, and message helpers.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/lumora/gui/Control.h"
#include "core/lumora/gui/Events.h"
#include "core/lumora/properties/LumoraPropertyManager.h"
#include "core/lumora/properties/Property.h"
#include "core/lumora/properties/PropertyManagers.h"
#include "engine/app/NimbAppBase.h"
#include "engine/widget/Widget.h"
#include "engine/widget/WidgetManager.h"
#include "platform/WinMessages.h"

namespace gui_test {

using Trace = std::vector<std::string>;
using zorel::lumora::Control;
using zorel::math::Dimensions2I;
using zorel::math::Point2I;

class QuietApp : public Nimb::NimbAppBase {
 public:
  // The size is written straight into the base's fields, as there is no window to take it from.
  // The dispatch tests give their widget manager the same 800 by 600.
  QuietApp() { mWidth = 800; mHeight = 600; }
};

// A control that accepts and processes what its flags say and writes each call to a trace.
class RecordingControl : public Control {
 public:
  // The trace is kept as a plain pointer and has to outlive the control.
  RecordingControl(const std::string& name, Trace* trace) : name_(name), trace_(trace) {}
  // Virtual calls made while the Control part is being built do not reach this class yet, so
  // nothing from that stage appears in the trace.
  RecordingControl(const std::string& name, Trace* trace, const std::string& path, const std::string& manager)
      : Control(path, manager), name_(name), trace_(trace) {}

  bool accepts = true;
  bool processes = true;
  // Empty by default, in which case the control only writes its note.
  std::function<void(zorel::lumora::events::Event&)> on_process;

  zorel::lumora::EventAcceptResult accept_event(zorel::lumora::events::Event&) override {
    note("accept");
    return accepts;
  }
  zorel::lumora::EventProcessResult process_event(zorel::lumora::events::Event& e) override {
    note("process");
    // Runs after the note and before the flag is read, so a hook can change the answer to this
    // very call, and a hook that throws still leaves the note behind.
    if (on_process) on_process(e);
    return processes;
  }
  // The time step is written in whole milliseconds with the fraction cut off: 0.0167 becomes
  // "calculate 16".
  void on_calculate(float dt) override { note("calculate " + std::to_string(static_cast<int>(dt * 1000))); }
  void on_draw(Nimb::Graphics*) override { note("draw"); }
  void on_child_added() override { note("child_added"); }
  void on_attached() override { note("attached"); }
  void on_detached() override { note("detached"); }
  void on_position_changed() override { note("position_changed"); }
  void on_dimensions_changed() override { note("dimensions_changed"); }
  void on_visibility_changed() override { note("visibility_changed"); }
  void on_enabled_changed() override { note("enabled_changed"); }
  void on_mouse_move(int x, int y) override { note("mouse_move " + xy(x, y)); }
  void on_mouse_enter() override { note("mouse_enter"); }
  void on_mouse_leave() override { note("mouse_leave"); }
  void on_mouse_down(int x, int y) override { note("mouse_down " + xy(x, y)); }
  void on_mouse_up(int x, int y) override { note("mouse_up " + xy(x, y)); }
  void on_mouse_double_click(int x, int y) override { note("double_click " + xy(x, y)); }
  void on_right_mouse_down(int x, int y) override { note("right_down " + xy(x, y)); }
  void on_right_mouse_up(int x, int y) override { note("right_up " + xy(x, y)); }
  void on_right_mouse_double_click(int x, int y) override { note("right_double_click " + xy(x, y)); }

  const std::string& name() const { return name_; }

 private:
  std::string name_;
  Trace* trace_;
  // An entry is the control's name, a dot and the call, for example "b.mouse_down 3,4". Expected
  // traces in the tests must match this form exactly.
  void note(const std::string& what) { trace_->push_back(name_ + "." + what); }
  static std::string xy(int x, int y) { return std::to_string(x) + "," + std::to_string(y); }
};

// For a child the position counts from its parent. On a RecordingControl these calls can add notes
// to the trace.
inline void place(Control& c, int x, int y, int w, int h) {
  c.set_position(Point2I(x, y));
  c.set_dimensions(Dimensions2I(w, h));
}

// Packs a point as mouse messages carry it, x in the low 16 bits and y in the high 16: (30, 40)
// gives 40 * 65536 + 30 = 2621470.
inline int32_t at(int x, int y) { return static_cast<int32_t>(platform::MakeLParam(x, y)); }

// The common and the language manager and two more, installed for the life of a test (which
// must outlive every control built in it).
class Managers {
 public:
  Managers() {
    for (const char* id : {zorel::lumora::common_property_manager_id, zorel::lumora::lang_property_manager_id,
                           "my_manager", "other"})
      registry_.add(id, std::make_shared<zorel::lumora::LumoraPropertyManager>());
    // Installed only after the four managers are in, so controls never meet a half-filled
    // registry.
    zorel::lumora::set_property_managers(&registry_);
  }
  // The destructor body runs before registry_ is destroyed, so the installed pointer is cleared
  // while it still points to a live object.
  ~Managers() { zorel::lumora::set_property_managers(nullptr); }

  // Sets a value as the property editor would (bound updaters follow).
  void set(const std::string& id, const std::string& path, const std::string& name, const std::string& text) {
    // The id must be one of the four registered in the constructor.
    zorel::lumora::LumoraPropertyManager* manager = registry_.find(id);
    zorel::properties::PropertiesPtr record = manager->find_properties(path);
    // A record is created on first use, so tests can set values on paths that do not exist yet.
    if (!record) record = manager->create_properties(path);
    // A property the record already owns keeps its object and takes the new text, which is how
    // anything bound to it hears of the change. Otherwise a new one is added.
    if (zorel::properties::PropertyPtr p = record->find_own_property(name))
      p->set_value(text);
    else
      record->add_property(std::make_shared<zorel::properties::Property>(name, text));
  }
  // The own value of the record, or null.
  const zorel::properties::Property* find(const std::string& id, const std::string& path, const std::string& name) {
    zorel::properties::PropertiesPtr record = registry_.find(id)->find_properties(path);
    // The result is borrowed from the record, so the caller must not delete it.
    return record ? record->find_own_property(name).get() : nullptr;
  }

 private:
  zorel::lumora::PropertyManagers registry_;
};

}  // namespace gui_test
