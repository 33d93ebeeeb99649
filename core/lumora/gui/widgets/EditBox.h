#pragma once
// The skinned single-line text entry over the engine's edit widget (driven by the widget
// manager, not by the control dispatch): placement, font, background image and colours from
// the language skin, one change notice per update step, and hooks that decide which keys,
// characters and texts the engine widget accepts.
#include <functional>
#include <memory>
#include <string>

#include "engine/widget/EditWidget.h"

namespace Nimb {
class Font;
class Image;
class WidgetContainer;
}  // namespace Nimb

namespace zorel {
namespace lumora {

class EditBox : public Nimb::EditWidget {
 public:
  using Validator = std::function<bool(const std::wstring&)>;

  // Reads the skin under the path and adds itself to the container.
  EditBox(Nimb::WidgetContainer* container, const std::string& skin_path);
  // No skin: only adds itself to the container.
  explicit EditBox(Nimb::WidgetContainer* container);
  // Removes itself from its container: the box must not outlive it.
  ~EditBox() override;

  std::wstring text() const { return string; }
  void set_text(const std::wstring& text);
  void set_focus();
  void set_max_chars(int count) { maxChars = count; }
  void set_max_pixels(int pixels) { maxPixels = pixels; }
  // The widget keeps its own copy of the font; null clears it.
  void set_font(Nimb::Font* font);
  void set_background(Nimb::Image* image);
  Nimb::Image* background() const;
  void set_on_change(std::function<void()> handler);
  void set_validator(Validator validator);
  // The validator's verdict on the current text; false without a validator.
  bool validate();
  const std::string& skin_path() const;

  const Nimb::Color& background_color() { return GetColor(COLOR_BKG); }
  const Nimb::Color& outline_color() { return GetColor(COLOR_OUTLINE); }
  const Nimb::Color& text_color() { return GetColor(COLOR_TEXT); }
  const Nimb::Color& hilite_color() { return GetColor(COLOR_HILITE); }
  const Nimb::Color& hilite_text_color() { return GetColor(COLOR_HILITE_TEXT); }

  void Update() override;
  void Draw(Nimb::Graphics* g) override;
  void KeyChar(wchar_t c) override;

  // Asked by the engine widget (through the shared listener) before it takes a key, a
  // character or the text a change would leave.
  virtual bool allow_key(int key);
  virtual bool allow_char(wchar_t c);
  // Refuses a non-empty text the validator refuses; an empty text stays allowed so the
  // field can always be cleared.
  virtual bool allow_text(const std::wstring& text);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;

  void read_skin_();
};

}  // namespace lumora
}  // namespace zorel
