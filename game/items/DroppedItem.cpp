/*
 * Keeps a prize's state, draws it and tests points against it. Copying, cloning and reading all go
 * through load, which binds the named configuration to callbacks that write into this object's own
 * fields. The image callback finds the picture and makes the hit mask from the first one found.
 * Drawing and hit testing both centre the picture on the position.
 */
#include "game/items/DroppedItem.h"

#include "core/io/IStream.h"
#include "core/io/OStream.h"
#include "core/lumora/properties/LumoraPropertyHolder.h"
#include "core/lumora/properties/ValueUpdaters.h"
#include "core/lumora/skins/Skin.h"
#include "core/lumora/skins/SkinSetup.h"
#include "engine/gfx/Graphics.h"
#include "engine/gfx/MemoryImage.h"
#include "game/app/GameResourceManager.h"
#include "game/app/ImageHelpers.h"
#include "game/items/ItemStreams.h"
#include "game/state/GameServices.h"

namespace zorel {
namespace green_vale {

DroppedItem::DroppedItem() = default;
DroppedItem::~DroppedItem() = default;

DroppedItem::DroppedItem(const DroppedItem& other)
    : InventoryItem(other),
      VisualObject(other),
      name_(other.name_),
      folder_(other.folder_),
      image_name_(other.image_name_),
      position_(other.position_),
      on_top_(other.on_top_),
      value_(other.value_),
      image_(other.image_),
      mask_(other.mask_ ? copy_image(other.mask_.get()) : nullptr) {
  // A source that was never loaded has no configuration to bind, so the plain field copy is
  // enough.
  if (!other.holder_) return;
  load(name_);
  // load has just cleared this flag, so it is taken from the source again.
  on_top_ = other.on_top_;
}

std::shared_ptr<InventoryItem> DroppedItem::clone() const {
  // Only the name carries over: the clone starts at 0, 0 with its value from the configuration.
  auto copy = std::make_shared<DroppedItem>();
  copy->load(name_);
  return copy;
}

void DroppedItem::load(const std::string& name) {
  name_ = name;
  folder_holder_ = std::make_shared<lumora::LumoraPropertyHolder>("root/dropped_items/dropped_item_folder", true);
  // The folder is bound before the image, because set_image joins folder_ and the image name at
  // once: with the default folder, "coin" becomes "data/prize_items/coin".
  folder_holder_->get_value("dropped_items_folder", "data/prize_items/", properties::make_value_updater(&folder_));
  holder_ = std::make_shared<lumora::LumoraPropertyHolder>("root/dropped_items/" + name, true);
  holder_->get_value("image", "", properties::make_property_value_updater<const std::string&>(
                                      [this](const std::string& text) { set_image(text); }));
  holder_->get_int("value", value_, properties::make_value_updater(&value_));
  on_top_ = false;
}

void DroppedItem::set_image(const std::string& image_name) {
  image_name_ = image_name;
  image_ = ResourceManager::instance().get_image("common", folder_ + image_name);
  if (!image_) {
    GameServices::report_error("Error", name_);
    if (lumora::Skin* skin = lumora::skin()) image_ = skin->find_image("root/prize_items/default");
  }
  if (!mask_ && image_) mask_ = copy_image(image_);
}

void DroppedItem::draw(Nimb::Graphics* g) {
  if (!image_ || !g) return;
  g->DrawImage(image_, position_.x() - image_->GetWidth() / 2, position_.y() - image_->GetHeight() / 2);
}

bool DroppedItem::hit_test(const math::Point2I& point) const {
  if (!image_) return false;
  // The corner must match the one in draw. A 40 by 40 picture at 100, 100 starts at 80, 80, so
  // point 85, 90 is pixel 5, 10, which is index 405 in a mask of that width.
  int left = position_.x() - image_->GetWidth() / 2;
  int top = position_.y() - image_->GetHeight() / 2;
  int x = point.x() - left;
  int y = point.y() - top;
  if (x < 0 || y < 0 || x >= image_->GetWidth() || y >= image_->GetHeight()) return false;
  if (!mask_) return true;
  if (x >= mask_->GetWidth() || y >= mask_->GetHeight()) return false;  // the mask kept an older, smaller picture
  return (mask_->GetBits()[y * mask_->GetWidth() + x] >> 24) != 0;
}

void DroppedItem::write(io::OStream& out) const {
  io::write_int32(out, 0);
  InventoryItem::write(out);
  io::write_string(out, name_);
  write_point(out, position_);
  io::write_bool(out, on_top_);
  io::write_int32(out, value_);
}

void DroppedItem::read(io::IStream& in) {
  int32_t version = 0;
  io::read_int32(in, version);
  InventoryItem::read(in);
  std::string name;
  in.read_string(name);
  read_point(in, position_);
  io::read_bool(in, on_top_);
  io::read_int32(in, value_);
  // Binding comes last, so the value just read serves as the default when the configuration names
  // none.
  load(name);
}

void make_prizes_ready_to_draw(const std::vector<std::string>& names) {
  for (const std::string& name : names) {
    DroppedItem prize;
    prize.load(name);
    // The prize does not own its picture, so it can go at the end of each pass.
    make_ready_to_draw(prize.image());
  }
}

}  // namespace green_vale
}  // namespace zorel
