/*
 * Shows a text button from label images rendered ahead: normal, active, selected and disabled.
 * Most setters only store a value and clear the rendered flag; the next state change or draw then
 * rebuilds the images, while a new text or a layout update rebuilds them at once. Skin properties
 * arrive through updaters that lead to the same setters or fields. State handlers choose the image
 * to show, and drawing puts it over the optional back image. A text that comes from a skin path
 * can be edited in place when the configuration allows it.
 */
#include "core/lumora/gui/text/StringButton.h"

#include <algorithm>

#include "core/TextConvert.h"
#include "core/lumora/config/ConfigKeys.h"
#include "core/lumora/gui/TextSpot.h"
#include "core/lumora/properties/LumoraVisualHoldersManager.h"
#include "core/lumora/properties/PropertyValueSelecters.h"
#include "core/lumora/properties/ValueUpdaters.h"
#include "core/lumora/skins/Skin.h"
#include "core/lumora/skins/SkinSetup.h"
#include "engine/app/NimbAppBase.h"
#include "engine/base/Transform.h"
#include "engine/gfx/Graphics.h"
#include "engine/gfx/MemoryImage.h"

namespace zorel {
namespace lumora {

namespace {

const char* const kDefaultSound = "data/sounds/buttons/simple_button_%state%";

Nimb::Font* find_font(const std::string& name) {
  Skin* s = skin();
  return s != nullptr ? s->find_font(name) : nullptr;
}

// The caller names T, the value type the updater passes on; F is deduced from the lambda.
template <typename T, typename F>
properties::UpdaterPtr calls(F apply) {
  return properties::make_property_value_updater<T>(std::function<void(T)>(std::move(apply)));
}

int screen_width() {
  if (Nimb::gApplication != nullptr) return Nimb::gApplication->mWidth;
  return screen_dimensions().width();
}

}  // namespace

void ResourceFontLoader::load_normal_font(const std::string& name) const { owner()->set_normal_font(find_font(name)); }
void ResourceFontLoader::load_active_font(const std::string& name) const { owner()->set_active_font(find_font(name)); }
void ResourceFontLoader::load_disabled_font(const std::string& name) const {
  owner()->set_disabled_font(find_font(name));
}

// Holds the rendered images and everything they are made from. The owner must be set before
// bind_properties_ runs, since that dereferences it.
struct StringButton::Impl {
  // Indexes looks only. Fonts and colors have three slots, so disabled is 3 here but 2 there.
  enum { kNormal, kActive, kSelected, kDisabled };

  std::unique_ptr<Nimb::MemoryImage> looks[4];
  SharedImage back_image;
  math::Vector2I back_offset{0, 0};
  // Not owned: it points into looks and must be set anew whenever they are rebuilt.
  Nimb::Image* current = nullptr;
  Nimb::Font* fonts[3] = {nullptr, nullptr, nullptr};  // normal, active, disabled
  Nimb::Color colors[3] = {Nimb::Color(0, 0, 0, 255), Nimb::Color(0, 0, 0, 255), Nimb::Color(0, 0, 0, 255)};
  float on_select_scale = 0.95f;
  TextSpot label;
  // False means that the looks no longer match the settings and must be rebuilt before use.
  bool rendered = false;
  // When false, automatic resizing changes the control's size but leaves the property holder's
  // alone.
  bool sync_holder_size = true;
  // Kept here because the font updaters capture the bare pointer.
  std::shared_ptr<StringButtonFontLoader> font_loader;
  bool auto_resize = false;
  // Limits the label's width during automatic resizing; zero or less means the screen width.
  int wrap_width = 0;
  bool use_by_mask = false;
  StringButton* owner = nullptr;
  std::shared_ptr<LumoraPropertyHolder> style;
  std::unique_ptr<StringButtonPropEventListener> listener;

