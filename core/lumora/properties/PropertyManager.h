#pragma once
// The records of one property file, by name, with the live holders on them and the
// listeners that follow changes. The base manager keeps its file in the binary object
// stream format; the game's managers replace load and save with XML.
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "core/lumora/properties/Properties.h"
#include "core/lumora/properties/PropertyManagerEvents.h"

namespace zorel {
namespace properties {

class PropertyHolder;

class PropertyManager {
 public:
  PropertyManager();
  // Saves in the stream format when modified, not read-only and a path is known.
  virtual ~PropertyManager();
  PropertyManager(const PropertyManager&) = delete;
  PropertyManager& operator=(const PropertyManager&) = delete;

  // Read the file into the emptied manager. False when the file exists but could not be
  // read whole: the manager then never saves over it.
  virtual bool load(const std::string& path);
  // False when the file could not be written; the previous file then stays.
  virtual bool save(const std::string& path);

  PropertiesPtr find_properties(const std::string& name) const;
  // A new record added with add_properties; only for a name the manager lacks (else the
  // existing record is returned).
  PropertiesPtr create_properties(const std::string& name);
  void add_properties(const PropertiesPtr& record);
  void remove_properties(const std::string& name);
  const std::map<std::string, PropertiesPtr>& records() const { return records_; }

  // Remembers the path, drops every record, loads and clears the modified flag. To be
  // called before any holder exists on this manager.
  void load_file(const std::string& path);
  void save_if_modified();
  const std::string& file_path() const { return file_path_; }
  // Whether the last load_file found a file it could not read whole.
  bool load_failed() const { return load_failed_; }

  void set_read_only() { read_only_ = true; }
  bool is_read_only() const { return read_only_; }
  bool is_modified() const { return modified_; }
  void set_modified() { modified_ = true; }

  void add_listener(PropertyManagerEvents* listener);
  void remove_listener(PropertyManagerEvents* listener);
  // Holders come and go on the loading workers too (a bug's animations read their nodes), so
  // the set is kept under a lock; holders() answers a copy taken under it.
  void register_holder(PropertyHolder* holder);
  void unregister_holder(PropertyHolder* holder);
  std::set<PropertyHolder*> holders() const;

  // Every listener's on_property_changed, then the modified flag.
  void property_changed(Property& property);

 protected:
  // The base format: int32 0, int32 record count, per record its name, its property count
  // and per property name and value.
  bool load_stream_(const std::string& path);
  bool save_stream_(const std::string& path);
  // Adds a record read from a file without telling the listeners.
  void insert_loaded_(const PropertiesPtr& record);
  bool should_save_() const;
  void clear_modified_() { modified_ = false; }

 private:
  void drop_records_();

  std::map<std::string, PropertiesPtr> records_;
  bool modified_ = false;
  bool read_only_ = false;
  bool load_failed_ = false;
  std::string file_path_;
  std::vector<PropertyManagerEvents*> listeners_;  // in the order they were added
  mutable std::mutex holders_lock_;
  std::set<PropertyHolder*> holders_;
};

}  // namespace properties
}  // namespace zorel
