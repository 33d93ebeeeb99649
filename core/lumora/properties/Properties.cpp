/*
 * Keeps the values of a record and passes a change on to whatever depends on it. Lookups go up
 * through bases_ while announcements go down through derived_, so a link between two records is
 * stored on both sides, and add_base and remove_base edit the pair together. A change runs through
 * notify_changed: bound updaters first, then the switch of style when the value is a link, then
 * the derived records, then the manager. Bases and derived records are plain pointers; the
 * manager's shared pointers keep the records alive.
 */
#include "core/lumora/properties/Properties.h"

#include <algorithm>

#include "core/Log.h"
#include "core/lumora/properties/PropertyManager.h"

namespace zorel {
namespace properties {

namespace {

LogCategory& properties_log() {
  static LogCategory log("zorel.properties", log_flag_warning);
  return log;
}

}  // namespace

Properties::Properties(const std::string& name) : name_(name) {}

Properties::~Properties() {
  // Others may still hold a property through its shared pointer; without this its set_value would
  // call into the destroyed record.
  for (const PropertyPtr& p : list_) p->owner_ = nullptr;
}

PropertyPtr Properties::find_own_property(const std::string& name) const {
  auto it = by_name_.find(name);
  return it == by_name_.end() ? PropertyPtr() : it->second;
}

PropertyPtr Properties::find_property(const std::string& name) const {
  if (PropertyPtr own = find_own_property(name)) return own;
  // add_base refuses cycles, so this walk always ends.
  for (const Properties* base : bases_) {
    // Depth first: with bases A and B, a value held by a base of A is found before one held by B
    // itself.
    if (PropertyPtr found = base->find_property(name)) return found;
  }
  return PropertyPtr();
}

void Properties::set_modified_() {
  if (manager_) manager_->set_modified();
}

bool Properties::add_property(const PropertyPtr& property) {
  if (!property || by_name_.count(property->name())) return false;
  property->owner_ = this;
  by_name_[property->name()] = property;
  list_.push_back(property);
  set_modified_();
  return true;
}

void Properties::remove_property(const std::string& name) {
  auto it = by_name_.find(name);
  if (it == by_name_.end()) return;
  // This pointer keeps the property alive once both containers have let it go, so that its owner
  // can still be cleared.
  PropertyPtr property = it->second;
  by_name_.erase(it);
  list_.remove(property);
  property->owner_ = nullptr;
  bindings_.erase(name);
  set_modified_();
}

bool Properties::reaches_(const Properties* target) const {
  if (this == target) return true;
  for (const Properties* base : bases_) {
    if (base->reaches_(target)) return true;
  }
  return false;
}

Properties* Properties::add_base(const std::string& name) {
  for (Properties* base : bases_) {
    if (base->name() == name) return base;
  }
  if (!manager_) return nullptr;
  PropertiesPtr record = manager_->find_properties(name);
  if (!record) return nullptr;
  // A base that already inherits from this record would make every lookup and every change
  // announcement go round for ever.
  if (record->reaches_(this)) {
    log_write(properties_log(), "base '") << name << "' of '" << name_ << "' would close a cycle; ignored" << std::endl;
    return nullptr;
  }
  // Both sides are entered together; the search at the top keeps a base from being entered twice
  // under one name.
  bases_.push_back(record.get());
  record->derived_.push_back(this);
  return record.get();
}

void Properties::remove_base(const std::string& name) {
  auto it = std::find_if(bases_.begin(), bases_.end(), [&](Properties* b) { return b->name() == name; });
  if (it == bases_.end()) return;
  Properties* base = *it;
  bases_.erase(it);
  base->derived_.erase(std::remove(base->derived_.begin(), base->derived_.end(), this), base->derived_.end());
}

void Properties::notify_changed(Property& property, const std::string& old_value) {
  // Copied because an updater may change the property; the updaters called here then all get the
  // same text.
  const std::string name = property.name();
  const std::string value = property.value();
  // Updaters may rebind or remove values: work on a copy of the bindings.
  auto found = bindings_.find(name);
  if (found != bindings_.end()) {
    HolderBindings bound = found->second;
    for (const auto& entry : bound) {
      for (const UpdaterPtr& updater : entry.second) updater->update(value);
    }
  }
  // Only the record's own link value switches its style; a link seen through a base or
  // announced from a base belongs to that record.
  if (property.is_link() && property.owner() == this) {
    remove_base(old_value);
    if (Properties* style = add_base(value)) {
      std::list<PropertyPtr> style_values = style->property_list();
      // These values belong to the style, so the owner check above skips the link switch for them
      // and they go straight on to the bindings and derived records.
      for (const PropertyPtr& q : style_values) notify_changed(*q, q->value());
    }
  }
  std::vector<Properties*> derived = derived_;
  // A derived record tells the manager too, so listeners can hear of one change several times, the
  // derived records' calls coming before this record's own.
  for (Properties* d : derived) d->notify_changed(property, old_value);
  if (manager_) manager_->property_changed(property);
}

void Properties::bind(const std::string& name, PropertyHolder* holder, const UpdaterPtr& updater) {
  HolderBindings& bound = bindings_[name];
  for (auto& entry : bound) {
    if (entry.first == holder) {
      entry.second.push_back(updater);
      return;
    }
  }
  bound.emplace_back(holder, std::vector<UpdaterPtr>{updater});
}

void Properties::unbind(PropertyHolder* holder) {
  for (auto it = bindings_.begin(); it != bindings_.end();) {
    HolderBindings& bound = it->second;
    bound.erase(std::remove_if(bound.begin(), bound.end(), [&](const auto& e) { return e.first == holder; }),
                bound.end());
    it = bound.empty() ? bindings_.erase(it) : std::next(it);
  }
}

size_t Properties::binding_count(const std::string& name) const {
  auto it = bindings_.find(name);
  if (it == bindings_.end()) return 0;
  size_t count = 0;
  for (const auto& entry : it->second) count += entry.second.size();
  return count;
}

}  // namespace properties
}  // namespace zorel
