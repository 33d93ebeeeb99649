/*
 * Moves flowers between the table and the slots of the current farm's orders, one held flower at a
 * time. A move starts with take_at or take, goes on through move_to and snap, and ends in drop,
 * which alone changes slots and inventory. Until then a flower lifted from a slot still belongs to
 * its order, and source_order_ remembers which one. Picking up clears the target and the snap, so
 * set_target and snap have to follow it. The order of the list of loose flowers is also their
 * drawing order.
 */
#include "game/towns/BouquetItems.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "core/lumora/sound/SoundCache.h"
#include "engine/base/Random15.h"
#include "engine/gfx/Graphics.h"
#include "engine/gfx/Image.h"
#include "game/farm/Farm.h"
#include "game/session/GameRoot.h"
#include "game/farm/FarmBouquets.h"

namespace zorel {
namespace green_vale {

namespace {

// A fraction 0..1 of the game's 15-bit generator.

math::Point2I random_table_point() {
  // The y fraction is drawn before x; swapping the two calls would give other points from the same
  // generator sequence. A fraction of 0.5 for x gives 133 + 334 + 0.5, cut to 467.
  const float ry = Nimb::Rand15Fraction();
  const float rx = Nimb::Rand15Fraction();
  return math::Point2I(static_cast<int>(BouquetItems::table_width * rx + BouquetItems::table_x + 0.5f),
                       static_cast<int>(BouquetItems::table_height * ry + BouquetItems::table_y + 0.5f));
}

bool on_table(const math::Point2I& p) {
  // The left and top edges count as inside, the right and bottom ones do not: x runs from 334 to
  // 599 and y from 298 to 481.
  return p.x() >= BouquetItems::table_x && p.x() < BouquetItems::table_x + BouquetItems::table_width &&
         p.y() >= BouquetItems::table_y && p.y() < BouquetItems::table_y + BouquetItems::table_height;
}

void draw_scaled(Nimb::Graphics* g, Nimb::Image* image, const BouquetItem& flower) {
  if (!image) return;
  const float s = flower.scale();
  const float w = static_cast<float>(image->GetWidth()), h = static_cast<float>(image->GetHeight());
  // The position is the picture's centre, so the corner lies half the scaled size away. At scale
  // 1.25 a picture 32 wide is drawn 40 wide, and a centre at x 400 puts its left edge at 380.
  const int x = static_cast<int>(static_cast<float>(flower.position().x()) - s * w * 0.5f);
  const int y = static_cast<int>(static_cast<float>(flower.position().y()) - s * h * 0.5f);
  g->DrawImageStretched(image, x, y, static_cast<int>(s * w + 0.5f), static_cast<int>(s * h + 0.5f));
}

void draw_flower(Nimb::Graphics* g, BouquetItem& flower) {
  draw_scaled(g, flower.shadow_image(), flower);
  draw_scaled(g, flower.image(), flower);
}

}  // namespace

int flower_distance(const math::Point2I& a, const math::Point2I& b) {
  const double dx = a.x() - b.x(), dy = a.y() - b.y();
  return static_cast<int>(std::sqrt(dx * dx + dy * dy));
}

BouquetItems::BouquetItems(Game* game) : game_(game) {}

math::Point2I BouquetItems::free_point_() const {
  // The candidate farthest from every loose flower, out of twenty.
  math::Point2I choice = random_table_point();
  int best = 0;
  for (int i = 0; i < 20; ++i) {
    const math::Point2I candidate = random_table_point();
    // Each candidate is judged by its closest flower: with flowers 50 and 120 away it scores 50,
    // and the highest score wins. On an empty table the first candidate scores 1000, which no
    // later one can beat, so it is taken.
    int nearest = 1000;
    for (const std::shared_ptr<BouquetItem>& flower : flowers_)
      nearest = std::min(nearest, flower_distance(candidate, flower->position()));
    if (nearest > best) {
      best = nearest;
      choice = candidate;
    }
  }
  return choice;
}

void BouquetItems::add(std::shared_ptr<BouquetItem> flower) {
  if (!flower) return;
  // Removing it first keeps a flower from being listed twice; adding it again only moves it to the
  // end.
  flowers_.remove(flower);
  // The point (0, 0) marks a flower that has no place yet. It lies outside the table, so it cannot
  // clash with a place where a flower was put down.
  if (flower->position() == math::Point2I(0, 0)) {
    flower->set_position(free_point_());
    flower->store_position();
  }
  flowers_.push_back(std::move(flower));
}

void BouquetItems::remove_product(const std::shared_ptr<Product>& product) {
  for (auto it = flowers_.begin(); it != flowers_.end(); ++it) {
    auto* flower = dynamic_cast<ProductBouquetItem*>(it->get());
    if (flower && flower->product() == product) {
      // This is a plain pointer that does not keep the flower alive, so it is cleared before the
      // erase, which may release the last reference.
      if (tutorial_flower_ == flower) tutorial_flower_ = nullptr;
      if (dragged_ == *it) dragged_.reset();
      flowers_.erase(it);
      return;
    }
  }
}

bool BouquetItems::may_take_(const BouquetItem* flower) const {
  // While a tutorial flower is set, take_at can pick up no other one; take does not ask this.
  return tutorial_flower_ == nullptr || tutorial_flower_ == flower;
}

void BouquetItems::to_end_(const std::shared_ptr<BouquetItem>& flower) {
  flowers_.remove(flower);
  flowers_.push_back(flower);
}

bool BouquetItems::take_at(const math::Point2I& point) {
  target_ = nullptr;
  snapped_order_ = nullptr;
  dragged_.reset();
  std::shared_ptr<BouquetItem> best_flower;
  int best = 999999;
  for (const std::shared_ptr<BouquetItem>& flower : flowers_) {
    const int d = flower_distance(point, flower->position());
    const int radius = flower->radius();
    if (d > radius || !may_take_(flower.get()) || d >= best) continue;
    best = d;
    best_flower = flower;
    // A hit within half the radius ends the search at once, even if a later flower is nearer. With
    // radius 16, a distance of 7 stops here, while 8 is kept as the best so far and the search
    // goes on.
    if (d < radius / 2) break;
  }
  if (best_flower) {
    dragged_ = best_flower;
    to_end_(best_flower);
    source_order_ = nullptr;
    dragged_->set_scale(1.25f);
  } else if (std::shared_ptr<Farm> farm = game_->get_current_farm()) {
    // The slots are searched only when no loose flower was hit, so best still has its starting
    // value here.
    for (int o = 0; o < farm->bouquets_count(); ++o) {
      FarmBouquets& order = farm->bouquet(o);
      for (int i = 0; i < order.item_count(); ++i) {
        const std::shared_ptr<BouquetItem> flower = order.placed(i);
        if (!flower) continue;
        const int d = flower_distance(point, order.slot_position(i));
        if (d > flower->radius() || !may_take_(flower.get()) || d >= best) continue;
        best = d;
        dragged_ = flower;
        source_order_ = &order;
        // The wanted item of the flower's own slot becomes the target, so move_to shrinks the
        // flower as it nears the place it came from. The order keeps the flower until drop.
        target_ = order.item(i).get();
        target_point_ = order.slot_position(i);
      }
    }
  }
  if (!dragged_) return false;
  origin_ = dragged_->position();
  lumora::play_sound("data/sounds/flower_get", false, true);
  return true;
}

bool BouquetItems::take(const std::shared_ptr<BouquetItem>& flower) {
  target_ = nullptr;
  snapped_order_ = nullptr;
  dragged_.reset();
  if (flower) {
    dragged_ = flower;
    to_end_(flower);
    source_order_ = nullptr;
    dragged_->set_scale(1.25f);
  }
  if (!dragged_) return false;
  origin_ = dragged_->position();
  lumora::play_sound("data/sounds/flower_get", false, true);
  return true;
}

void BouquetItems::move_to(const math::Point2I& point) {
  if (!dragged_) return;
  // The pointer has to move more than 30 pixels from the slot to break the snap. Until then the
  // flower stays where snap put it and ignores the pointer.
  if (snapped_order_ && flower_distance(point, snapped_order_->slot_position(snapped_slot_)) > snap_distance)
    snapped_order_ = nullptr;
  if (!snapped_order_) dragged_->set_position(point);
  float scale = 1.25f;
  if (target_) {
    // Near the target the scale falls evenly from 1.25 at 30 pixels to 1.0 at the slot; at 15
    // pixels it is 1.125.
    const int d = flower_distance(dragged_->position(), target_point_);
    if (snapped_order_)
      scale = 1.0f;
    else if (d < snap_distance)
      scale = 1.0f + 0.25f * static_cast<float>(d) / static_cast<float>(snap_distance);
  }
  dragged_->set_scale(scale);
}

void BouquetItems::set_target(BouquetItem* wanted, const math::Point2I& point) {
  target_ = wanted;
  target_point_ = point;
}

void BouquetItems::snap(FarmBouquets* order, int slot) {
  if (!dragged_ || !order) return;
  dragged_->set_position(order->slot_position(slot));
  dragged_->set_scale(1.0f);
  snapped_order_ = order;
  snapped_slot_ = slot;
}

void BouquetItems::put_into_slot_(FarmBouquets& order, int slot, const std::shared_ptr<BouquetItem>& flower) {
  // A flower already in this slot must not be used a second time, as its product has left the
  // inventory.
  if (order.placed(slot) == flower) return;
  flower->use_in_bouquet();
  order.set_slot(flower, slot);
  flowers_.remove(flower);
  game_->purge_inventories();
}

int BouquetItems::take_out_of_order_(FarmBouquets& order, const std::shared_ptr<BouquetItem>& flower) {
  for (int i = 0; i < order.item_count(); ++i) {
    if (order.placed(i) != flower) continue;
    // The flower becomes loose again before its slot is emptied and its product goes back. The
    // result is the slot it left, or -1 with nothing changed if the order does not hold it.
    to_end_(flower);
    order.clear_item(i);
    flower->return_to_inventory(*game_);
    return i;
  }
  return -1;
}

FarmBouquets* BouquetItems::drop() {
  FarmBouquets* completed = nullptr;
  if (dragged_) {
    std::shared_ptr<BouquetItem> flower = dragged_;
    lumora::play_sound("data/sounds/flower_put", false, true);
    flower->set_scale(1.0f);
    if (snapped_order_) {
      // The old slot is emptied before the new one is filled, so a flower moved between slots
      // never sits in two. Dropped back on its own slot, it is taken out and put in again.
      if (source_order_) take_out_of_order_(*source_order_, flower);
      put_into_slot_(*snapped_order_, snapped_slot_, flower);
      if (snapped_order_->is_complete()) completed = snapped_order_;
      // Needed when put_into_slot_ returns early because the flower is already in the slot: take
      // has put it on the loose list, and that path does not remove it.
      flowers_.remove(flower);
    } else if (!on_table(flower->position())) {
      flower->set_position(origin_);  // a flower from a slot stays in it
    } else {
      flower->store_position();
      if (source_order_) take_out_of_order_(*source_order_, flower);
    }
    dragged_.reset();
  }
  snapped_order_ = nullptr;
  source_order_ = nullptr;
  return completed;
}

void BouquetItems::draw(Nimb::Graphics* g) {
  if (std::shared_ptr<Farm> farm = game_->get_current_farm()) {
    for (int o = 0; o < farm->bouquets_count(); ++o) {
      const FarmBouquets& order = farm->bouquet(o);
      for (int i = 0; i < order.item_count(); ++i) {
        const std::shared_ptr<BouquetItem> flower = order.placed(i);
        // A flower lifted from a slot is still placed there, so it is skipped here and drawn once,
        // at the end, above everything else.
        if (flower && flower != dragged_) draw_flower(g, *flower);
      }
    }
  }
  for (const std::shared_ptr<BouquetItem>& flower : flowers_)
    if (flower != dragged_) draw_flower(g, *flower);
  if (dragged_) draw_flower(g, *dragged_);
}

}  // namespace green_vale
}  // namespace zorel
