#pragma once
// The bridge to the developer's property window: a library outside the program that lists
// the records of the property store and edits them. The program hands it a callback through
// which it reads and changes the store, forwards the store's events to it, and asks it for its
// selection (the visual holder editor frames the selected records).
//
// The library is optional and looked for once, in the program's own folder only. Without it
// every operation quietly does nothing and the selection is empty.
#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/lumora/properties/PropertyManagerEvents.h"

namespace zorel {
namespace properties {
class PropertyManager;
}
}  // namespace zorel

namespace zorel {
namespace prop_wnd {

using RecordList = std::vector<properties::Properties*>;

// What the window calls back, in the library's slot order.
class PropertyWndCallback {
 public:
  virtual ~PropertyWndCallback() = default;
  virtual int record_count() = 0;
  virtual properties::Properties* record_at(int index) = 0;
  virtual bool has_holders(properties::Properties* record) = 0;
  virtual bool save_window_pos() = 0;
  virtual void* value_selecter(const std::string& record, const std::string& property) = 0;
  virtual void* property_view(const std::string& record, const std::string& property) = 0;
  virtual void* record_view(const std::string& record) = 0;
  virtual void* property_editor(const std::string& record, const std::string& property) = 0;
  virtual void set_value(properties::Property* property, const std::string& text) = 0;
  virtual void copy_records(const std::string& source, const std::string& destination) = 0;
  virtual void remove_records(const std::string& name) = 0;
  virtual std::list<std::string>& query(const std::string& text) = 0;
  virtual void notice(const std::string& a, const std::string& b) = 0;
  virtual void save_all() = 0;
  virtual void refresh() = 0;
};

// The window's side, in the library's slot order; the slots the program never calls stay
// named as reserved.
class PropertyWndInterface {
 public:
  virtual ~PropertyWndInterface() = default;
  virtual void set_callback(PropertyWndCallback* callback) = 0;
  virtual void open(const RecordList& records, int screen_x, int screen_y) = 0;
  virtual RecordList* selection() = 0;
  virtual void select(const RecordList& records) = 0;
  virtual void add(const RecordList& records) = 0;
  virtual void clear() = 0;
  virtual void show() = 0;
  virtual void hide() = 0;
  virtual void reserved_9() {}
  virtual void reserved_10() {}
  virtual void property_changed(properties::Property* property) = 0;
  virtual void records_added(properties::Properties* record) = 0;
  virtual void holder_added(properties::PropertyHolder* holder) = 0;
  virtual void holder_removed(properties::PropertyHolder* holder) = 0;
  virtual void reserved_last() {}
};

// "property_wnd_interface": the library's entry, asked again before every operation.
using EntryFunction = PropertyWndInterface* (*)();

}  // namespace prop_wnd

namespace lumora {

// The program's callback: the records the window lists, the live holders per record, and the
// store's events forwarded while a window is set.
class PropertyWndCallback : public prop_wnd::PropertyWndCallback, public properties::PropertyManagerEvents {
 public:
  PropertyWndCallback() = default;
  ~PropertyWndCallback() override;
  PropertyWndCallback(const PropertyWndCallback&) = delete;
  PropertyWndCallback& operator=(const PropertyWndCallback&) = delete;

  int record_count() override;
  properties::Properties* record_at(int index) override;
  bool has_holders(properties::Properties* record) override;
  bool save_window_pos() override;
  // No selecter or view registry exists: every such query answers null.
  void* value_selecter(const std::string&, const std::string&) override { return nullptr; }
  void* property_view(const std::string&, const std::string&) override { return nullptr; }
  void* record_view(const std::string&) override { return nullptr; }
  void* property_editor(const std::string&, const std::string&) override { return nullptr; }
  void set_value(properties::Property* property, const std::string& text) override;
  void copy_records(const std::string& source, const std::string& destination) override;
  void remove_records(const std::string& name) override;
  std::list<std::string>& query(const std::string& text) override;
  void notice(const std::string&, const std::string&) override {}
  void save_all() override;
  void refresh() override;

  void on_properties_added(properties::Properties& record) override;
  void on_property_changed(properties::Property& property) override;
  void on_holder_added(properties::PropertyHolder& holder) override;
  void on_holder_removed(properties::PropertyHolder& holder) override;

  prop_wnd::PropertyWndInterface* window = nullptr;
  std::vector<properties::Properties*> records;
  std::map<properties::Properties*, int> holder_counts;

 private:
  void unsubscribe_();
  std::list<std::string> answers_;
  std::vector<properties::PropertyManager*> subscribed_;
};

class PropertyWnd {
 public:
  // Finds the library's entry; the default looks for "property_wnd" in the program's folder.
  using Loader = std::function<prop_wnd::EntryFunction()>;

  // The process-wide bridge, made on first use.
  static PropertyWnd& instance();
  // Unloads the library and drops the bridge (the application's destruction).
  static void destroy();
  // Replaces how the library is found (tests); effective for a bridge made afterwards.
  static void set_loader(Loader loader);

  ~PropertyWnd();

  void show();
  void hide();
  bool is_visible() const;
  // Appends the window's selected records; true when there was at least one.
  bool selected_holders(std::vector<properties::Properties*>& out);
  void open_holder(properties::Properties* record, int screen_x, int screen_y);
  void select_holders(properties::Properties* record);
  void add_holders(properties::Properties* record);
  void clear_selection();

  PropertyWndCallback& callback();

 private:
  struct Impl;
  PropertyWnd();
  void load_library_();
  // The window's interface for one operation, or null (loading first).
  prop_wnd::PropertyWndInterface* window_();
  std::unique_ptr<Impl> impl_;
};

// The record followed by the record of the same name in the other manager, when that exists.
prop_wnd::RecordList record_with_counterpart(properties::Properties* record);

}  // namespace lumora
}  // namespace zorel
