#pragma once
// The picture of a farm that follows the game's marks: the location document ties mark
// names to pictures and rectangles; the picture of the last entry whose mark is set is
// shown, and its rectangle is blocked on the walk grid. Entry 0 stands for "nothing shown".
#include <memory>
#include <string>
#include <vector>

#include "core/math/Dimensions2.h"
#include "core/math/Point2.h"
#include "game/items/VisualObject.h"

namespace Nimb {
class Image;
class MemoryImage;
}  // namespace Nimb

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

class Farm;

class MarksObstacleObject : public VisualObject {
 public:
  struct Entry {
    std::string mark;
    math::Point2I position;
    math::Dimensions2I dimensions;
    std::string image;  // a file path of the skin's shared image cache
  };

  MarksObstacleObject(Farm* farm, const std::string& name);
  ~MarksObstacleObject() override;

  int draw_order() override;
  void update(float dt);
  void draw(Nimb::Graphics* g) override;
  virtual void write(io::OStream& out) const;
  virtual void read(io::IStream& in);
  virtual void on_updated() {}
  virtual void on_refreshed() {}

  // Nothing shown, no entries; frees the rectangle it held.
  void clear();
  void add_entry(const std::string& mark, const math::Point2I& position, const math::Dimensions2I& dimensions,
                 const std::string& image);
  // Appends the entries of a marks_obstacle element; an entry without mark, position or
  // dimensions is skipped.
  void add_entries(const lumora::xml::Node& element);
  // Index 0 or less, or one past the entries, shows nothing. The rectangle of the entry
  // shown before is freed, so at most one entry blocks the walk grid.
  void show_entry(int index);
  void refresh();
  // The saved record, then the entries of the location document's first marks_obstacle
  // element. The saved walk grid already holds the current entry's rectangle.
  void load(io::IStream& in);

  const std::string& name() const { return name_; }
  int current() const { return current_; }
  const std::vector<Entry>& entries() const { return entries_; }
  Nimb::Image* image() const;
  math::Point2I current_position() const;

 private:
  void block_(int index, int delta);

  std::shared_ptr<Nimb::MemoryImage> image_;
  Farm* farm_;
  std::string name_;
  std::vector<Entry> entries_;
  int current_ = 0;
  int blocked_ = 0;  // the entry whose rectangle the walk grid holds; 0 for none
};

}  // namespace green_vale
}  // namespace zorel
