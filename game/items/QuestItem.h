#pragma once
// An object that quests ask for: pests drop it on the field, a click within reach picks it
// up into the game's global inventory, where the quests count it.
#include <memory>
#include <set>
#include <string>

#include "core/math/Point2.h"
#include "game/items/InventoryItem.h"

namespace Nimb {
class Graphics;
class Image;
}  // namespace Nimb

namespace zorel {
namespace green_vale {

class Game;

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
  // The picture, fetched at its first use; null while none was found.
  Nimb::Image* image();

 private:

  std::string name_;
  math::Point2I position_{0, 0};
  Nimb::Image* image_ = nullptr;                // not owned
  std::shared_ptr<Nimb::Image> file_image_;     // the file picture, shared with the skin's cache
};

// Whether a quest item's name may name its picture file: one plain file name, so that no
// name read from a save reaches a file outside "data/quest_items/".
bool is_plain_file_name(const std::string& name);

// Makes ready to draw (make_ready_to_draw) the pictures of those of these objects a quest of
// the game asks for: the first one a pest drops would otherwise read its picture from its file
// inside a frame.
void make_quest_items_ready_to_draw(const Game& game, const std::set<std::string>& names);

}  // namespace green_vale
}  // namespace zorel
