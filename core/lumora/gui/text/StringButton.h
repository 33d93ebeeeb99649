#pragma once
// The game's text button: its label, a text spot, is rendered once into four images (normal,
// active, selected = the active one shrunk about its centre, disabled), each with a font and
// colour of its own; state changes only switch images. Everything that shapes it is a
// property: the button's node gives size, label alignment and offset, a back image, an angle
// and the name of a style node shared by many buttons (sound, fonts, colours, pressed scale).
// It is also a rectangle holder, so the visual holder editor can pick it and, when allowed,
// edit its label's language text in place.
#include <memory>
#include <string>

#include "core/lumora/gui/BasicButton.h"
#include "core/lumora/gui/text/InPlaceTextEditor.h"
#include "core/lumora/gui/text/TextEditHistory.h"
#include "core/lumora/properties/RectanglePropertyHolder.h"
#include "core/math/Vector2.h"
#include "engine/gfx/Color.h"

namespace Nimb {
class Font;
class Image;
class MemoryImage;
}  // namespace Nimb

namespace zorel {
namespace lumora {

class StringButton;

// Turns the style's font names into fonts for the button.
class StringButtonFontLoader {
 public:
  explicit StringButtonFontLoader(StringButton* owner) : owner_(owner) {}
  virtual ~StringButtonFontLoader() = default;
  virtual void load_normal_font(const std::string& name) const = 0;
  virtual void load_active_font(const std::string& name) const = 0;
  virtual void load_disabled_font(const std::string& name) const = 0;

 protected:
  StringButton* owner() const { return owner_; }

 private:
  StringButton* owner_;
};

// Font resources of the language skin by id; a missing one gives no font.
class ResourceFontLoader : public StringButtonFontLoader {
 public:
  using StringButtonFontLoader::StringButtonFontLoader;
  void load_normal_font(const std::string& name) const override;
  void load_active_font(const std::string& name) const override;
  void load_disabled_font(const std::string& name) const override;
};

class StringButton : public BasicButton, public RectanglePropertyHolder, public EditedText {
 public:
  // An empty loader selects a ResourceFontLoader.
  StringButton(Control* parent, const std::string& path, const std::string& style_path,
               std::shared_ptr<StringButtonFontLoader> font_loader = nullptr);
  // The style from the skin's "button_style" of the element; the label from the text path.
  StringButton(Control* parent, const std::string& path, const std::wstring& text_path);
  ~StringButton() override;

  // The control's geometry (the holder's own is reached through RectanglePropertyHolder::).
  using Control::dimensions;
  using Control::is_visible;
  using Control::position;
  using Control::set_dimensions;
  using Control::set_position;

  void set_text(const std::wstring& text);
  void set_text_path(const std::string& path);
  std::wstring label_text() const;
  void update_layout();

  void set_align(const std::string& align);
  const std::string& align() const { return align_; }
  void set_back_offset(const math::Vector2I& offset);
  void set_back_image(const std::string& name);
  void set_normal_color(const Nimb::Color& color);
  void set_active_color(const Nimb::Color& color);
  void set_disabled_color(const Nimb::Color& color);
  void set_on_select_scale(float scale);
  void resize(const math::Dimensions2I& size);
  void set_normal_font(Nimb::Font* font);
  void set_active_font(Nimb::Font* font);
  void set_disabled_font(Nimb::Font* font);
  void disable_holder_resize();
  void disable_auto_resize();
  // A button sized to its label lays the label out in lines no wider than this; 0, the
  // default, allows the screen's width.
  void set_wrap_width(int width);
  float angle() const { return angle_; }

  // The looks: 0 normal, 1 active, 2 selected, 3 disabled; null before the first rendering
  // or without a normal font.
  Nimb::MemoryImage* look(int index) const;
  Nimb::Image* current_image() const;
  bool is_rendered() const;

  // For the in-place editor.
  const std::string& text_path() const override { return text_path_; }
  int caret_position() const override { return caret_position_; }
  void set_caret_position(int position) override { caret_position_ = position; }
  bool caret_shown() const override { return caret_shown_; }
  void set_caret_shown(bool shown) override { caret_shown_ = shown; }
  TextEditHistory& edit_history() override { return *edit_history_; }
  std::wstring shown_text() const override { return label_text(); }
  void refresh_text() override { update_text_(); }
  InPlaceTextEditor* edit_listener() const;

  bool contains_point(const math::Point2I& point) override;
  void on_draw(Nimb::Graphics* g) override;
  void on_select() override;
  void on_deselect() override;
  void on_activate() override;
  void on_deactivate() override;

  math::Point2I screen_position() override;
  bool is_selectable() override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  std::string align_;
  float angle_ = 0.0f;
  std::string text_path_;
  int caret_position_ = -1;
  bool caret_shown_ = false;
  std::shared_ptr<TextEditHistory> edit_history_;

  void update_text_();
  void ensure_rendered_();
  void show_(Nimb::Image* image);
};

class StringButtonPropEventListener : public InPlaceTextEditor {
 public:
  // The caret stays where an edit stopped, for the next edit of the same button.
  explicit StringButtonPropEventListener(StringButton* button) : InPlaceTextEditor(button, true) {}
};

}  // namespace lumora
}  // namespace zorel
