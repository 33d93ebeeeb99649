#pragma once
// The inventories: the game's global one and one per farm. Items are grouped by kind word
// and, inside a group, listed by name; the number held of a name is the length of its list.
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <string>

#include "game/items/InventoryItem.h"

namespace zorel {
namespace io {
class IStream;
class OStream;
}  // namespace io

namespace green_vale {

class Game;

// Receives the first item of every list after a read, so that every name a save holds can
// be made again by name (the game hands its item creator's registration here).
using PrototypeSink = std::function<void(const InventoryItem&)>;

class InventoryGroup {
 public:
  using ItemList = std::list<std::shared_ptr<InventoryItem>>;
  using ItemMap = std::map<std::string, ItemList>;

  // Lists may be empty: removing from a missing name and re-keying leave empty lists until
  // the next remove_marked. Whoever shows a group skips them.
  const ItemMap& items() const { return items_; }
  int total_count() const;

  // Clears the removed flag; an item with a use kind replaces the first one of its list with
  // the same use kind; on_add runs when the group has a game.
  void add(std::shared_ptr<InventoryItem> item);
  // Up to n items of the item's name, front first, each flagged removed. The number removed.
  int remove(const InventoryItem& item, int n);
  // Erases flagged items and the names left without items; whether any item went.
  bool remove_marked();
  bool holds_use_kind(const InventoryItem& item) const;
  // The pointer under which this very object is held, or empty.
  std::shared_ptr<InventoryItem> take(const InventoryItem& item) const;
  // Files every item under its current name again (a plant that changed its kind).
  void rekey();
  void attach(const PrototypeSink& register_prototype) const;

  void write(io::OStream& out) const;
  // Replaces the lists it reads; stops at the first failure of the stream.
  void read(io::IStream& in);

  Game* game() const { return game_; }
  void set_game(Game* game) { game_ = game; }

 private:
  Game* game_ = nullptr;  // not owned; handed to the items' hooks
  ItemMap items_;
};

class InventoryManager {
 public:
  using Listener = std::function<void(InventoryManager&)>;

  explicit InventoryManager(Game* game);

  void write(io::OStream& out) const;
  // Replaces every group by the saved ones, then hands each list's first item to the sink
  // (none when it is empty). A damaged record fails the stream with a clear error.
  void read(io::IStream& in, const PrototypeSink& register_prototype = PrototypeSink());

  void add(std::shared_ptr<InventoryItem> item);
  // The item serves for its kind and name only. The number removed.
  int remove(const InventoryItem* item, int n);
  void remove_marked();
  int count(const InventoryItem& item) const;
  // Null when there is no group of that kind.
  InventoryGroup* find_group(const std::string& kind);
  std::shared_ptr<InventoryItem> take(const InventoryItem& item) const;
  bool holds_use_kind(const InventoryItem& item) const;
  // Calls every held item's day hook, over copies, so a hook may change the inventory.
  void on_new_day();
  void set_group(const std::string& kind, const InventoryGroup& group);
  void reset_group(const std::string& kind);

  // Listeners are called in ascending id order; ids are never reused.
  int add_listener(Listener listener);
  void remove_listener(int id);
  void notify_changed();

  Game* game() const { return game_; }
  const std::map<std::string, InventoryGroup>& groups() const { return groups_; }

 private:
  const InventoryGroup* group_of_(const InventoryItem& item) const;

  Game* game_;  // not owned
  std::map<std::string, InventoryGroup> groups_;
  std::map<int, Listener> listeners_;
  int next_listener_id_ = 0;
};

}  // namespace green_vale
}  // namespace zorel
