#pragma once
// A prize lying on the farm field: pests drop them, the altar too. A click within reach, or
// on an opaque pixel of its picture, lets the game grant the reward its name and value
// stand for. It is an item and, second, a field object.
#include <memory>
#include <string>
#include <vector>

#include "core/math/Point2.h"
#include "game/items/InventoryItem.h"
#include "game/items/VisualObject.h"

namespace Nimb {
class Graphics;
class Image;
class MemoryImage;
}  // namespace Nimb

namespace zorel {
namespace lumora {
class LumoraPropertyHolder;
}

namespace green_vale {

class DroppedItem : public InventoryItem, public VisualObject {
 public:
  DroppedItem();
  ~DroppedItem() override;
  // The configuration is bound to this object's fields: a copy takes the source's fields (its
  // own copy of the hit mask) and binds the configuration again, to its own.
  DroppedItem(const DroppedItem& other);
  DroppedItem& operator=(const DroppedItem&) = delete;

  void write(io::OStream& out) const override;
  // Loads the configuration of the name read: the configured value wins, on_top ends false.
  void read(io::IStream& in) override;
  int buy_price() const override { return 0; }
  int sell_price() const override { return 0; }
  const char* name() const override { return name_.c_str(); }
  const char* kind() const override { return "dropped_item"; }
  std::shared_ptr<lumora::AnimationSpot> create_icon() const override { return nullptr; }
  std::shared_ptr<InventoryItem> clone() const override;
  bool is_available(Game&) const override { return false; }
  virtual bool is_on_top() const { return on_top_; }

  int draw_order() override { return position_.y(); }
  void draw(Nimb::Graphics* g) override;

  // Takes the name and binds its configuration under "root/dropped_items/<name>".
  void load(const std::string& name);
  void set_name(const std::string& name) { load(name); }
  // The "image" property's callback: the picture from the folder, or the default prize
  // picture after a message box naming the prize.
  void set_image(const std::string& image_name);
  void move_to(const math::Point2I& point) { position_ = point; }
  math::Point2I position() const { return position_; }
  int value() const { return value_; }
  int amount() const { return value_; }
  const std::string& image_name() const { return image_name_; }
  Nimb::Image* image() const { return image_; }
  void set_on_top(bool on_top) { on_top_ = on_top; }
  void set(bool on_top) { set_on_top(on_top); }
  // A click closer than this to the position reaches the prize.
  int pick_radius() const { return 20; }
  // Whether the point lies on an opaque pixel of the drawn picture.
  bool hit_test(const math::Point2I& point) const;

 private:
  std::string name_;
  std::string folder_;
  std::string image_name_;
  math::Point2I position_{0, 0};
  bool on_top_ = false;
  int value_ = 0;
  Nimb::Image* image_ = nullptr;  // not owned
  std::unique_ptr<Nimb::MemoryImage> mask_;
  std::shared_ptr<lumora::LumoraPropertyHolder> folder_holder_;
  std::shared_ptr<lumora::LumoraPropertyHolder> holder_;
};

// Makes ready to draw (make_ready_to_draw) the pictures of these prizes, loading them: a prize
// a pest leaves would otherwise read its picture from its file inside a frame.
void make_prizes_ready_to_draw(const std::vector<std::string>& names);

}  // namespace green_vale
}  // namespace zorel
