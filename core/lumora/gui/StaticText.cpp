/*
 * Feeds a text spot from the skin or from editable properties and drives its typewriter effect.
 * The typing state lives in the control and is pushed to the spot as two counts and a fade factor,
 * so update_typing() must be called with the elapsed time for the text to appear.
 */
#include "core/lumora/gui/StaticText.h"

#include "core/lumora/properties/PropertyControlHolder.h"
#include "core/lumora/properties/ValueUpdaters.h"
#include "core/lumora/skins/Skin.h"
#include "core/lumora/skins/SkinSetup.h"

namespace zorel {
namespace lumora {

StaticText::StaticText() = default;
StaticText::StaticText(Control* parent) : BasicStatic(parent, std::string()) {}
StaticText::StaticText(const std::string& path) : BasicStatic(path) {
  if (!path.empty()) load_from_skin_(path);
}
StaticText::StaticText(Control* parent, const std::string& path) : BasicStatic(parent, path) {
  if (!path.empty()) load_from_skin_(path);
}
// Defined here because the header only forward-declares PropertyControlHolder, and deleting
// holder_ needs the full type.
StaticText::~StaticText() = default;

void StaticText::load_from_skin_(const std::string& path) {
  Skin* main = skin();
  if (text_property_holders_enabled()) {
    // The updaters given to the holder point at this control and its spot. holder_ is declared
    // after spot_, so it is destroyed first.
    holder_ = std::make_unique<PropertyControlHolder>(this, path, lang_manager_id);
    holder_->get_value("font", "", properties::make_property_value_updater<const std::string&>([this](const std::string& id) {
                         Skin* s = skin();
                         set_font(s ? s->find_font(id) : nullptr);
                       }));
    holder_->get_color("color", Nimb::Color(0, 0, 0, 255),
                       properties::make_property_value_updater(&TextSpot::set_color, &spot_));
    const math::Dimensions2I size = holder_->get_dimensions();
    spot_.set_dimensions(size);
    set_dimensions(size);
    return;
  }
  if (main == nullptr) return;
  const math::Dimensions2I size = main->dimensions(path);
  spot_.set_dimensions(size);
  set_dimensions(size);
  spot_.set_text(main->text(path));
  try {
    Nimb::Font* font = main->font_by_path(path + "/font");
    spot_.set_font(font ? font : main->find_font(path + "/font"));
  } catch (const std::exception&) {
    // A font id that is not loaded leaves the text without a font; its owner may set one.
  }
  spot_.set_color(main->color(path));
}

void StaticText::set_text(const std::wstring& text) {
  spot_.set_text(text);
  // Must follow the spot's set_text(), which sets the visible count itself; the restart puts it
  // back to 0 while typing is on.
  restart_typing_();
  mark_dirty();
}

void StaticText::set_font(Nimb::Font* font) {
  spot_.set_font(font);
  mark_dirty();
}

void StaticText::set_color(const Nimb::Color& color) {
  const Nimb::Color& now = spot_.color();
  if (now.red == color.red && now.green == color.green && now.blue == color.blue && now.alpha == color.alpha) return;
  spot_.set_color(color);
  mark_dirty();
}

// The spot first takes the control's width, which is what the lines wrap at, then shrinks or grows
// to the laid-out block, and the control follows.
void StaticText::fit_to_text() {
  spot_.set_dimensions(dimensions());
  spot_.adjust_dimensions();
  set_dimensions(spot_.dimensions());
}

void StaticText::set_typing(int chars_per_step, float period) {
  // A period below zero would never be used up by the reveal loop: it switches the effect
  // off like 0.
  typing_ = period > 0.0f;
  chars_per_step_ = chars_per_step;
  period_ = period;
  restart_typing_();
}

void StaticText::restart_typing_() {
  if (!typing_) return;
  elapsed_ = 0.0f;
  fade_factor_ = 0.0f;
  visible_chars_ = 0;
  fading_chars_ = chars_per_step_;
  spot_.set_fading_chars(fading_chars_, fade_factor_);
  spot_.set_visible_chars(visible_chars_);
}

void StaticText::update_typing(float dt) {
  if (!typing_) return;
  elapsed_ += dt;
  // Uses up whole periods and keeps the rest for the fade. With a period of 0.5 and 1.25 elapsed,
  // two steps are revealed, 0.25 remains and the fade factor is 0.5.
  while (period_ < elapsed_) {
    elapsed_ -= period_;
    visible_chars_ += chars_per_step_;
  }
  fade_factor_ = elapsed_ / period_;
  spot_.set_visible_chars(visible_chars_);
  spot_.set_fading_chars(fading_chars_, fade_factor_);
  // Goes on past the end of the text so that the last characters are also drawn at full colour.
  // For 10 characters at 4 a step, counts 4, 8 and 12 still ask for a drawing and 16 does not.
  if (visible_chars_ < static_cast<int>(spot_.text().size()) + fading_chars_) mark_dirty();
}

void StaticText::show_all_chars() {
  visible_chars_ = static_cast<int>(spot_.text().size());
  spot_.set_visible_chars(visible_chars_);
  mark_dirty();
}

}  // namespace lumora
}  // namespace zorel
