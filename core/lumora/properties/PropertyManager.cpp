/*
 * Owns the records of a property store, reads and writes them as one binary file, and reports
 * changes to its listeners. load_file replaces the current records and remembers the path; later
 * edits raise modified_, and save_if_modified or the destructor writes the file back when
 * should_save_ agrees. The file holds names and texts but no bases: those come back when a holder
 * asks for its child properties. Holders point at records without owning them, so removing or
 * dropping records detaches the holders first. The holder set has its own lock, while the records
 * and listeners are used without one.
 */
#include "core/lumora/properties/PropertyManager.h"

#include <algorithm>
#include <exception>

#include "core/FileSystem.h"
#include "core/Log.h"
#include "core/io/FileStream.h"
#include "core/lumora/properties/PropertyHolder.h"
#include "platform/CoreFiles.h"
#include "platform/FileWrite.h"

namespace zorel {
namespace properties {

namespace {

LogCategory& manager_log() {
  static LogCategory log("zorel.properties", log_flag_error | log_flag_warning);
  return log;
}

constexpr unsigned file_mask = io::badbit | io::failbit | io::skippedbit;

}  // namespace

PropertyManager::PropertyManager() = default;

PropertyManager::~PropertyManager() {
  if (should_save_()) save_stream_(file_path_);
  // Holders must not outlive their manager; any left behind are detached from it.
  for (auto& entry : records_) entry.second->manager_ = nullptr;
}

bool PropertyManager::should_save_() const {
  // load_failed_ means a damaged file is still in its place, and saving would write over it.
  return !read_only_ && modified_ && !file_path_.empty() && !load_failed_;
}

bool PropertyManager::load(const std::string& path) { return load_stream_(path); }

bool PropertyManager::save(const std::string& path) { return save_stream_(path); }

PropertiesPtr PropertyManager::find_properties(const std::string& name) const {
  auto it = records_.find(name);
  return it == records_.end() ? PropertiesPtr() : it->second;
}

PropertiesPtr PropertyManager::create_properties(const std::string& name) {
  if (PropertiesPtr existing = find_properties(name)) return existing;
  auto record = std::make_shared<Properties>(name);
  add_properties(record);
  return record;
}

void PropertyManager::add_properties(const PropertiesPtr& record) {
  if (!record) return;
  // A record belongs to one manager at a time, so it leaves the other one first, losing its
  // holders and bases there.
  if (record->manager_ && record->manager_ != this) record->manager_->remove_properties(record->name());
  if (record->manager_ == this) {
    auto it = records_.find(record->name());
    if (it != records_.end() && it->second == record) records_.erase(it);
  }
  records_[record->name()] = record;
  record->manager_ = this;
  modified_ = true;
  // Listeners are called from a copy so that one of them may add or remove listeners during its
  // call. The same holds for the other announcements below.
  std::vector<PropertyManagerEvents*> listeners = listeners_;
  for (PropertyManagerEvents* l : listeners) l->on_properties_added(*record);
}

void PropertyManager::remove_properties(const std::string& name) {
  auto it = records_.find(name);
  if (it == records_.end()) return;
  // Keeps the record alive to the end of the function, also when the name passed in is the
  // record's own.
  PropertiesPtr record = it->second;
  for (PropertyHolder* holder : holders()) {
    if (holder->properties() == record.get()) holder->detach_();
  }
  // remove_base takes entries out of derived_, so the loop needs a copy; the bases below are
  // copied for the same reason.
  std::vector<Properties*> derived = record->derived_;
  for (Properties* d : derived) d->remove_base(name);
  std::vector<Properties*> bases = record->bases_;
  for (Properties* b : bases) record->remove_base(b->name());
  record->manager_ = nullptr;
  records_.erase(it);
  modified_ = true;
}

// Unlike add_properties, this tells no listener. When a file holds the same record name twice, the
// later record replaces the earlier one.
void PropertyManager::insert_loaded_(const PropertiesPtr& record) {
  record->manager_ = this;
  records_[record->name()] = record;
}

void PropertyManager::drop_records_() {
  // The set is copied once for the whole pass; without the detaching, these holders would keep
  // pointers to destroyed records.
  const std::set<PropertyHolder*> live = holders();
  for (auto& entry : records_) {
    for (PropertyHolder* holder : live) {
      if (holder->properties() == entry.second.get()) holder->detach_();
    }
    entry.second->manager_ = nullptr;
  }
  records_.clear();
}

void PropertyManager::load_file(const std::string& path) {
  file_path_ = path;
  // Unsaved changes to the old records are dropped here, not written; call save_if_modified first
  // to keep them.
  drop_records_();
  load_failed_ = !load(path);
  // Filling the records marks the manager as modified, so the flag is cleared after loading, not
  // before.
  modified_ = false;
}

void PropertyManager::save_if_modified() {
  if (!should_save_()) return;
  // After a failed save the flag stays set, so the next call tries again.
  if (save(file_path_)) modified_ = false;
}

void PropertyManager::add_listener(PropertyManagerEvents* listener) {
  if (std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end()) listeners_.push_back(listener);
}

void PropertyManager::remove_listener(PropertyManagerEvents* listener) {
  listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), listener), listeners_.end());
}

