/*
 * Keeps the gauge pictures of a storage's bought levels, the next level on offer and a full
 * picture of that offer. rebuild makes them from the storage and has to run again when the number
 * of levels changes; follow_fill then updates the fills alone. draw and the hit tests work on
 * these kept pictures without asking the storage.
 */
#include "game/shop/StorageOffer.h"

#include "engine/gfx/Graphics.h"
#include "engine/gfx/MemoryImage.h"
#include "game/app/ImageHelpers.h"
#include "game/farm/ChangeCapacityObject.h"
#include "game/farm/LevelStorage.h"

namespace zorel {
namespace green_vale {

namespace {

// The picture drawn at (0, 0) into a new cleared image of its size, at the given progress.
std::unique_ptr<Nimb::MemoryImage> draw_alone(ChangeCapacityObject& picture, float progress) {
  // The picture is the live one the shop shows, so its position and progress are saved here and
  // put back after the drawing.
  const math::Point2I position = picture.get_position();
  const float kept = picture.get_progress();
  picture.set_position(math::Point2I(0, 0));
  picture.set_progress(progress);
  auto image = std::make_unique<Nimb::MemoryImage>();
  image->Create(picture.get_width(), picture.get_height());
  image->Clear();
  Nimb::Graphics g(image.get());
  picture.draw(g);
  picture.set_position(position);
  picture.set_progress(kept);
  return image;
}

}  // namespace

bool picture_contains(const ChangeCapacityObject& picture, const math::Point2I& point) {
  const math::Point2I& p = picture.get_position();
  // A picture at x 10 with width 5 holds 10 to 14, so pictures standing edge to edge never share a
  // point.
  return p.x() <= point.x() && point.x() < p.x() + picture.get_width() && p.y() <= point.y() &&
         point.y() < p.y() + picture.get_height();
}

StorageOffer::StorageOffer() = default;
StorageOffer::~StorageOffer() = default;

// Level indexes start at 0, so the offer's index equals the number shown: with 2 shown, levels 0
// and 1 are bought and level 2 is offered. keep_picture has no effect when there is an offer,
// since the picture is then drawn anew.
void StorageOffer::rebuild(LevelStorage& storage, int shown, bool offered, bool keep_picture) {
  offer_.reset();
  levels_.clear();
  for (int i = 0; i < shown; ++i) {
    std::shared_ptr<ChangeCapacityObject> level = storage.make_level_picture(i);
    level->set_progress(storage.fill_of(i));
    levels_.push_back(level);
  }
  if (offered) {
    offer_ = storage.make_level_picture(shown);
    offer_->set_progress(0.0f);
    make_picture_();
  } else if (!keep_picture) {
    picture_.reset();
  }
}

// Needs offer_ to be set. The offer is full just for this drawing and returns to its own progress.
void StorageOffer::make_picture_() { picture_ = draw_alone(*offer_, 1.0f); }

// Covers the levels of the last rebuild and leaves the offer's progress alone.
void StorageOffer::follow_fill(LevelStorage& storage) {
  for (size_t i = 0; i < levels_.size(); ++i) levels_[i]->set_progress(storage.fill_of(static_cast<int>(i)));
}

void StorageOffer::draw(Nimb::Graphics& g, float opacity) const {
  for (const auto& level : levels_) level->draw(g);
  if (!offer_) return;
  if (opacity >= 1.0f) {
    offer_->draw(g);
    return;
  }
  // Drawn into an image of its own first, so that the opacity applies to the finished picture as a
  // whole. This makes a new image at each faded draw.
  std::unique_ptr<Nimb::MemoryImage> faded = draw_alone(*offer_, offer_->get_progress());
  Nimb::Image* destination = g.mDestImage;
  const math::Point2I& at = offer_->get_position();
  draw_image_faded(&g, faded.get(), at.x(), at.y(), opacity, destination ? destination->GetWidth() : 0,
                   destination ? destination->GetHeight() : 0);
}

ChangeCapacityObject* StorageOffer::level_at(const math::Point2I& point, bool skip_full) const {
  // Searched backwards because draw paints the levels in ascending order: where two overlap, the
  // later one lies on top and is found first. Passing over a full one lets a level beneath it
  // answer.
  for (auto it = levels_.rbegin(); it != levels_.rend(); ++it) {
    if (skip_full && (*it)->get_progress() >= 1.0f) continue;
    if (picture_contains(**it, point)) return it->get();
  }
  return nullptr;
}

bool StorageOffer::is_over_offer(const math::Point2I& point) const { return offer_ && picture_contains(*offer_, point); }

}  // namespace green_vale
}  // namespace zorel
