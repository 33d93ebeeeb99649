/*
 * Draws two kinds of two-part progress bar: a slice up to the current value, then a slice from
 * there to the next value. ProgressAnimSpot renders the last frames of two sprite sheets into
 * memory pictures at construction and copies slices of them when drawing, while
 * SkillUpProgressSpot tints one shared picture in two colours. Both read their layout from
 * property holders and turn fractions into pixels with round_pixels, where 1 stands for the whole
 * picture width. The second slice starts at the pixel where the first one ends, so there is
 * neither gap nor overlap between them.
 */
#include "game/hud/ProgressAnimSpot.h"

#include "core/lumora/skins/AnimationData.h"
#include "core/lumora/gui/AnimationSpot.h"
#include "core/lumora/properties/ValueUpdaters.h"
#include "engine/gfx/Graphics.h"
#include "engine/gfx/MemoryImage.h"
#include "game/app/GameResourceManager.h"
#include "game/hud/PixelRounding.h"

namespace zorel {
namespace green_vale {

namespace {

const char* const kGlass = "data/game/level_up/glass";
const char* const kBar = "data/game/level_up/progress";

// The spots keep the result as a plain pointer and do not delete it; they test it for null before
// use.
Nimb::Image* progress_image(const std::string& name) { return ResourceManager::instance().get_image("common", name); }

}  // namespace

ProgressAnimSpot::ProgressAnimSpot(lumora::Control* owner, const std::string& name)
    : bar_(progress_image(kBar)), holder_(this, owner, "root/level_up/progresses/" + name + "/progress", false, true) {
  // The skill rows name a shine of their icon's size; the statistics panel's level badge keeps the large one.
  glass_ = progress_image(holder_.get_value("glass", kGlass));
  // The updater receives the field's address, so a later edit of the property lands in anim_pos_
  // and the next draw uses it.
  anim_pos_ = holder_.get_position("anim_pos", math::Point2I(0, 0), properties::make_value_updater(&anim_pos_));
  value_picture_ = prepare_picture_("image");
  next_picture_ = prepare_picture_("image_next");
  track_ = progress_image(holder_.get_value("image_back", ""));
  // The spot's size comes from the bar picture, although on_draw paints only the prepared
  // pictures, the track and the glass.
  if (bar_ != nullptr) holder_.set_dimensions(math::Dimensions2I(bar_->GetWidth(), bar_->GetHeight()));
}

ProgressAnimSpot::~ProgressAnimSpot() = default;

// The animation's last frame, drawn once into a picture of one frame's size.
std::unique_ptr<Nimb::MemoryImage> ProgressAnimSpot::prepare_picture_(const std::string& key) {
  // A missing sheet gives a null picture. Because on_draw needs both pictures, one missing sheet
  // hides both slices and leaves only the track and the glass.
  Nimb::Image* sheet = progress_image(holder_.get_value(key, ""));
  if (sheet == nullptr) return nullptr;
  const float play_time = holder_.get_float("play_time", 1.0f);
  const int rows = holder_.get_int("rows", 1);
  lumora::AnimationSpot animation;
  // The sheet is one column of frames stacked vertically: 100 by 80 pixels with 4 rows makes
  // frames of 100 by 20.
  animation.set_animation(sheet, std::make_shared<lumora::AnimationRegularData>(sheet->GetWidth(), sheet->GetHeight(), 1, rows));
  animation.set_play_time(play_time);
  const math::Dimensions2I frame = animation.frame_data()->frame_size();
  auto picture = std::make_unique<Nimb::MemoryImage>();
  picture->Create(frame.width(), frame.height());
  // The picture is cleared first so that the frame is drawn onto an empty surface.
  picture->Clear();
  // A spot draws only while it plays: started, then held at its last frame.
  animation.play();
  animation.set_time(animation.play_time());
  animation.set_position(math::Point2I(0, 0));
  Nimb::Graphics g(picture.get());
  animation.draw(&g);
  return picture;
}

void ProgressAnimSpot::on_draw(Nimb::Graphics* g) {
  // The track goes first so that the slices cover it.
  if (track_ != nullptr) g->DrawImage(track_, anim_pos_.x(), anim_pos_.y());
  if (value_picture_ && next_picture_) {
    const float w = static_cast<float>(value_picture_->GetWidth());
    // With a width of 100, a value of 0.4 and a next value of 0.65, filled is 40. The first slice
    // copies columns 0 to 39, and the second starts at column 40 of its own picture, is 25 wide
    // and is drawn 40 pixels further right. When both values are equal the second width is 0 and
    // no gain shows.
    const int filled = round_pixels(w * value_);
    g->DrawImageSrc(value_picture_.get(), anim_pos_.x(), anim_pos_.y(),
                    Nimb::Rect(0, 0, filled, value_picture_->GetHeight()));
    g->DrawImageSrc(next_picture_.get(), anim_pos_.x() + filled, anim_pos_.y(),
                    Nimb::Rect(filled, 0, round_pixels(w * (next_value_ - value_)), next_picture_->GetHeight()));
  }
  if (glass_ != nullptr) g->DrawImage(glass_, position().x(), position().y());
}

SkillUpProgressSpot::SkillUpProgressSpot(lumora::Control* owner, const std::string& name)
    : background_(progress_image("data/game/level_up/special_skills/progress_back")),
      glass_(progress_image(kGlass)),
      bar_(progress_image(kBar)),
      holder_(this, owner, "root/game_screen/special_skill_up/progress", false, true),
      own_holder_("root/game_screen/special_skill_up/progress/" + name, true) {
  if (background_ != nullptr)
    holder_.set_dimensions(math::Dimensions2I(background_->GetWidth(), background_->GetHeight()));
  // The gain's colour comes from the node shared by all names, while the value's colour below
  // comes from the node of this spot's own name.
  next_color_ = holder_.get_color("next_progress_color", Nimb::Color(255, 0, 0, 255),
                                  properties::make_value_updater(&next_color_));
  bar_offset_ = holder_.get_position("progress_pos", math::Point2I(0, 0), properties::make_value_updater(&bar_offset_));
  color_ = own_holder_.get_color("progress_color", Nimb::Color(255, 255, 255, 255),
                                 properties::make_value_updater(&color_));
}

void SkillUpProgressSpot::on_draw(Nimb::Graphics* g) {
  const math::Point2I p = position();
  if (background_ != nullptr) g->DrawImage(background_, p.x(), p.y());
  const math::Point2I b(p.x() + bar_offset_.x(), p.y() + bar_offset_.y());
  // With both values at zero the tinted slices are skipped, but the background and the glass are
  // still drawn.
  if (bar_ != nullptr && (value > 0.0f || next_value > 0.0f)) {
    const float w = static_cast<float>(bar_->GetWidth());
    const int h = bar_->GetHeight();
    // Blitted straight onto the target, so the context's translation is added here.
    const int x = round_pixels(static_cast<float>(b.x()) + g->mTransX);
    const int y = round_pixels(static_cast<float>(b.y()) + g->mTransY);
    const int filled = round_pixels(w * value);
    // Both slices come from the same picture and differ only in tint. At a width of 80, a value of
    // 0.25 and a next value of 0.5, columns 0 to 19 take color_ and columns 20 to 39 take
    // next_color_.
    g->mDestImage->Blt(bar_, x, y, Nimb::Rect(0, 0, filled, h), color_, 0);
    g->mDestImage->Blt(bar_, x + filled, y, Nimb::Rect(filled, 0, round_pixels(w * (next_value - value)), h),
                       next_color_, 0);
  }
  // The glass is drawn last, at the bar's offset rather than the background's corner, so that it
  // lies over both tints.
  if (glass_ != nullptr) g->DrawImage(glass_, b.x(), b.y());
}

}  // namespace green_vale
}  // namespace zorel