std::set<PropertyHolder*> PropertyManager::holders() const {
  // The caller gets a copy and walks it without the lock, so holders may register or leave
  // meanwhile.
  std::lock_guard<std::mutex> hold(holders_lock_);
  return holders_;
}

void PropertyManager::register_holder(PropertyHolder* holder) {
  {
    std::lock_guard<std::mutex> hold(holders_lock_);
    holders_.insert(holder);
  }
  // The lock is released by now, since a listener that calls holders() would otherwise block on
  // it. The call comes from the PropertyHolder constructor, so the parts of a derived holder do
  // not exist yet.
  std::vector<PropertyManagerEvents*> listeners = listeners_;
  for (PropertyManagerEvents* l : listeners) l->on_holder_added(*holder);
}

void PropertyManager::unregister_holder(PropertyHolder* holder) {
  {
    std::lock_guard<std::mutex> hold(holders_lock_);
    holders_.erase(holder);
  }
  std::vector<PropertyManagerEvents*> listeners = listeners_;
  // Called from the PropertyHolder destructor: the derived parts are already gone and the holder
  // is no longer in the set.
  for (PropertyManagerEvents* l : listeners) l->on_holder_removed(*holder);
}

void PropertyManager::property_changed(Property& property) {
  std::vector<PropertyManagerEvents*> listeners = listeners_;
  for (PropertyManagerEvents* l : listeners) l->on_property_changed(property);
  modified_ = true;
}

bool PropertyManager::load_stream_(const std::string& path) {
  // Nothing there, or a folder in the file's place: nothing to load and nothing to set aside.
  if (!file_exists(path.c_str()) || platform::IsFolder(path)) return true;
  try {
    // Opened with an empty mask so that a failed open reaches the check below and does not end in
    // the catch, which would set the file aside.
    io::IFStream in(path.c_str(), open_mode::in, 0);
    // A file that cannot be opened is not a damaged one: nothing is loaded, it stays.
    if (!in.file_buffer().is_open()) return true;
    in.set_state_and_mask(in.state(), file_mask);  // a bad stream header throws here
    int32_t reserved = 0, record_count = 0;
    io::read_int32(in, reserved);
    io::read_int32(in, record_count);
    // A count of zero is valid and gives an empty store; a negative one counts as damage and goes
    // to the catch below.
    if (record_count < 0) in.fail_damaged_("negative record count");
    for (int32_t r = 0; r < record_count; ++r) {
      std::string name;
      in.read_string(name);
      int32_t property_count = 0;
      io::read_int32(in, property_count);
      if (property_count < 0) in.fail_damaged_("negative property count");
      auto record = std::make_shared<Properties>(name);
      insert_loaded_(record);
      for (int32_t p = 0; p < property_count; ++p) {
        std::string key, value;
        in.read_string(key);
        in.read_string(value);
        // A key that occurs twice in one record keeps its first value, because add_property
        // refuses the second.
        record->add_property(std::make_shared<Property>(key, value));
      }
    }
    return true;
  } catch (const std::exception& e) {
    // The values are lost for this run, the file is not: it is kept beside under the first
    // free ".bad" name for a look (an earlier copy is never replaced), and the manager starts
    // empty so that the defaults apply.
    drop_records_();
    const std::string aside = platform::SetFileAside(platform::WriteTargetPath(path));
    const bool moved = !aside.empty();
    log_write(manager_log(), "cannot read property file '")
        << path << "': " << e.what() << (moved ? "; kept as '" + aside + "'" : std::string("; left in place"))
        << std::endl;
    // Once the damaged file is moved away, the load counts as successful and a later save may
    // write a new file at the path. If it is still in place, false makes load_file block saving.
    return moved;
  }
}

bool PropertyManager::save_stream_(const std::string& path) {
  try {
    create_file_folders(path);
    io::OFStream out(path.c_str(), open_mode::out | open_mode::trunc, file_mask);
    // Fills the leading number that loading reads and ignores; without it the record count would
    // be read from the wrong place.
    io::write_int32(out, int32_t(0));
    io::write_int32(out, static_cast<int32_t>(records_.size()));
    for (const auto& entry : records_) {
      const Properties& record = *entry.second;
      io::write_string(out, record.name());
      io::write_int32(out, static_cast<int32_t>(record.property_list().size()));
      for (const PropertyPtr& p : record.property_list()) {
        io::write_string(out, p->name());
        io::write_string(out, p->value());
      }
    }
    // Closed inside the try, so an exception raised on closing makes the save fail and not pass as
    // done.
    out.close();
    return true;
  } catch (const std::exception& e) {
    log_write(manager_log(), "cannot save property file '") << path << "': " << e.what() << std::endl;
    return false;
  }
}

}  // namespace properties
}  // namespace zorel
