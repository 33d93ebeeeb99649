/*
 * Holds a quest object's name and field position, draws it and saves it. The picture is found from
 * the name at the first call of image and kept until set_name drops it; read goes through
 * set_name, so a loaded item fetches its picture afresh. The picture itself is not saved.
 */
#include "game/items/QuestItem.h"

#include <exception>

#include "core/io/IStream.h"
#include "core/io/OStream.h"
#include "core/lumora/skins/Skin.h"
#include "core/lumora/skins/SkinSetup.h"
#include "engine/gfx/Graphics.h"
#include "engine/gfx/MemoryImage.h"
#include "game/app/ImageHelpers.h"
#include "game/items/ItemStreams.h"
#include "game/state/Game.h"

namespace zorel {
namespace green_vale {

bool is_plain_file_name(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\:") == std::string::npos;
}

std::shared_ptr<InventoryItem> QuestItem::clone() const {
  auto copy = std::make_shared<QuestItem>();
  // Only the name passes over: the copy stands at 0, 0 with no removed flag.
  copy->set_name(name_);
  return copy;
}

void QuestItem::set_name(const std::string& name) {
  name_ = name;
  image_ = nullptr;
  file_image_.reset();
}

Nimb::Image* QuestItem::image() {
  if (image_) return image_;
  lumora::Skin* skin = lumora::skin();
  if (!skin) return nullptr;
  try {
    image_ = skin->image("root/quest_items/" + name_);
  } catch (const std::exception&) {
    if (is_plain_file_name(name_)) {
      file_image_ = skin->shared_image("data/quest_items/" + name_);
      // A borrowed pointer: file_image_ must keep the picture alive as long as image_ points to
      // it.
      image_ = file_image_.get();
    }
  }
  // A null result is not remembered, so the next call searches again.
  return image_;
}

void make_quest_items_ready_to_draw(const Game& game, const std::set<std::string>& names) {
  for (const std::string& name : names) {
    if (!game.is_task_item(name)) continue;
    QuestItem item;
    item.set_name(name);
    make_ready_to_draw(item.image());
  }
}

void QuestItem::draw(Nimb::Graphics* g) {
  Nimb::Image* picture = image();
  if (!picture || !g) return;
  g->DrawImage(picture, position_.x() - picture->GetWidth() / 2, position_.y() - picture->GetHeight() / 2);
}

void QuestItem::write(io::OStream& out) const {
  io::write_int32(out, 0);
  InventoryItem::write(out);
  io::write_string(out, name_);
  write_point(out, position_);
}

void QuestItem::read(io::IStream& in) {
  int32_t version = 0;
  io::read_int32(in, version);
  InventoryItem::read(in);
  std::string name;
  in.read_string(name);
  set_name(name);
  read_point(in, position_);
}

}  // namespace green_vale
}  // namespace zorel
