// A farm's bouquet order: its slots, its layout on the points of its size, its price and its
// drawing.
#include "game/farm/FarmBouquets.h"

#include <algorithm>
#include <map>

#include "core/lumora/properties/LumoraPropertyHolder.h"
#include "core/lumora/skins/SkinSetup.h"
#include "engine/gfx/Graphics.h"
#include "engine/gfx/Image.h"
#include "engine/gfx/MemoryImage.h"
#include "game/farm/CommonParam.h"

namespace zorel {
namespace green_vale {

namespace {

// The places of the flowers of an order of n, read once per size and kept for the run.
const std::vector<math::Point2I>& bouquet_points(int n) {
  // Inserting into a std::map does not move its other elements, so returned references stay valid
  // as further sizes are added.
  static std::map<int, std::vector<math::Point2I>> points;
  auto found = points.find(n);
  if (found != points.end()) return found->second;
  std::vector<math::Point2I>& made = points[n];
  lumora::Skin* skin = lumora::skin();
  for (int i = 1; i <= n; ++i) {
    const std::string element = "root/bouquets_screen/bouquet_points/c" + std::to_string(n) + "/p" + std::to_string(i);
    // Points read without a skin are stored as (0, 0) too, so the skin has to be loaded before the
    // first order of a size is laid out.
    made.push_back(skin ? skin->position(element) : math::Point2I(0, 0));
  }
  return made;
}

}  // namespace

FarmBouquets::FarmBouquets() = default;

void FarmBouquets::add_item(std::shared_ptr<BouquetItem> item) {
  items_.push_back(std::move(item));
  // Both lists grow together, which lets item_count() serve as the bound for the placed flowers as
  // well.
  placed_.emplace_back();
}

int FarmBouquets::item_count() const { return static_cast<int>(items_.size()); }

std::shared_ptr<BouquetItem> FarmBouquets::item(int slot) const {
  return slot >= 0 && slot < item_count() ? items_[static_cast<size_t>(slot)] : nullptr;
}

std::shared_ptr<BouquetItem> FarmBouquets::placed(int slot) const {
  return slot >= 0 && slot < item_count() ? placed_[static_cast<size_t>(slot)] : nullptr;
}

// A slot outside the order is ignored, and an empty pointer empties the slot. The flower is not
// compared with the wanted one here.
void FarmBouquets::set_slot(std::shared_ptr<BouquetItem> flower, int slot) {
  if (slot >= 0 && slot < item_count()) placed_[static_cast<size_t>(slot)] = std::move(flower);
}

// Removes only the placed flower; the wanted one stays, so the slot count does not change while a
// caller loops over the slots.
void FarmBouquets::clear_item(int slot) {
  if (slot >= 0 && slot < item_count()) placed_[static_cast<size_t>(slot)].reset();
}

bool FarmBouquets::is_complete() const {
  return std::all_of(placed_.begin(), placed_.end(), [](const std::shared_ptr<BouquetItem>& f) { return f != nullptr; });
}

// With the order at (100, 50) and the flower's place at (20, 30) this gives (120, 80). A slot
// outside the order gives the order's own point.
math::Point2I FarmBouquets::slot_position(int slot) const {
  const std::shared_ptr<BouquetItem> wanted = item(slot);
  const math::Point2I place = wanted ? wanted->position() : math::Point2I(0, 0);
  return math::Point2I(position_.x() + place.x(), position_.y() + place.y());
}

// Must run after the wanted flowers change, since the points, price factor and wrapper all depend
// on their number. Places are relative to the order, so moving it needs no new layout.
void FarmBouquets::recompute() {
  price_ = 0;
  laid_out_ = true;
  const int n = item_count();
  const std::vector<math::Point2I>& points = bouquet_points(n);
  int max_x = 0, max_y = 0, sum = 0;
  for (int i = 0; i < n; ++i) {
    BouquetItem* wanted = items_[static_cast<size_t>(i)].get();
    // An empty entry keeps its slot and its point but adds nothing to the extent or the price.
    if (!wanted) continue;
    wanted->set_position(points[static_cast<size_t>(i)]);
    if (Nimb::Image* image = wanted->image()) {
      max_x = std::max(max_x, wanted->position().x() + image->GetWidth());
      max_y = std::max(max_y, wanted->position().y() + image->GetHeight());
    }
    sum += wanted->price();
  }
  extent_ = math::Point2I(max_x, max_y);

  lumora::LumoraPropertyHolder size("root/bouquets/size_" + std::to_string(n), true);
  const float size_k = size.get_float("price_k", 1.0f);
  // The current offset and image path serve as defaults, so a size that does not set them keeps
  // the values the order already has.
  const math::Vector2I offset = size.get_offset("offset", math::Vector2I(offset_.x(), offset_.y()));
  offset_ = math::Point2I(offset.x(), offset.y());
  image_path_ = size.get_value("image", image_path_);
  lumora::Skin* skin = lumora::skin();
  wrapper_image_ = skin && !image_path_.empty() ? skin->shared_image(image_path_) : lumora::SharedImage();
  // Rounded once, after all factors: flowers worth 30 with a common factor of 1.2 and a size
  // factor of 1.1 make 39.6, so the price is 40.
  price_ = static_cast<int>(CommonParam::instance().get_bouquet_price_k() * static_cast<float>(sum) * size_k + 0.5f);
}

Nimb::Image* FarmBouquets::wrapper_image() const { return wrapper_image_.get(); }

void FarmBouquets::draw(Nimb::Graphics* g) const {
  // Three flowers are a posy without paper.
  if (item_count() > 3 && wrapper_image_)
    g->DrawImage(wrapper_image_.get(), offset_.x() + position_.x(), offset_.y() + position_.y());
  // The flowers are blitted straight to the destination image, which bypasses the graphics
  // translation, so it is added by hand below.
  const int tx = static_cast<int>(g->mTransX), ty = static_cast<int>(g->mTransY);
  const Nimb::Color faint(255, 255, 255, 150);
  for (const std::shared_ptr<BouquetItem>& wanted : items_) {
    Nimb::Image* image = wanted ? wanted->image() : nullptr;
    if (!image || !g->mDestImage) continue;
    const int w = image->GetWidth(), h = image->GetHeight();
    // Centres the picture on its point: place 20, translation 5, order at 100 and width 31 give
    // 125 - 15 = 110.
    const int x = wanted->position().x() + tx + position_.x() - w / 2;
    const int y = wanted->position().y() + ty + position_.y() - h / 2;
    // A corner that would fall left of or above the image is moved to 0, so the picture is shifted
    // inward rather than cut.
    g->mDestImage->Blt(image, std::max(0, x), std::max(0, y), Nimb::Rect(0, 0, w, h), faint, 0);
  }
}

}  // namespace green_vale
}  // namespace zorel
