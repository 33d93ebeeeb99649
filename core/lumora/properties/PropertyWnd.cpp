/*
 * Connects the property store to an optional window library and keeps a listing of the store's
 * records for it. Each window operation goes through window_, which loads the library on first use
 * and then asks its entry function for the interface again. show rebuilds the listing with
 * refresh, which also subscribes the callback to the registered managers; from then on their
 * events update the listing and are forwarded to the window. The window calls back through the
 * same object to read, edit, copy, remove and save records. The listing holds raw pointers to
 * records that the managers own.
 */
#include "core/lumora/properties/PropertyWnd.h"

#include <algorithm>

#include "core/lumora/config/ConfigKeys.h"
#include "core/lumora/properties/LumoraPropertyManager.h"
#include "core/lumora/properties/Properties.h"
#include "core/lumora/properties/Property.h"
#include "core/lumora/properties/PropertyHolder.h"
#include "core/lumora/properties/PropertyManagers.h"
#include "platform/SharedLibrary.h"

namespace zorel {
namespace lumora {

using properties::Properties;
using properties::Property;
using properties::PropertyHolder;
using properties::PropertyManager;

namespace {

// The managers in the registry's order: the common one before the language one.
std::vector<PropertyManager*> registered_managers() {
  // Managers that are missing are left out, so the list is empty while no registry is installed.
  std::vector<PropertyManager*> out;
  for (PropertyManager* m : {static_cast<PropertyManager*>(common_property_manager()),
                             static_cast<PropertyManager*>(lang_property_manager())})
    if (m) out.push_back(m);
  return out;
}

// The null test matters: without it a record with no manager would count as a language record
// whenever no language manager is registered.
bool is_language_record(const Properties* record) {
  return record->manager() != nullptr && record->manager() == lang_property_manager();
}

PropertyWnd::Loader& loader_slot() {
  // Only a library in the program's own folder is looked for: the search path and the
  // current folder could hand a planted library to a developer's build.
  static PropertyWnd::Loader loader = []() -> prop_wnd::EntryFunction {
    // Being static, the library object outlives this call, so the entry pointer taken from it can
    // be used later.
    static platform::SharedLibrary library;
    if (!library.IsOpen() && !library.Open("property_wnd.so")) return nullptr;
    return library.Function<prop_wnd::EntryFunction>("property_wnd_interface");
  };
  return loader;
}

std::unique_ptr<PropertyWnd>& instance_slot() {
  static std::unique_ptr<PropertyWnd> bridge;
  return bridge;
}

}  // namespace

// The record must not be null. One that belongs to no manager is treated like a common one, so its
// twin is sought in the language manager.
prop_wnd::RecordList record_with_counterpart(Properties* record) {
  prop_wnd::RecordList list{record};
  PropertyManager* other = is_language_record(record) ? static_cast<PropertyManager*>(common_property_manager())
                                                      : static_cast<PropertyManager*>(lang_property_manager());
  if (other && other != record->manager())
    if (auto twin = other->find_properties(record->name())) list.push_back(twin.get());
  return list;
}

// --- The callback. ---

PropertyWndCallback::~PropertyWndCallback() { unsubscribe_(); }

void PropertyWndCallback::unsubscribe_() {
  // Only managers still registered can be told; a manager already gone took its listeners.
  const std::vector<PropertyManager*> live = registered_managers();
  // The remembered pointers are only compared until one is found among the live managers, so a
  // manager that is gone is not dereferenced.
  for (PropertyManager* m : subscribed_)
    if (std::find(live.begin(), live.end(), m) != live.end()) m->remove_listener(this);
  subscribed_.clear();
}

int PropertyWndCallback::record_count() { return static_cast<int>(records.size()); }

Properties* PropertyWndCallback::record_at(int index) {
  return index >= 0 && index < record_count() ? records[static_cast<size_t>(index)] : nullptr;
}

// Testing for the key is enough, because entries are made with a count of at least one and erased
// when the count falls to zero.
bool PropertyWndCallback::has_holders(Properties* record) { return holder_counts.count(record) != 0; }

bool PropertyWndCallback::save_window_pos() { return config_keys::save_window_pos.get(); }

void PropertyWndCallback::set_value(Property* property, const std::string& text) {
  if (property) property->set_value(text);
}

// Copies the source record and those below it: for source "a", "a" and "a/c" match but "ab" does
// not. The target is the manager of the first non-language record whose name starts with the
// destination; without such a record nothing is copied, language records included.
void PropertyWndCallback::copy_records(const std::string& source, const std::string& destination) {
  std::vector<Properties*> collected;
  PropertyManager* target = nullptr;
  // Matches are gathered before any copying, because on_properties_added appends to records and
  // could invalidate this walk.
  for (Properties* r : records) {
    const std::string& name = r->name();
    if (name == source || name.compare(0, source.size() + 1, source + "/") == 0) collected.push_back(r);
    if (!target && name.compare(0, destination.size(), destination) == 0 && !is_language_record(r))
      target = r->manager();
  }
  if (!target) return;
  for (Properties* r : collected) {
    // The part after the source name is kept: from "a" to "b", "a/c" becomes "b/c" and "a" becomes
    // "b".
    const std::string new_name = destination + r->name().substr(source.size());
    PropertyManager* manager = is_language_record(r) ? lang_property_manager() : target;
    PropertyHolder holder(manager, new_name);
    Properties* copy = holder.properties();
    if (!copy) continue;
    // The properties are copied in the source's order; a snapshot, as copying into a record
    // of the same name would change the list being walked.
    std::vector<std::pair<std::string, std::string>> values;
    for (const auto& p : r->property_list()) values.emplace_back(p->name(), p->value());
    for (const auto& v : values) {
      if (auto existing = copy->find_property(v.first)) existing->set_value(v.second);
      else holder.get_value(v.first, v.second);
    }
  }
}

void PropertyWndCallback::remove_records(const std::string& name) {
  // The listing lets go of its raw pointers before the managers drop the records. Only the exact
  // name matches, so removing "a" leaves "a/c".
  records.erase(std::remove_if(records.begin(), records.end(), [&](Properties* r) { return r->name() == name; }),
                records.end());
  for (PropertyManager* m : registered_managers()) m->remove_properties(name);
}

// The answer is always an empty list. It is a member, so the returned reference lasts as long as
// the callback.
std::list<std::string>& PropertyWndCallback::query(const std::string&) {
  answers_.clear();
  return answers_;
}

void PropertyWndCallback::save_all() {
  for (PropertyManager* m : registered_managers()) m->save_if_modified();
}

// Rebuilds the listing and the holder counts from the managers' present state; the event handlers
// then adjust both. No store events arrive before the first refresh, since the subscription is
// made here.
void PropertyWndCallback::refresh() {
  records.clear();
  holder_counts.clear();
  for (PropertyManager* m : registered_managers()) {
    for (const auto& entry : m->records()) records.push_back(entry.second.get());
    for (PropertyHolder* h : m->holders())
      if (h->properties()) holder_counts[h->properties()]++;
    // Subscribing once per manager keeps repeated refreshes from registering this listener again.
    if (std::find(subscribed_.begin(), subscribed_.end(), m) == subscribed_.end()) {
      m->add_listener(this);
      subscribed_.push_back(m);
    }
  }
}

void PropertyWndCallback::on_properties_added(Properties& record) {
  // The listing grows even while no window is set, and before the window hears of the record, so
  // it can already find it through record_at.
  records.push_back(&record);
  if (window) window->records_added(&record);
}

void PropertyWndCallback::on_property_changed(Property& property) {
  if (window) window->property_changed(&property);
}

void PropertyWndCallback::on_holder_added(PropertyHolder& holder) {
  if (holder.properties()) holder_counts[holder.properties()]++;
  if (window) window->holder_added(&holder);
}

// With two holders on a record the count goes 2, 1, 0 and the entry is erased at 0. A holder whose
// record has no count returns early, and the window is not told.
void PropertyWndCallback::on_holder_removed(PropertyHolder& holder) {
  auto found = holder_counts.find(holder.properties());
  if (found == holder_counts.end()) return;
  if (--found->second <= 0) holder_counts.erase(found);
  if (window) window->holder_removed(&holder);
}

// --- The bridge. ---

struct PropertyWnd::Impl {
  PropertyWndCallback callback;
  prop_wnd::EntryFunction entry = nullptr;
  // The program's own note of the last show or hide that reached a window; the window itself is
  // not asked.
  bool visible = false;
  // Set before the outcome is known, so a missing library is looked for once per bridge.
  bool load_attempted = false;
};

PropertyWnd& PropertyWnd::instance() {
  std::unique_ptr<PropertyWnd>& slot = instance_slot();
  // The constructor is private, which is why make_unique cannot be used here.
  if (!slot) slot.reset(new PropertyWnd());
  return *slot;
}

// A later instance() makes a fresh bridge, which tries to load the library again.
void PropertyWnd::destroy() { instance_slot().reset(); }

void PropertyWnd::set_loader(Loader loader) { loader_slot() = std::move(loader); }

PropertyWnd::PropertyWnd() : impl_(new Impl) {}

// Forwarding stops first, then the library is told to forget the callback. Both happen before
// impl_ is destroyed, whose callback then unsubscribes from the managers.
PropertyWnd::~PropertyWnd() {
  if (impl_->entry) {
    impl_->callback.window = nullptr;
    if (prop_wnd::PropertyWndInterface* w = impl_->entry()) w->set_callback(nullptr);
  }
}

PropertyWndCallback& PropertyWnd::callback() { return impl_->callback; }

// The interface gets the callback before window is set, so store events are not forwarded to a
// window that has no callback yet.
void PropertyWnd::load_library_() {
  if (impl_->load_attempted) return;
  impl_->load_attempted = true;
  const Loader& loader = loader_slot();
  impl_->entry = loader ? loader() : nullptr;
  if (!impl_->entry) return;
  prop_wnd::PropertyWndInterface* w = impl_->entry();
  if (w) w->set_callback(&impl_->callback);
  impl_->callback.window = w;
}

prop_wnd::PropertyWndInterface* PropertyWnd::window_() {
  load_library_();
  return impl_->entry ? impl_->entry() : nullptr;
}

void PropertyWnd::show() {
  if (prop_wnd::PropertyWndInterface* w = window_()) {
    impl_->visible = true;
    // The listing is refreshed before the window appears, so what it reads through the callback is
    // current.
    impl_->callback.refresh();
    w->show();
  }
}

void PropertyWnd::hide() {
  if (prop_wnd::PropertyWndInterface* w = window_()) {
    impl_->visible = false;
    w->hide();
  }
}

bool PropertyWnd::is_visible() const { return impl_->visible; }

// Appends to out without clearing it. False means either no window or an empty selection, and out
// is unchanged in both cases.
bool PropertyWnd::selected_holders(std::vector<Properties*>& out) {
  prop_wnd::PropertyWndInterface* w = window_();
  prop_wnd::RecordList* selection = w ? w->selection() : nullptr;
  if (!selection) return false;
  out.insert(out.end(), selection->begin(), selection->end());
  return !selection->empty();
}

void PropertyWnd::open_holder(Properties* record, int screen_x, int screen_y) {
  // The counterpart is looked up only when there is a window, so without the library the record is
  // not touched.
  if (prop_wnd::PropertyWndInterface* w = window_()) w->open(record_with_counterpart(record), screen_x, screen_y);
}

void PropertyWnd::select_holders(Properties* record) {
  if (prop_wnd::PropertyWndInterface* w = window_()) w->select(record_with_counterpart(record));
}

void PropertyWnd::add_holders(Properties* record) {
  if (prop_wnd::PropertyWndInterface* w = window_()) w->add(record_with_counterpart(record));
}

void PropertyWnd::clear_selection() {
  if (prop_wnd::PropertyWndInterface* w = window_()) w->clear();
}

}  // namespace lumora
}  // namespace zorel
