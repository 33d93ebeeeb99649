#pragma once
// Shared pieces of the property tests: a recording updater and listener, and the two game
// managers installed in a registry for the life of a test.
#include <memory>
#include <string>
#include <vector>

#include "core/lumora/properties/LumoraPropertyManager.h"
#include "core/lumora/properties/PropertyManagerEvents.h"
#include "core/lumora/properties/PropertyManagers.h"
#include "core/lumora/properties/PropertyValueUpdaterBase.h"

namespace proptest {

// Every text an updater received, tagged with the updater's name.
struct Calls {
  std::vector<std::string> seen;
};

class RecordingUpdater : public zorel::properties::PropertyValueUpdaterBase {
 public:
  RecordingUpdater(Calls* calls, std::string tag) : calls_(calls), tag_(std::move(tag)) {}
  void update(const std::string& text) override { calls_->seen.push_back(tag_ + "=" + text); }

 private:
  Calls* calls_;
  std::string tag_;
};

inline zorel::properties::UpdaterPtr recorder(Calls& calls, const std::string& tag) {
  return std::make_shared<RecordingUpdater>(&calls, tag);
}

class RecordingListener : public zorel::properties::PropertyManagerEvents {
 public:
  void on_properties_added(zorel::properties::Properties& record) override { events.push_back("added " + record.name()); }
  void on_property_changed(zorel::properties::Property& p) override {
    events.push_back("changed " + p.name() + "=" + p.value());
  }
  void on_holder_added(zorel::properties::PropertyHolder&) override { events.push_back("holder+"); }
  void on_holder_removed(zorel::properties::PropertyHolder&) override { events.push_back("holder-"); }
  std::vector<std::string> events;
};

// The common and the language manager, registered and installed; nothing is saved.
struct GameManagers {
  zorel::lumora::PropertyManagers registry;
  std::shared_ptr<zorel::lumora::LumoraPropertyManager> common = std::make_shared<zorel::lumora::LumoraPropertyManager>();
  std::shared_ptr<zorel::lumora::LumoraPropertyManager> lang = std::make_shared<zorel::lumora::LumoraPropertyManager>();
  GameManagers() {
    registry.add(zorel::lumora::common_property_manager_id, common);
    registry.add(zorel::lumora::lang_property_manager_id, lang);
    zorel::lumora::set_property_managers(&registry);
  }
  ~GameManagers() { zorel::lumora::set_property_managers(nullptr); }
};

}  // namespace proptest