  void bind_properties_(const std::string& style_path, std::shared_ptr<StringButtonFontLoader> loader);
  void set_align_(const std::string& align);
  void render_label_images_();
};

StringButton::StringButton(Control* parent, const std::string& path, const std::string& style_path,
                           std::shared_ptr<StringButtonFontLoader> font_loader)
    : BasicButton(parent, path),
      RectanglePropertyHolder(path, lang_manager_id),
      impl_(std::make_unique<Impl>()),
      edit_history_(std::make_shared<TextEditHistory>()) {
  impl_->owner = this;
  impl_->bind_properties_(style_path, std::move(font_loader));
}

// The style path comes from the element's own "button_style" value. The text path is applied after
// binding, so its text replaces a label found there.
StringButton::StringButton(Control* parent, const std::string& path, const std::wstring& text_path)
    : BasicButton(parent, path),
      RectanglePropertyHolder(path, lang_manager_id),
      impl_(std::make_unique<Impl>()),
      edit_history_(std::make_shared<TextEditHistory>()) {
  impl_->owner = this;
  Skin* s = skin();
  impl_->bind_properties_(s != nullptr ? s->value(path, "button_style", "") : std::string(), nullptr);
  text_path_ = narrow(text_path);
  if (!text_path_.empty()) update_text_();
}

StringButton::~StringButton() {
  // The caret character stands in the skin's text, which outlives the button, so it must be taken
  // out while the path and impl_ still exist.
  remove_edit_caret(*this);
  if (impl_->listener) {
    // The editor was given a bare pointer to the listener, so it has to let go before impl_
    // destroys it.
    if (LumoraVisualHoldersManager* editor = visual_holders_manager())
      editor->remove_event_listener(this, impl_->listener.get());
  }
}

// Connects the element's properties, then the style's, then the label text and the editor. The
// updaters capture the button, this Impl or the font loader by bare pointer or reference, so they
// must not be run after the button is gone.
void StringButton::Impl::bind_properties_(const std::string& style_path,
                                          std::shared_ptr<StringButtonFontLoader> loader) {
  StringButton& b = *owner;
  // Without a loader from the caller, font names are looked up in the skin.
  font_loader = loader ? std::move(loader) : std::make_shared<ResourceFontLoader>(owner);
  if (PropertyValueSelecters* selecters = property_value_selecters()) {
    selecters->add(b.name(), "align", std::make_shared<properties::HorAligmentPropertyValueSelecter>());
    selecters->add(b.name(), "auto_resize_by_content", std::make_shared<properties::BooleanPropertyValueSelecter>());
  }
  b.get_offset("back_offset", back_offset,
               calls<const math::Vector2I&>([&b](const math::Vector2I& v) { b.set_back_offset(v); }));
  b.LumoraPropertyHolder::get_dimensions(
      "dimensions", math::Dimensions2I(50, 50),
      calls<const math::Dimensions2I&>([&b](const math::Dimensions2I& d) { b.resize(d); }));
  b.get_bool("use_by_mask", false, calls<bool>([this](bool on) { use_by_mask = on; }));
  b.get_value("align", "left", calls<const std::string&>([&b](const std::string& a) { b.set_align(a); }));
  // The default is taken from align_ as it is now, so align has to be bound first. A centred
  // button keeps its given size by default, and the others take the size of their content.
  b.get_bool("auto_resize_by_content", b.align_ != "center", calls<bool>([this](bool on) {
               auto_resize = on;
               rendered = false;
             }));
  b.get_value("back_image", "", calls<const std::string&>([&b](const std::string& n) { b.set_back_image(n); }));
  b.get_float("angle", 0.0f, calls<float>([this, &b](float a) {
                b.angle_ = a;
                rendered = false;
              }));
  style = b.child_holder("button_style", style_path);
  if (style) {
    LumoraPropertyHolder& st = *style;
    st.get_value("sound_path", kDefaultSound,
                 calls<const std::string&>([&b](const std::string& p) { b.set_sound(p); }));
    StringButtonFontLoader* fl = font_loader.get();
    st.get_value("normal_font", "", calls<const std::string&>([fl](const std::string& n) { fl->load_normal_font(n); }));
    st.get_value("active_font", "", calls<const std::string&>([fl](const std::string& n) { fl->load_active_font(n); }));
    st.get_value("disabled_font", "",
                 calls<const std::string&>([fl](const std::string& n) { fl->load_disabled_font(n); }));
    const Nimb::Color white(255, 255, 255, 255);
    st.get_color("normal_color", white, properties::make_property_value_updater(&StringButton::set_normal_color, &b));
    st.get_color("active_color", white, properties::make_property_value_updater(&StringButton::set_active_color, &b));
    st.get_color("disabled_color", white,
                 properties::make_property_value_updater(&StringButton::set_disabled_color, &b));
    st.get_float("on_select_scale", 0.95f, calls<float>([&b](float s) { b.set_on_select_scale(s); }));
  }
  Skin* s = skin();
  const std::string label_path = b.path() + "/@label";
  // Comes after the fonts and colours are bound, because set_text renders at once.
  if (s != nullptr && s->text_exist(label_path)) b.set_text(s->text(label_path));
  LumoraVisualHoldersManager* editor = visual_holders_manager();
  // Without this setting no listener exists, and edit_listener returns null.
  if (editor != nullptr && config_keys::can_edit_text.get()) {
    listener = std::make_unique<StringButtonPropEventListener>(owner);
    editor->add_event_listener(owner, listener.get());
  }
}

// A name other than these three leaves the label's alignment as it was, though align_ still takes
// it.
void StringButton::Impl::set_align_(const std::string& align) {
  if (align == "center")
    label.set_align(1);
  else if (align == "left")
    label.set_align(0);
  else if (align == "right")
    label.set_align(2);
  owner->align_ = align;
  rendered = false;
}

// Rebuilds the looks from the label, then fits the button to them if automatic resizing is on. The
// size has to be settled first, because each look is created with the label's width and height.
void StringButton::Impl::render_label_images_() {
  StringButton& b = *owner;
  if (fonts[0] == nullptr) {
    // With no normal font there is nothing to render. The flag is set all the same, so that draws
    // do not try again each time; set_normal_font clears it.
    rendered = true;
    return;
  }
  label.set_font(fonts[0]);
  const math::Dimensions2I size = b.Control::dimensions();
  if (auto_resize) {
    // The label starts from the widest size allowed and is then adjusted. Without automatic
    // resizing the adjustment is followed by the control's own size, which therefore decides.
    label.set_dimensions(math::Dimensions2I(wrap_width > 0 ? wrap_width : screen_width(), size.height()));
    label.adjust_dimensions();
  } else {
    label.adjust_dimensions();
    label.set_dimensions(size);
  }
  label.set_position(math::Point2I(0, 0));
  const int w = label.dimensions().width(), h = label.dimensions().height();
  for (auto& image : looks) image.reset();
  // The images it could point to have just been freed.
  current = nullptr;
  if (w > 0 && h > 0) {
    // Turns a font and colour slot into a look index: slot 2, disabled, fills look 3.
    const int look_of_font[3] = {kNormal, kActive, kDisabled};
    for (int i = 0; i < 3; ++i) {
      auto image = std::make_unique<Nimb::MemoryImage>();
      image->Create(w, h);
      Nimb::Graphics g(image.get());
      // A missing active or disabled font falls back to the normal one, which was checked above.
      label.set_font(fonts[i] != nullptr ? fonts[i] : fonts[0]);
      label.set_color(colors[i]);
      label.draw(&g);
      looks[look_of_font[i]] = std::move(image);
    }
    label.set_font(fonts[0]);
    // The selected look is the active look scaled, on a canvas of unchanged size. At scale 0.95 a
    // label of 200 by 40 is drawn as 190 by 38, so selecting the button does not change its size.
    // The active look must already exist here.
    auto selected = std::make_unique<Nimb::MemoryImage>();
    selected->Create(w, h);
    Nimb::Graphics g(selected.get());
    Nimb::Transform t;
    t.Scale(on_select_scale, on_select_scale);
    g.DrawImageTransform(looks[kActive].get(), t, static_cast<float>(w) / 2.0f, static_cast<float>(h) / 2.0f);
    looks[kSelected] = std::move(selected);
  }
  // A rebuild goes back to the normal look, or to null when the label has no area. State handlers
  // therefore render first and pick their look afterwards.
  current = looks[kNormal].get();
  math::Dimensions2I content(0, 0);
  if (looks[kNormal]) content = math::Dimensions2I(looks[kNormal]->GetWidth(), looks[kNormal]->GetHeight());
  // The larger value counts in each direction: a label of 120 by 30 over a back image of 100 by 40
  // gives 120 by 40.
  if (back_image)
    content = math::Dimensions2I(std::max(content.width(), back_image->GetWidth()),
                                 std::max(content.height(), back_image->GetHeight()));
  if (auto_resize) {
    b.Control::set_dimensions(content);
    if (sync_holder_size) b.RectanglePropertyHolder::set_dimensions(content);
  }
  rendered = true;
  b.mark_dirty();
}

void StringButton::ensure_rendered_() {
  if (!impl_->rendered) impl_->render_label_images_();
}

// Renders at once, so with automatic resizing and a normal font the new size is known on return.
void StringButton::set_text(const std::wstring& text) {
  impl_->label.set_text(text);
  impl_->rendered = false;
  impl_->render_label_images_();
}

void StringButton::set_text_path(const std::string& path) {
  // The caret is removed through the current path, so this must happen before the path changes;
  // otherwise the character would stay in the old text.
  if (caret_shown_ && !text_path_.empty() && config_keys::can_edit_text.get()) remove_edit_caret(*this);
  text_path_ = path;
  update_text_();
}

// An empty path or a missing skin leaves the present label as it is.
void StringButton::update_text_() {
  if (text_path_.empty()) return;
  if (Skin* s = skin()) set_text(s->text(text_path_));
}

std::wstring StringButton::label_text() const { return impl_->label.text(); }
void StringButton::update_layout() { impl_->render_label_images_(); }

void StringButton::set_align(const std::string& align) { impl_->set_align_(align); }

// The offset moves the label image in on_draw; the back image itself is drawn at 0, 0.
void StringButton::set_back_offset(const math::Vector2I& offset) {
  impl_->back_offset = offset;
  impl_->rendered = false;
}

void StringButton::set_back_image(const std::string& name) {
  Skin* s = skin();
  // An empty name, or no skin to ask, takes the back image away.
  impl_->back_image = name.empty() || s == nullptr ? SharedImage() : s->shared_image(name);
  impl_->rendered = false;
}

void StringButton::set_normal_color(const Nimb::Color& color) {
  impl_->colors[0] = color;
  impl_->rendered = false;
}
void StringButton::set_active_color(const Nimb::Color& color) {
  impl_->colors[1] = color;
  impl_->rendered = false;
}
void StringButton::set_disabled_color(const Nimb::Color& color) {
  impl_->colors[2] = color;
  impl_->rendered = false;
}
void StringButton::set_normal_font(Nimb::Font* font) {
  impl_->fonts[0] = font;
  impl_->rendered = false;
}
void StringButton::set_active_font(Nimb::Font* font) {
  impl_->fonts[1] = font;
  impl_->rendered = false;
}
void StringButton::set_disabled_font(Nimb::Font* font) {
  impl_->fonts[2] = font;
  impl_->rendered = false;
}
void StringButton::set_on_select_scale(float scale) {
  impl_->on_select_scale = scale;
  impl_->rendered = false;
}

// Changes the control and the label but not the property holder. With automatic resizing on, the
// next render replaces this size with that of the content.
void StringButton::resize(const math::Dimensions2I& size) {
  Control::set_dimensions(size);
  impl_->label.set_dimensions(size);
  impl_->rendered = false;
}

void StringButton::disable_holder_resize() { impl_->sync_holder_size = false; }
void StringButton::set_wrap_width(int width) {
  impl_->wrap_width = width;
  impl_->rendered = false;
}
// The control keeps the size it has now, and later renders fit the label into it.
void StringButton::disable_auto_resize() {
  impl_->auto_resize = false;
  impl_->rendered = false;
}

// Null for an index outside 0 to 3, and for a look that has not been rendered.
Nimb::MemoryImage* StringButton::look(int index) const {
  return index >= 0 && index < 4 ? impl_->looks[index].get() : nullptr;
}
Nimb::Image* StringButton::current_image() const { return impl_->current; }
bool StringButton::is_rendered() const { return impl_->rendered; }
InPlaceTextEditor* StringButton::edit_listener() const { return impl_->listener.get(); }

// Takes a pointer into looks without owning it; null is allowed and stands for no image.
void StringButton::show_(Nimb::Image* image) {
  impl_->current = image;
  mark_dirty();
}

void StringButton::on_select() {
  // Must come first: a rebuild resets the current image to normal and would undo the choice made
  // below.
  ensure_rendered_();
  BasicButton::on_select();
  show_(impl_->looks[Impl::kSelected].get());
}
void StringButton::on_deselect() {
  ensure_rendered_();
  BasicButton::on_deselect();
  // The base class has handled the event by now, so a button that is still activated returns to
  // its active look, not to the normal one.
  show_(impl_->looks[is_activated() ? Impl::kActive : Impl::kNormal].get());
}
void StringButton::on_activate() {
  ensure_rendered_();
  BasicButton::on_activate();
  // Selected wins over active when both hold.
  show_(impl_->looks[is_selected() ? Impl::kSelected : Impl::kActive].get());
}
void StringButton::on_deactivate() {
  ensure_rendered_();
  BasicButton::on_deactivate();
  show_(impl_->looks[Impl::kNormal].get());
}

void StringButton::on_draw(Nimb::Graphics* g) {
  ensure_rendered_();
  Nimb::Image* image = impl_->current;
  // Chosen at each draw without changing the current image, so an enabled button shows its former
  // look again.
  if (!is_enabled() && impl_->looks[Impl::kDisabled]) image = impl_->looks[Impl::kDisabled].get();
  if (image == nullptr) return;
  if (impl_->back_image) g->DrawImage(impl_->back_image.get(), 0, 0);
  const int ox = impl_->back_offset.x(), oy = impl_->back_offset.y();
  if (angle_ == 0.0f)
    g->DrawImage(image, ox, oy);
  else
    g->DrawImageRotatedAt(image, ox, oy, angle_, ox, oy);
}

// Tests the control's rectangle first and, when use_by_mask is on, the image's pixels. With no
// current image but a back image, the rectangle alone decides.
bool StringButton::contains_point(const math::Point2I& point) {
  if (impl_->current == nullptr && impl_->back_image) return Control::contains_point(point);
  const math::Point2I origin = absolute_position();
  const math::Dimensions2I size = Control::dimensions();
  // The mask is tested in the control's own coordinates: a point at 130, 45 on a button at 100, 30
  // becomes 30, 15.
  const math::Point2I local = point - origin;
  if (!Control::contains_point(point)) return false;
  // The right and bottom edges lie outside: a width of 50 takes x from 0 to 49.
  if (local.x() < 0 || local.y() < 0 || local.x() >= size.width() || local.y() >= size.height()) return false;
  if (!impl_->use_by_mask) return true;
  // The back image serves as the mask when there is one, otherwise the look now shown. The cast
  // gives null for a null current image.
  Nimb::MemoryImage* test =
      impl_->back_image ? impl_->back_image.get() : dynamic_cast<Nimb::MemoryImage*>(impl_->current);
  // Nothing to test against: the rectangle decides.
  if (test == nullptr) return true;
  // A point beyond the image is no hit.
  return test->HitsAt(local.x(), local.y());
}

math::Point2I StringButton::screen_position() { return absolute_position(); }

bool StringButton::is_selectable() {
  return Control::is_visible() && lumora::is_on_top_screen(this) && !is_multi_instances();
}

}  // namespace lumora
}  // namespace zorel
