#pragma once
// A text spot bound to the property tree: font, colour, line and block alignment and an
// appearing (typewriter) effect follow their properties live, the spot's rectangle follows
// its holder, and the text is the language text named by a text path. With the developer's
// visual holder editor and "debug/@can_edit_text" on, the text can be edited in place.
#include <functional>
#include <memory>
#include <string>

#include "core/lumora/gui/text/InPlaceTextEditor.h"
#include "core/lumora/gui/text/TextEditHistory.h"

namespace Nimb {
class Font;
class ImageFont;
}  // namespace Nimb

namespace zorel {
namespace properties {
class PropertyValueSelecter;
}
namespace lumora {

class Control;
class LumoraPropertyHolder;
class PropertySpotHolder;
class TextSpot;

class TextSpotProp : public EditedText {
 public:
  using UndoRedo = TextEditHistory;

  class FontLoader {
   public:
    virtual ~FontLoader() = default;
    // Null when the name gives no font.
    virtual Nimb::Font* load(const std::string& name) = 0;
  };

  // The language skin's font resource of the name, else a bitmap font from the descriptor
  // file at that path (kept by the loader until the next one).
  class UniversalFontLoader : public FontLoader {
   public:
    Nimb::Font* load(const std::string& name) override;

   private:
    std::shared_ptr<Nimb::ImageFont> font_;
  };

  TextSpotProp(Control* parent, const std::string& property_path, const std::string& text_path,
               const std::string& spot_manager_id, const std::string& property_manager_id);
  TextSpotProp(Control* parent, const std::string& property_path, const std::string& text_path,
               std::shared_ptr<FontLoader> font_loader, const std::string& spot_manager_id,
               const std::string& property_manager_id);
  // Takes the caret character out of the language text first.
  ~TextSpotProp() override;
  TextSpotProp(const TextSpotProp&) = delete;
  TextSpotProp& operator=(const TextSpotProp&) = delete;

  void set_text_path(const std::string& path);
  void refresh_text() override;

  void restart_appear();
  void advance_appear(float dt);
  bool is_appear_complete() const;
  void set_on_text_changed(std::function<void()> handler);

  // A choice list for every "font" property, shared by the program; empty by default.
  static void set_font_selecter(std::shared_ptr<properties::PropertyValueSelecter> selecter);

  TextSpot* spot() const { return spot_.get(); }
  PropertySpotHolder* spot_holder() const { return spot_holder_.get(); }
  LumoraPropertyHolder* property_holder() const { return property_holder_.get(); }
  // The in-place editor, when one was registered.
  InPlaceTextEditor* edit_listener() const { return listener_.get(); }

  const std::string& text_path() const override { return text_path_; }
  int caret_position() const override { return caret_position_; }
  void set_caret_position(int position) override { caret_position_ = position; }
  bool caret_shown() const override { return caret_shown_; }
  void set_caret_shown(bool shown) override { caret_shown_ = shown; }
  UndoRedo& edit_history() override { return *history_; }
  std::wstring shown_text() const override;

 private:
  void bind_();
  void set_appear_(int chars_per_time, float time_appear);

  std::shared_ptr<TextSpot> spot_;
  std::shared_ptr<FontLoader> font_loader_;
  std::unique_ptr<PropertySpotHolder> spot_holder_;
  std::unique_ptr<LumoraPropertyHolder> property_holder_;
  std::string text_path_;
  int caret_position_ = -1;
  bool caret_shown_ = false;
  std::shared_ptr<UndoRedo> history_;
  int chars_per_time_ = 0;
  float time_appear_ = 0.0f;
  bool appearing_ = false;
  int shown_chars_ = 0;
  int chars_per_step_ = 0;
  float fraction_ = 0.0f;
  float timer_ = 0.0f;
  std::unique_ptr<InPlaceTextEditor> listener_;
};

class TextSpotPropEventListener : public InPlaceTextEditor {
 public:
  explicit TextSpotPropEventListener(TextSpotProp* text) : InPlaceTextEditor(text, false) {}
};

}  // namespace lumora
}  // namespace zorel
