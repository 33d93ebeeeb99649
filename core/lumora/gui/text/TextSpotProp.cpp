/*
 * Feeds a text spot from two property holders and the language skin. The bind_ method registers
 * updaters that push font, colour, alignment and effect values into the spot, while refresh_text
 * copies in the text named by text_path_. The updaters keep raw pointers to this object or its
 * spot, so the spot is created before the holders and outlives them. The appearing effect has no
 * clock of its own: it moves only when advance_appear is called with the elapsed time, and
 * restart_appear takes it back to the first character.
 */
#include "core/lumora/gui/text/TextSpotProp.h"

#include "core/lumora/config/ConfigKeys.h"
#include "core/lumora/gui/PropertySpotHolder.h"
#include "core/lumora/gui/TextSpot.h"
#include "core/lumora/properties/LumoraPropertyHolder.h"
#include "core/lumora/properties/LumoraVisualHoldersManager.h"
#include "core/lumora/properties/PropertyValueSelecters.h"
#include "core/lumora/properties/ValueUpdaters.h"
#include "core/lumora/skins/Skin.h"
#include "core/lumora/skins/SkinSetup.h"
#include "engine/gfx/ImageFont.h"

namespace zorel {
namespace lumora {

namespace {

// One choice list serves the whole program. It is read while a text is being constructed, so a
// list set later reaches only the texts built after that.
std::shared_ptr<properties::PropertyValueSelecter>& font_selecter() {
  static std::shared_ptr<properties::PropertyValueSelecter> selecter;
  return selecter;
}

// The index of a word in a list of three, or -1.
int word_index(const std::string& word, const char* first, const char* second, const char* third) {
  if (word == first) return 0;
  if (word == second) return 1;
  if (word == third) return 2;
  return -1;
}

properties::UpdaterPtr on_text(std::function<void(const std::string&)> apply) {
  return properties::make_property_value_updater<const std::string&>(std::move(apply));
}

}  // namespace

// The skin is asked first, even for an empty name; only a non-empty name it doesn't know is tried
// as a bitmap font. A failed load leaves font_ alone, so the bitmap font loaded before stays
// alive. The caller gets a plain pointer and doesn't own the font.
Nimb::Font* TextSpotProp::UniversalFontLoader::load(const std::string& name) {
  Skin* s = skin();
  if (s == nullptr) return nullptr;
  if (Nimb::Font* font = s->find_font(name)) return font;
  if (name.empty()) return nullptr;
  std::shared_ptr<Nimb::ImageFont> font = s->load_image_font(name);
  if (!font) return nullptr;
  font_ = font;
  return font_.get();
}

TextSpotProp::TextSpotProp(Control* parent, const std::string& property_path, const std::string& text_path,
                           const std::string& spot_manager_id, const std::string& property_manager_id)
    : TextSpotProp(parent, property_path, text_path, nullptr, spot_manager_id, property_manager_id) {}

TextSpotProp::TextSpotProp(Control* parent, const std::string& property_path, const std::string& text_path,
                           std::shared_ptr<FontLoader> font_loader, const std::string& spot_manager_id,
                           const std::string& property_manager_id)
    : spot_(std::make_shared<TextSpot>()),
      font_loader_(std::move(font_loader)),
      spot_holder_(std::make_unique<PropertySpotHolder>(spot_.get(), parent, property_path, false, spot_manager_id)),
      property_holder_(std::make_unique<LumoraPropertyHolder>(property_path, property_manager_id)),
      text_path_(text_path),
      history_(std::make_shared<UndoRedo>()) {
  bind_();
}

// The caret goes first, while the text path and the spot still exist. The editor was given plain
// pointers to the holder and the listener, so they are unregistered before the members are freed.
TextSpotProp::~TextSpotProp() {
  remove_edit_caret(*this);
  if (listener_) {
    if (LumoraVisualHoldersManager* editor = visual_holders_manager())
      editor->remove_event_listener(spot_holder_.get(), listener_.get());
  }
}

void TextSpotProp::bind_() {
  if (!font_loader_) font_loader_ = std::make_shared<UniversalFontLoader>();
  LumoraPropertyHolder& props = *property_holder_;
  // A name that gives no font leaves the spot with the font it had.
  props.get_value("font", "", on_text([this](const std::string& name) {
                    if (Nimb::Font* font = font_loader_->load(name)) spot_->set_font(font);
                  }));
  props.get_color("color", Nimb::Color(0, 0, 0, 255),
                  properties::make_property_value_updater(&TextSpot::set_color, spot_.get()));
  // The words map to 0, 1 and 2 in the order listed, so "center" sets 1. An unknown word gives -1
  // and the current alignment stays.
  props.get_value("align", "left", on_text([this](const std::string& word) {
                    const int align = word_index(word, "left", "center", "right");
                    if (align >= 0) spot_->set_align(align);
                  }));
  spot_holder_->get_value("rect_alignment_hor", "left", on_text([this](const std::string& word) {
                            const int align = word_index(word, "left", "center", "right");
                            if (align >= 0) spot_->set_rect_alignment_hor(align);
                          }));
  spot_holder_->get_value("rect_alignment_ver", "top", on_text([this](const std::string& word) {
                            const int align = word_index(word, "top", "center", "bottom");
                            if (align >= 0) spot_->set_rect_alignment_ver(align);
                          }));
  LumoraVisualHoldersManager* editor = visual_holders_manager();
  // The option is read once, here: switching it on later doesn't give an existing text an editor.
  if (editor != nullptr && config_keys::can_edit_text.get()) {
    listener_ = std::make_unique<TextSpotPropEventListener>(this);
    editor->add_event_listener(spot_holder_.get(), listener_.get());
  }
  if (PropertyValueSelecters* selecters = property_value_selecters()) {
    if (font_selecter()) selecters->add(props.name(), "font", font_selecter());
    const std::string name = spot_holder_->name();
    selecters->add(name, "rect_alignment_hor", std::make_shared<properties::RectHorAligmentPropertyValueSelecter>());
    selecters->add(name, "rect_alignment_ver", std::make_shared<properties::RectVerAligmentPropertyValueSelecter>());
    selecters->add(name, "align", std::make_shared<properties::RectHorAligmentPropertyValueSelecter>());
  }
  // Each of the two effect properties arrives alone, so its updater passes the stored value of the
  // other one along with it.
  props.get_int("chars_per_time", 0, properties::make_property_value_updater<int>([this](int count) {
                  set_appear_(count, time_appear_);
                }));
  props.get_float("time_appear", 0.0f, properties::make_property_value_updater<float>([this](float time) {
                    set_appear_(chars_per_time_, time);
                  }));
  refresh_text();
}

// Stores both effect values together and starts the effect over, so a live change of either
// property replays the text from its first character.
void TextSpotProp::set_appear_(int chars_per_time, float time_appear) {
  chars_per_time_ = chars_per_time;
  time_appear_ = time_appear;
  // A period below zero would never be used up by the reveal loop: no effect, as with 0.
  appearing_ = time_appear_ > 0.0f;
  if (!appearing_) {
    // Switched off: the whole text shows again.
    spot_->set_fading_chars(0, 0.0f);
    spot_->set_visible_chars(static_cast<int>(spot_->text().size()));
  }
  restart_appear();
}

// An empty path or a missing skin leaves the spot's text untouched. A path the skin doesn't know
// is entered there with an empty text before it is read.
void TextSpotProp::refresh_text() {
  if (text_path_.empty()) return;
  Skin* s = skin();
  if (s == nullptr) return;
  if (!s->text_exist(text_path_)) s->set_text(text_path_, std::wstring());
  spot_->set_text(s->text(text_path_));
}

std::wstring TextSpotProp::shown_text() const { return spot_->text(); }

// Setting the same path again does nothing, so it doesn't replay the effect. The caret has to be
// taken out before text_path_ changes, since its removal works on the text that the path names.
void TextSpotProp::set_text_path(const std::string& path) {
  if (path == text_path_) return;
  if (caret_shown_ && !text_path_.empty() && config_keys::can_edit_text.get()) remove_edit_caret(*this);
  text_path_ = path;
  refresh_text();
  restart_appear();
}

void TextSpotProp::restart_appear() {
  if (!appearing_) return;
  timer_ = 0.0f;
  fraction_ = 0.0f;
  shown_chars_ = 0;
  chars_per_step_ = chars_per_time_;
  spot_->set_fading_chars(chars_per_time_, 0.0f);
  spot_->set_visible_chars(0);
}

// Whole periods become fully shown characters and the remainder becomes the fade of the next
// group. With a period of 0.5, 3 characters per period and a timer at 1.2, the loop runs twice:
// the timer drops to 0.2, 6 characters are shown and the fraction is 0.2 / 0.5 = 0.4. The loop
// ends only because the period is above zero, which appearing_ guarantees.
void TextSpotProp::advance_appear(float dt) {
  if (!appearing_) return;
  timer_ += dt;
  while (time_appear_ < timer_) {
    timer_ -= time_appear_;
    shown_chars_ += chars_per_time_;
  }
  fraction_ = timer_ / time_appear_;
  spot_->set_visible_chars(shown_chars_);
  spot_->set_fading_chars(chars_per_step_, fraction_);
}

// Characters still fading in don't count. With 3 per period, a text of 7 is incomplete at 6 and
// complete at 9, as the count may run past the end.
bool TextSpotProp::is_appear_complete() const {
  return shown_chars_ >= static_cast<int>(spot_->text().size());
}

void TextSpotProp::set_on_text_changed(std::function<void()> handler) { spot_->set_on_text_changed(std::move(handler)); }

void TextSpotProp::set_font_selecter(std::shared_ptr<properties::PropertyValueSelecter> selecter) {
  font_selecter() = std::move(selecter);
}

}  // namespace lumora
}  // namespace zorel
