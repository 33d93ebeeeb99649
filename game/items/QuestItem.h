#pragma once
// An object that quests ask for: pests drop it on the field, a click within reach picks it
// up into the game's global inventory, where the quests count it.
#include <memory>
#include <string>

#include "core/math/Point2.h"
#include "game/items/InventoryItem.h"

namespace Nimb {
class Graphics;
class Image;
}  // namespace Nimb

namespace zorel {
namespace green_vale {

class QuestItem : public InventoryItem {
 public:
  QuestItem() = default;

  void write(io::OStream& out) const override;
  void read(io::IStream& in) override;
  int buy_price() const override { return 0; }
  int sell_price() const override { return 0; }
  const char* name() const override { return name_.c_str(); }
  const char* kind() const override { return "quest_item"; }
  std::shared_ptr<lumora::AnimationSpot> create_icon() const override { return nullptr; }
  std::shared_ptr<InventoryItem> clone() const override;
  bool is_available(Game&) const override { return false; }

  void set_name(const std::string& name);
  void set_position(const math::Point2I& point) { position_ = point; }
  math::Point2I position() const { return position_; }
  // Where it was dropped: its position.
  math::Point2I drop_data() const { return position_; }
  // A click closer than this to the position picks it up.
  int pick_radius() const { return 20; }
  // Centred on the position: the skin's "root/quest_items/<name>", else the file
  // "data/quest_items/<name>".
  void draw(Nimb::Graphics* g);

 private:
  // The picture, fetched when first drawn; null while none was found.
  Nimb::Image* find_image_();

  std::string name_;
  math::Point2I position_{0, 0};
  Nimb::Image* image_ = nullptr;                // not owned
  std::shared_ptr<Nimb::Image> file_image_;     // the file picture, shared with the skin's cache
};

// Whether a quest item's name may name its picture file: one plain file name, so that no
// name read from a save reaches a file outside "data/quest_items/".
bool is_plain_file_name(const std::string& name);

}  // namespace green_vale
}  // namespace zorel
