/*
 * Draws a quest holder's portrait, fades it and turns clicks on it into a call with the holder's
 * name. The derived controls differ in where picture and position come from; the shared base keeps
 * the alpha, the signed fade speed and a pixel copy for hit tests. Fading in or out only sets the
 * sign of the speed, and repeated calls of update then move the alpha. Input is accepted only at
 * an alpha of exactly 1, so a portrait in mid-fade ignores the pointer.
 */
#include "game/road/QuestHolderControls.h"

#include <algorithm>
#include <cmath>

#include "core/lumora/gui/Events.h"
#include "core/lumora/gui/TextTooltip.h"
#include "core/lumora/properties/LumoraPropertyHolder.h"
#include "core/lumora/properties/PropertyManagers.h"
#include "engine/gfx/Graphics.h"
#include "engine/gfx/MemoryImage.h"
#include "game/app/App.h"
#include "game/app/ImageHelpers.h"
#include "game/hud/RoadKit.h"

namespace zorel {
namespace green_vale {

namespace {

constexpr int kTalkCursor = 9;

// A village's people belong to its pictures: they go when the player moves on.
Nimb::Image* quest_picture(const std::string& location, const std::string& name) {
  // The large portrait asks for "talkers/" plus the holder's name, the same path the quest dialog
  // uses for its speaker.
  return road_image(location, "data/game/towns/quests/" + name);
}

}  // namespace

HolderPicture::HolderPicture(TownScreen* screen, const std::string& name, SelectAction select)
    : name_(name), select_(std::move(select)), screen_(screen) {}

HolderPicture::~HolderPicture() { remove_from_parent(); }

std::shared_ptr<lumora::Tooltip> HolderPicture::make_name_tag() const {
  std::shared_ptr<lumora::Tooltip> tag = lumora::make_text_tooltip("root/tooltip", road_text("root/characters/@" + name_));
  // At the pointer it would cross the face the player points at.
  tag->set_anchor(this);
  return tag;
}

// Keeps a drawn copy of the picture whose pixels on_opaque_pixel_ can read. The size is not set
// here, so callers set the dimensions to match. A null picture drops the copy, and no point hits
// any more.
void HolderPicture::set_picture_(Nimb::Image* image) {
  image_ = image;
  set_input_mask(image);
  hit_mask_.reset();
  if (!image) return;
  hit_mask_ = std::make_shared<Nimb::MemoryImage>();
  hit_mask_->Create(image->GetWidth(), image->GetHeight());
  Nimb::Graphics g(hit_mask_.get());
  g.DrawImage(image, 0, 0);
}

// Changes the direction and keeps the rate, so repeated calls do no harm. At the initial speed of
// 1 a full fade takes one second.
void HolderPicture::set_speed_sign_(bool positive) { speed_ = positive ? std::fabs(speed_) : -std::fabs(speed_); }

void HolderPicture::set_alpha(float alpha) {
  // Clamping lands on exactly 1, which the equality tests in accept_event and is_shown rely on:
  // 0.95 plus a step of 0.1 becomes 1, not 1.05. At either end the value stops changing, so
  // nothing more is marked for drawing.
  const float clamped = std::clamp(alpha, 0.0f, 1.0f);
  if (clamped != alpha_) mark_dirty();  // a fading portrait
  alpha_ = clamped;
}

void HolderPicture::update(float seconds) { set_alpha(alpha_ + speed_ * seconds); }

lumora::EventAcceptResult HolderPicture::accept_event(lumora::events::Event& event) {
  if (alpha_ != 1.0f || !image_) return false;
  return dynamic_cast<lumora::SelectPressEvent*>(&event) || dynamic_cast<lumora::PositionEvent*>(&event);
}

bool HolderPicture::on_opaque_pixel_(const math::Point2I& point) {
  // The bounds test must come before the casts: an offset of -3 would turn into 4294967293. A
  // point at (105, 48) on a control at (100, 40) reads pixel (5, 8).
  if (!hit_mask_ || !contains_point(point)) return false;
  const math::Point2I at = absolute_position();
  return !is_pixel_transparent(hit_mask_.get(), static_cast<uint32_t>(point.x() - at.x()),
                               static_cast<uint32_t>(point.y() - at.y()));
}

lumora::EventProcessResult HolderPicture::process_event(lumora::events::Event& event) {
  // An event that already has an acceptor is left alone, so one click does not reach two
  // overlapping portraits.
  if (event.acceptor()) return false;
  auto* cursor = dynamic_cast<lumora::CursorEvent*>(&event);
  if (!cursor || !on_opaque_pixel_(cursor->cursor_position())) return false;
  if (dynamic_cast<lumora::PositionEvent*>(&event)) {
    if (App* app = screen_->app()) app->get_cursor_drawer().set_mode(kTalkCursor);
    return true;
  }
  if (dynamic_cast<lumora::SelectPressEvent*>(&event)) {
    const std::string name = name_;  // the action may release this control
    SelectAction select = select_;
    // No member may be touched after this call. A click with no action set still counts as
    // handled.
    if (select) select(name);
    return true;
  }
  return false;
}

void HolderPicture::on_draw(Nimb::Graphics* g) {
  if (!image_ || alpha_ <= 0.0f) return;
  // The graphics stand at the control's origin already.
  draw_image_faded(g, image_, 0, 0, alpha_, 1 << 20, 1 << 20);
}

TownScreen::QuestHolderControl::QuestHolderControl(TownScreen* screen, const std::string& location,
                                                   const std::string& holder, SelectAction select)
    : HolderPicture(screen, holder, std::move(select)) {
  lumora::LumoraPropertyHolder layout("root/locations/" + location + "/quest_holders/" + holder, true);
  set_position(layout.get_position("position", math::Point2I(0, 0)));
  // These dimensions last only when there is no picture; set_image_ replaces them with the
  // picture's own size.
  set_dimensions(layout.get_dimensions("dimensions", math::Dimensions2I(0, 0)));
  set_image_(location, layout.get_value("image", ""));
  set_tooltip(make_name_tag());
}

void TownScreen::QuestHolderControl::set_image_(const std::string& location, const std::string& image_name) {
  Nimb::Image* image = image_name.empty() ? nullptr : quest_picture(location, image_name);
  if (image) set_dimensions(math::Dimensions2I(image->GetWidth(), image->GetHeight()));
  set_picture_(image);
}

void TownScreen::QuestHolderControl::fade_in() {
  set_speed_sign_(true);
  set_tooltip(make_name_tag());
}

// The name tag goes as soon as the fade begins, not at its end; fade_in makes a new one.
void TownScreen::QuestHolderControl::fade_out() {
  set_speed_sign_(false);
  set_tooltip(nullptr);
}

TownScreen::LargeQuestHolderControl::LargeQuestHolderControl(TownScreen* screen, const std::string& location,
                                                             const std::string& holder, SelectAction select)
    : HolderPicture(screen, holder, std::move(select)) {
  Nimb::Image* image = quest_picture(location, "talkers/" + holder);
  if (image) set_dimensions(math::Dimensions2I(image->GetWidth(), image->GetHeight()));
  set_picture_(image);
  lumora::LumoraPropertyHolder layout("root/town_screen/large_quest_holder", lumora::lang_property_manager_id);
  // Without a position property the control stays where it is.
  set_position(layout.get_position("position", position()));
}

bool TownScreen::LargeQuestHolderControl::is_shown() const { return is_visible() && alpha() == 1.0f; }

bool holder_y_less(const std::shared_ptr<TownScreen::QuestHolderControl>& a,
                   const std::shared_ptr<TownScreen::QuestHolderControl>& b) {
  // Compares top edges. Equal heights give false both ways, as a sort needs; neither pointer may
  // be null.
  return a->position().y() < b->position().y();
}

}  // namespace green_vale
}  // namespace zorel
