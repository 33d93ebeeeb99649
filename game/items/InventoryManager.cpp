/*
 * Keeps items in two levels of ordered maps, kind to group and name to list, and saves, restores
 * and changes them. The manager picks the group by the item's kind and passes the call on; the
 * group picks the list by the item's name. A group runs its items' hooks only when it has a game,
 * so the manager hands over its own in add, find_group and read. Here add, remove and
 * remove_marked tell the listeners of a change; read, set_group, reset_group and changes made
 * straight on a group do not.
 */
#include "game/items/InventoryManager.h"

#include <cstring>
#include <vector>

#include "core/io/IStream.h"
#include "core/io/OStream.h"
#include "core/io/RefsIo.h"
#include "game/state/SavedContainers.h"

namespace zorel {
namespace green_vale {

namespace {

// The smallest sizes of the saved parts, checked against the bytes left before a count is
// trusted: a group is its kind, version and name count; a name its text and item count.
constexpr int64_t group_record_bytes = 12;
constexpr int64_t inventory_name_record_bytes = 8;

// Null means no use kind and matches nothing, not even another null, so such items never replace
// each other.
bool same_use_kind(const char* a, const char* b) { return a && b && std::strcmp(a, b) == 0; }

}  // namespace

// --- InventoryGroup ----------------------------------------------------------------------

int InventoryGroup::total_count() const {
  int total = 0;
  for (const auto& entry : items_) total += static_cast<int>(entry.second.size());
  return total;
}

void InventoryGroup::add(std::shared_ptr<InventoryItem> item) {
  // An item removed earlier still carries the flag, and the next remove_marked would throw it out
  // again.
  item->clear_removed();
  ItemList& list = items_[item->name()];
  bool replaced = false;
  if (const char* use = item->use_kind()) {
    for (auto& held : list) {
      if (same_use_kind(held->use_kind(), use)) {
        // The list keeps its length, the old item is let go without the removed flag, and on_add
        // still runs for the new one.
        held = item;
        replaced = true;
        break;
      }
    }
  }
  if (!replaced) list.push_back(item);
  // Last, so that the hook finds the item already in its list.
  if (game_) item->on_add(*game_);
}

int InventoryGroup::remove(const InventoryItem& item, int n) {
  // The item is read only here, since popping may release the last pointer to it. With three held
  // and n 5 the loop stops at 3.
  ItemList& list = items_[item.name()];
  int removed = 0;
  while (removed < n && !list.empty()) {
    list.front()->mark_removed();
    list.pop_front();
    ++removed;
  }
  return removed;
}

bool InventoryGroup::remove_marked() {
  bool any = false;
  for (auto it = items_.begin(); it != items_.end();) {
    ItemList& list = it->second;
    size_t before = list.size();
    list.remove_if([](const std::shared_ptr<InventoryItem>& held) { return held->is_removed(); });
    // Sizes are compared so that erasing a name whose list was already empty does not count as a
    // change.
    any = any || list.size() != before;
    it = list.empty() ? items_.erase(it) : std::next(it);
  }
  return any;
}

bool InventoryGroup::holds_use_kind(const InventoryItem& item) const {
  const char* use = item.use_kind();
  if (!use) return false;
  auto found = items_.find(item.name());
  if (found == items_.end()) return false;
  for (const auto& held : found->second)
    if (same_use_kind(held->use_kind(), use)) return true;
  return false;
}

std::shared_ptr<InventoryItem> InventoryGroup::take(const InventoryItem& item) const {
  auto found = items_.find(item.name());
  if (found == items_.end()) return nullptr;
  for (const auto& held : found->second)
    if (held.get() == &item) return held;
  return nullptr;
}

// An item once moved stands under its own name and is not moved again, so the walk ends as long as
// names hold still. Items are appended without the use-kind replacement of add.
void InventoryGroup::rekey() {
  // Each move starts the walk again: a moved item may land under a name already passed.
  for (bool moved = true; moved;) {
    moved = false;
    for (auto& entry : items_) {
      ItemList& list = entry.second;
      for (auto it = list.begin(); it != list.end(); ++it) {
        if (entry.first == (*it)->name()) continue;
        // Holds the item across the erase, which drops the list's pointer to it.
        std::shared_ptr<InventoryItem> item = *it;
        list.erase(it);
        items_[item->name()].push_back(item);
        moved = true;
        break;
      }
      if (moved) break;
    }
  }
}

void InventoryGroup::on_new_day() const {
  if (!game_) return;  // the hook needs the game
  // An item that an earlier hook removes still gets its call this time; one that a hook adds waits
  // for the next.
  std::vector<std::shared_ptr<InventoryItem>> held;
  for (const auto& entry : items_) held.insert(held.end(), entry.second.begin(), entry.second.end());
  for (const auto& item : held) item->on_new_day(*game_);
}

void InventoryGroup::attach(const PrototypeSink& register_prototype) const {
  if (!register_prototype) return;
  for (const auto& entry : items_)
    if (!entry.second.empty()) register_prototype(*entry.second.front());
}

void InventoryGroup::write(io::OStream& out) const {
  io::write_int32(out, 0);
  // Empty lists are counted and written too, with length 0, so the count matches the records that
  // follow.
  io::write_int32(out, static_cast<int32_t>(items_.size()));
  for (const auto& entry : items_) {
    if (!out.good()) break;
    io::write_string(out, entry.first);
    io::write_int32(out, static_cast<int32_t>(entry.second.size()));
    for (const auto& item : entry.second) {
      if (!out.good()) break;
      io::write_ref(out, item);
    }
  }
}

void InventoryGroup::read(io::IStream& in) {
  items_.clear();
  int32_t version = 0;
  io::read_int32(in, version);  // every version holds the same
  int32_t names = io::read_container_count(in, inventory_name_record_bytes);
  for (int32_t n = 0; n < names; ++n) {
    std::string name;
    in.read_string(name);
    if (in.failed()) return;
    ItemList list;
    int32_t count = io::read_container_count(in, io::ref_record_bytes);
    for (int32_t i = 0; i < count; ++i) {
      std::shared_ptr<InventoryItem> item;
      io::read_ref(in, item);
      if (in.failed()) return;
      if (!item) {
        // Every later use of the inventory reads the item's name and kind.
        in.fail_damaged_("Inventory list holds an empty item.");
        return;
      }
      list.push_back(item);
    }
    // Before filing, so that a list whose count failed to read is not kept as an empty one.
    if (in.failed()) return;
    // The saved name is the key, whatever the items call themselves; a repeated name replaces the
    // list before it.
    items_[name] = std::move(list);
  }
}

// --- InventoryManager --------------------------------------------------------------------

InventoryManager::InventoryManager(Game* game) : game_(game) {}

void InventoryManager::write(io::OStream& out) const {
  io::write_int32(out, 0);
  io::write_int32(out, static_cast<int32_t>(groups_.size()));
  for (const auto& entry : groups_) {
    if (!out.good()) break;
    io::write_string(out, entry.first);
    entry.second.write(out);
  }
}

void InventoryManager::read(io::IStream& in, const PrototypeSink& register_prototype) {
  groups_.clear();
  int32_t version = 0;
  io::read_int32(in, version);  // every version holds the same
  int32_t count = io::read_container_count(in, group_record_bytes);
  for (int32_t g = 0; g < count; ++g) {
    std::string kind;
    in.read_string(kind);
    if (in.failed()) break;
    InventoryGroup group;
    group.set_game(game_);
    group.read(in);
    // A half-read group is dropped, while the whole ones before it stay and are still attached
    // below.
    if (in.failed()) break;
    groups_[kind] = std::move(group);
  }
  for (const auto& entry : groups_) entry.second.attach(register_prototype);
}

void InventoryManager::add(std::shared_ptr<InventoryItem> item) {
  InventoryGroup& group = groups_[item->kind()];
  // A group just made by the lookup has no game yet, and without one add would skip on_add.
  group.set_game(game_);
  group.add(std::move(item));
  notify_changed();
}

int InventoryManager::remove(const InventoryItem* item, int n) {
  if (!item) return 0;
  InventoryGroup* group = find_group(item->kind());
  if (!group) return 0;
  int removed = group->remove(*item, n);
  if (removed > 0) notify_changed();
  return removed;
}

void InventoryManager::remove_marked() {
  bool any = false;
  // The call stands first, or || would skip the sweep of the groups after the first change.
  for (auto& entry : groups_) any = entry.second.remove_marked() || any;
  if (any) notify_changed();
}

const InventoryGroup* InventoryManager::group_of_(const InventoryItem& item) const {
  auto found = groups_.find(item.kind());
  return found == groups_.end() ? nullptr : &found->second;
}

int InventoryManager::count(const InventoryItem& item) const {
  const InventoryGroup* group = group_of_(item);
  if (!group) return 0;
  auto found = group->items().find(item.name());
  return found == group->items().end() ? 0 : static_cast<int>(found->second.size());
}

InventoryGroup* InventoryManager::find_group(const std::string& kind) {
  auto found = groups_.find(kind);
  if (found == groups_.end()) return nullptr;
  // set_group and reset_group may have left the group with another game or none.
  found->second.set_game(game_);
  return &found->second;
}

std::shared_ptr<InventoryItem> InventoryManager::take(const InventoryItem& item) const {
  const InventoryGroup* group = group_of_(item);
  return group ? group->take(item) : nullptr;
}

bool InventoryManager::holds_use_kind(const InventoryItem& item) const {
  const InventoryGroup* group = group_of_(item);
  return group && group->holds_use_kind(item);
}

void InventoryManager::on_new_day() {
  std::vector<InventoryGroup> groups;
  for (const auto& entry : groups_) groups.push_back(entry.second);
  for (const InventoryGroup& group : groups) group.on_new_day();
}

void InventoryManager::set_group(const std::string& kind, const InventoryGroup& group) { groups_[kind] = group; }

// The dropped items are not flagged removed, and an empty group stays under the kind even if there
// was none before.
void InventoryManager::reset_group(const std::string& kind) { groups_[kind] = InventoryGroup(); }

int InventoryManager::add_listener(Listener listener) {
  int id = next_listener_id_++;
  listeners_[id] = std::move(listener);
  return id;
}

void InventoryManager::remove_listener(int id) { listeners_.erase(id); }

void InventoryManager::notify_changed() {
  // Over the ids of the moment: a listener may remove itself or another while being called.
  std::vector<int> ids;
  // A listener added during the round is not listed and waits for the next one.
  for (const auto& entry : listeners_) ids.push_back(entry.first);
  for (int id : ids) {
    auto found = listeners_.find(id);
    if (found == listeners_.end()) continue;
    Listener listener = found->second;  // a copy survives its own removal
    listener(*this);
  }
}

}  // namespace green_vale
}  // namespace zorel
