#pragma once
// A farm storage that grows by levels: the product crates and the water barrels. Each level
// is a definition from the location document (the farm's named obstacle that shows it, the
// picture's top-left, the rows the fill rises over, the capacity it adds and its shop price);
// each installed level is one gauge picture on the field. The storage does not hold the items
// itself: they live in the farm's inventory, and the storage compares their number with its
// capacity, shows the fill and drops what no longer fits when the capacity shrinks.
//
// The two storages differ only in the items they count, how the excess leaves, the skin
// pictures, the document element they read and the quest limit's test; the rest is here.
#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "core/math/Dimensions2.h"
#include "core/math/Point2.h"
#include "game/items/VisualObject.h"

namespace zorel {
namespace io {
class IStream;
class OStream;
}  // namespace io
namespace lumora {
namespace xml {
class Node;
}
}  // namespace lumora

namespace green_vale {

class ChangeCapacityObject;
class Farm;

struct StorageLevel {
  std::string object;  // the farm's named obstacle of the level, also the key of its pictures
  math::Point2I position{0, 0};  // top-left of the level picture
  int progress_height = 0;
  int capacity = 0;
  int price = 0;
};

class LevelStorage : public VisualObject {
 public:
  // What tells the two storages apart.
  struct Style {
    const char* image_root;         // "root/product_storage/"
    const char* background;         // "storage"
    const char* fill;               // "content"
    const char* document_element;   // "product_storage"
    const char* item_kind;          // the inventory group counted: "product"
    bool clamp_fill;                // the fill shown is clamped to [0, 1]
  };

  ~LevelStorage() override;
  LevelStorage(const LevelStorage&) = delete;
  LevelStorage& operator=(const LevelStorage&) = delete;

  // Definitions.
  void clear_levels();
  void add_level_definition(const std::string& object, const math::Point2I& position, int progress_height,
                            int capacity, int price);
  // The levels of a location document's storage element: every child with "object",
  // "position", "progress_height", "capacity" and "price", in document order.
  void add_definitions_from(const lumora::xml::Node& element);
  // Installs the next level; the caller checks can_add_level first.
  void add_level();
  // Exactly n levels installed (at most all of them); the items beyond the new capacity go.
  void set_level(int n);
  virtual void set_max_level(int n) = 0;
  // Recomputes the fill from the items held and shows it.
  void refresh();

  // Sum of the capacities of the installed levels.
  int capacity() const;
  int level_count() const { return static_cast<int>(levels_.size()); }
  int installed_count() const { return static_cast<int>(pictures_.size()); }
  int level() const { return level_; }
  // The items held fill the capacity (always, without capacity).
  bool is_full() const { return held_count_() >= capacity(); }
  int level_number() const { return level_ + 1; }
  int max_level() const;
  int max_levels() const { return max_levels_; }
  bool can_add_level() const { return level_ + 1 < level_count(); }
  // 0 when no further level is defined.
  int next_level_price() const;
  // The definition's values; an index outside the definitions throws std::out_of_range.
  const std::string& level_name(int i) const { return levels_.at(static_cast<size_t>(i)).object; }
  math::Point2I level_position(int i) const { return levels_.at(static_cast<size_t>(i)).position; }
  int level_progress_height(int i) const { return levels_.at(static_cast<size_t>(i)).progress_height; }
  int level_capacity(int i) const { return levels_.at(static_cast<size_t>(i)).capacity; }
  // Refreshes, then the fill shown by installed picture i; 0 when i is not installed.
  float fill_of(int i);
  float fill() const { return fill_; }
  // A new gauge picture of definition i (installed or not) at its position, empty; the shop
  // shows the bought levels and the next one with these. Out of range throws.
  std::unique_ptr<ChangeCapacityObject> make_level_picture(int i) const;
  // Width and height of the last picture; 0 x 0 without pictures.
  math::Dimensions2I top_size() const;

  // 0 without pictures, else the bottom edge of the last one.
  int draw_order() override;
  void draw(Nimb::Graphics* g) override;

  // int32 version 2, level, float32 fill, int32 max_levels.
  void write(io::OStream& out) const;
  // Reads every version; the definitions come again from the location document.
  void read(io::IStream& in);

 protected:

  LevelStorage(Farm* farm, const Style& style);

  Farm* farm() const { return farm_; }
  // After a read has taken the definitions from the document, before the pictures are
  // rebuilt.
  virtual void after_read_() {}
  void set_max_levels_(int n) { max_levels_ = n; }

 private:
  // The items of the storage's kind in the farm's inventory.
  int held_count_() const;
  // Marks that many items removed, in the group's name order and each name's stored order,
  // then lets the game purge them.
  void remove_excess_(int excess);
  void rebuild_();
  void spread_fill_();
  void show_level_obstacle_(const std::string& name);
  void hide_level_obstacle_(const std::string& name);

  Farm* farm_;  // not owned
  Style style_;
  int level_ = -1;
  float fill_ = 0;
  std::vector<StorageLevel> levels_;
  std::vector<std::shared_ptr<ChangeCapacityObject>> pictures_;
  int max_levels_ = INT_MAX;
};

// Picture i of n shows clamp(n * fill - i, 0, 1): the pictures share the fill equally,
// bottom level first, whatever their capacities.
float storage_picture_fill(float fill, int i, int n);

}  // namespace green_vale
}  // namespace zorel
