#include "game/hud/HeartProgress.h"

#include <algorithm>

#include "core/lumora/properties/ValueUpdaters.h"
#include "engine/gfx/Graphics.h"
#include "engine/gfx/Image.h"
#include "game/app/GameResourceManager.h"
#include "game/app/ImageHelpers.h"
#include "game/hud/PixelRounding.h"

namespace zorel {
namespace green_vale {

namespace {
// The clip of the hearts blended straight onto the target: the game's window.
const Nimb::Rect kWindowClip(0, 0, 800, 600);
}  // namespace

HeartProgress::HeartProgress(const std::string& path) : holder_(path, true) {
  max_hearts_ = holder_.get_int("max_hearts", 0, properties::make_value_updater(&max_hearts_));
  center_offset_ = holder_.get_offset("center_offset", math::Vector2I(0, 0),
                                      properties::make_value_updater(&center_offset_));
  holder_.get_value("image", "",
                    properties::make_property_value_updater<const std::string&>(
                        [this](const std::string& name) { set_image_(name); }));
}

void make_day_hearts_ready_to_draw() {
  for (const char* row :
       {kAttackBugHearts, kAttackStrongBugHearts, kAttackPlantHearts, kPlantHungerHearts, kHelperHungerHearts})
    make_ready_to_draw(HeartProgress(row).image());
}

void HeartProgress::set_image_(const std::string& name) { image_ = ResourceManager::instance().get_image("common", name); }

void HeartProgress::set_alpha(float alpha) { alpha_ = std::min(1.0f, std::max(0.0f, alpha)); }

void HeartProgress::draw(Nimb::Graphics* g) {
  // A negative heart count would make the per-heart amount negative and the row endless:
  // it counts as none.
  const int max_hearts = std::max(0, max_hearts_);
  if ((max_hearts == 0 && alpha_ == 0.0f) || image_ == nullptr) return;
  const int w = image_->GetWidth(), h = image_->GetHeight();
  float per_heart = 1.0f;
  if (static_cast<float>(max_hearts) < total_) per_heart = total_ / static_cast<float>(max_hearts);
  const int count = static_cast<int>(value_ / per_heart) + 1;
  int x = position_.x() - (w * count) / 2 + center_offset_.x();
  const int y = position_.y() + center_offset_.y();

  const bool plain = alpha_ == 1.0f;
  const Nimb::Color tint(255, 255, 255, round_pixels(alpha_ * 255.0f));
  const int tx = static_cast<int>(g->mTransX), ty = static_cast<int>(g->mTransY);
  const Nimb::Rect whole(0, 0, w, h);
  // Whole hearts are blended through the context, which keeps them to its clip: the screen
  // draws only a changed part, and no pixel outside it may change.
  Nimb::Graphics tinted(*g);
  tinted.SetColor(tint);
  tinted.SetColorizeImages(true);
  tinted.SetDrawMode(0);
  for (float rest = value_; rest > 0.0f; rest -= per_heart, x += w) {
    if (per_heart < rest) {
      if (plain)
        g->DrawImage(image_, x, y);
      else
        tinted.DrawImage(image_, x, y);
      continue;
    }
    const float f = rest / per_heart;
    const int sw = round_pixels(static_cast<float>(w) * f), sh = round_pixels(static_cast<float>(h) * f);
    const int sx = x + (w - sw) / 2, sy = y + (h - sh) / 2;
    if (plain)
      g->DrawImageStretched(image_, sx, sy, sw, sh);
    else
      g->mDestImage->StretchBlt(image_, Nimb::Rect(sx + tx, sy + ty, sw, sh), whole,
                                kWindowClip.Intersection(g->mClipRect), tint, 0, false);
  }
}

}  // namespace green_vale
}  // namespace zorel
