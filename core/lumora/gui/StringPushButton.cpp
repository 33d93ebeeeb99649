/*
 * Renders a label into one picture per look and then only switches between these pictures as the
 * button's state changes. Setters for fonts, colours and scale go through render_(), which
 * replaces the pictures, fits the control to them and shows the normal one. set_label() also keeps
 * the previous label's set, so that two alternating labels swap sets instead of rendering.
 * current_ is a plain pointer into the shown set and must be set again whenever that set changes.
 */
#include "core/lumora/gui/StringPushButton.h"

#include "core/Exception.h"
#include "core/lumora/skins/Skin.h"
#include "core/lumora/skins/SkinSetup.h"
#include "engine/base/Transform.h"
#include "engine/gfx/Font.h"
#include "engine/gfx/Graphics.h"
#include "engine/gfx/MemoryImage.h"

#include <utility>

namespace zorel {
namespace lumora {

namespace {

// Lets callers use the skin as a reference without a null check of their own: a missing main skin
// ends in an exception naming the element.
Skin& main_skin(const std::string& path) {
  Skin* main = skin();
  if (main == nullptr) throw_exception(("Font resource not found: " + path + "/font").c_str());
  return *main;
}

}  // namespace

StringPushButton::StringPushButton(Control* parent) : BasicButton(parent, std::string()) { use_app_cursor(); }

// Fills the fields directly and renders once at the end, where the setters would render after each
// value.
StringPushButton::StringPushButton(Control* parent, const std::string& path) : BasicButton(parent, path) {
  use_app_cursor();
  Skin& s = main_skin(path);
  normal_font_ = s.font(path + "/font");
  active_font_ = s.find_font(path + "/active_font");
  disabled_font_ = s.find_font(path + "/disabled_font");
  normal_color_ = s.color(path + "/normal");
  active_color_ = s.color(path + "/active");
  disabled_color_ = s.color(path + "/disabled");
  if (s.attribute_exist(path, "on_select_scale")) on_select_scale_ = s.float_value(path, "on_select_scale");
  label_ = s.text(path);
  render_();
}

StringPushButton::StringPushButton(Control* parent, const std::string& path, const std::string& style)
    : BasicButton(parent, path) {
  use_app_cursor();
  set_position(main_skin(style).position(path));
  read_style_(style);
  set_label(main_skin(style).text(path + "/@label"));
}

StringPushButton::StringPushButton(Control* parent, const std::string& path, const std::string& style,
                                   const std::string& label_node)
    : BasicButton(parent, path) {
  use_app_cursor();
  set_position(main_skin(style).position(path));
  read_style_(style);
  set_label(main_skin(style).text(path + "/@label"));
  // Replaces the label just set from path. Its pictures stay in the kept set, so going back to it
  // needs no rendering as long as fonts, colours and scale stay the same.
  set_label(main_skin(style).text(label_node + "/@label"));
}

// Defined here because the header only forward-declares MemoryImage, which the unique pointers
// need in full to delete.
StringPushButton::~StringPushButton() = default;

void StringPushButton::read_style_(const std::string& style) {
  Skin& s = main_skin(style);
  set_normal_font(s.font(style + "/font"));
  set_active_font(s.find_font(style + "/active_font"));
  set_disabled_font(s.find_font(style + "/disabled_font"));
  set_normal_color(s.color(style + "/normal"));
  set_active_color(s.color(style + "/active"));
  set_disabled_color(s.color(style + "/disabled"));
  if (s.attribute_exist(style, "on_select_scale")) set_on_select_scale(s.float_value(style, "on_select_scale"));
}

void StringPushButton::set_normal_font(Nimb::Font* font) {
  normal_font_ = font;
  render_();
}
void StringPushButton::set_active_font(Nimb::Font* font) {
  active_font_ = font;
  render_();
}
void StringPushButton::set_disabled_font(Nimb::Font* font) {
  disabled_font_ = font;
  render_();
}
void StringPushButton::set_label(const std::wstring& label) {
  // Shops set their labels again on every update: the same label keeps the pictures and
  // the look the button shows, and asks for no drawing.
  if (label == label_ && looks_.normal) return;
  // The picture is tested as well as the text, because render_() empties kept_ but leaves
  // kept_label_ as it was.
  if (label == kept_label_ && kept_.normal) {
    std::swap(looks_, kept_);
    std::swap(label_, kept_label_);
    show_looks_();
    return;
  }
  // The shown set is moved out before render_(), which clears kept_, and is stored only
  // afterwards. It stays alive meanwhile, so current_ does not dangle before show_looks_() moves
  // it to the new set. With no font there was no set to keep.
  Looks shown = std::move(looks_);
  std::wstring shown_label = label_;
  label_ = label;
  render_();
  if (shown.normal) {
    kept_ = std::move(shown);
    kept_label_ = std::move(shown_label);
  }
}
void StringPushButton::set_normal_color(const Nimb::Color& color) {
  normal_color_ = color;
  render_();
}
void StringPushButton::set_active_color(const Nimb::Color& color) {
  active_color_ = color;
  render_();
}
void StringPushButton::set_disabled_color(const Nimb::Color& color) {
  disabled_color_ = color;
  render_();
}
void StringPushButton::set_on_select_scale(float scale) {
  on_select_scale_ = scale;
  render_();
}

void StringPushButton::render_() {
  // Looks kept from before were rendered with the fonts, colours and scale of then.
  kept_ = Looks();
  if (normal_font_ == nullptr) return;
  // All looks share the size and baseline of the normal font, so the control does not change size
  // between states. A look without its own font is drawn with the normal one.
  const int w = normal_font_->StringWidth(label_), h = normal_font_->GetHeight();
  auto look = [&](Nimb::Font* font, const Nimb::Color& color) {
    auto image = std::make_unique<Nimb::MemoryImage>();
    image->Create(w, h);
    Nimb::Graphics g(image.get());
    (font ? font : normal_font_)->DrawString(&g, 0, normal_font_->GetAscent(), label_, color, Nimb::Rect());
    return image;
  };
  looks_.normal = look(normal_font_, normal_color_);
  looks_.active = look(active_font_, active_color_);
  looks_.disabled = look(disabled_font_, disabled_color_);
  looks_.selected = std::make_unique<Nimb::MemoryImage>();
  looks_.selected->Create(w, h);
  {
    // Draws the finished active picture scaled about the middle, so the active look must be
    // rendered first. At a scale of 0.95 a label 100 wide appears 95 wide in a picture that is
    // still 100 wide.
    Nimb::Graphics g(looks_.selected.get());
    Nimb::Transform t;
    t.Scale(on_select_scale_, on_select_scale_);
    g.DrawImageTransform(looks_.active.get(), t, static_cast<float>(w) / 2.0f, static_cast<float>(h) / 2.0f);
  }
  show_looks_();
}

// Needs a rendered normal look. The button shows that look, even while hovered or pressed, until
// the next state change picks another.
void StringPushButton::show_looks_() {
  set_dimensions(math::Dimensions2I(looks_.normal->GetWidth(), looks_.normal->GetHeight()));
  current_ = looks_.normal.get();
  mark_dirty();
}

void StringPushButton::show_(Nimb::Image* image) {
  current_ = image;
  mark_dirty();
}

void StringPushButton::on_select() {
  BasicButton::on_select();
  show_(looks_.selected.get());
}
void StringPushButton::on_deselect() {
  BasicButton::on_deselect();
  // A release with the pointer still over the button goes back to the active look, otherwise to
  // the normal one.
  show_(is_activated() ? looks_.active.get() : looks_.normal.get());
}
void StringPushButton::on_activate() {
  BasicButton::on_activate();
  show_(is_selected() ? looks_.selected.get() : looks_.active.get());
}
void StringPushButton::on_deactivate() {
  BasicButton::on_deactivate();
  show_(looks_.normal.get());
}

void StringPushButton::on_draw(Nimb::Graphics* g) {
  // The disabled look overrides current_ without changing it, so an enabled button shows the look
  // last chosen.
  Nimb::Image* image = !is_enabled() && looks_.disabled ? looks_.disabled.get() : current_;
  if (image != nullptr) g->DrawImage(image, 0, 0);
}

}  // namespace lumora
}  // namespace zorel
