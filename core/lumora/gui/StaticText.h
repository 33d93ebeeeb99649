#pragma once
// A static control showing a text spot that fills it; size, text, font and colour come from
// the skin (or, with the text property holders on, font and colour are editable properties).
// Its owner may run a typewriter effect: each period reveals the next few characters, which
// fade in during the period before.
#include <memory>
#include <string>

#include "core/lumora/gui/BasicStatic.h"
#include "core/lumora/gui/TextSpot.h"

namespace zorel {
namespace lumora {

class PropertyControlHolder;

class StaticText : public BasicStatic {
 public:
  StaticText();
  explicit StaticText(Control* parent);
  explicit StaticText(const std::string& path);
  StaticText(Control* parent, const std::string& path);
  ~StaticText() override;

  void on_draw(Nimb::Graphics* g) override { spot_.draw(g); }
  void correct_dimensions(math::Dimensions2I& proposed) override { spot_.set_dimensions(proposed); }

  void set_text(const std::wstring& text);
  const std::wstring& text() const { return spot_.text(); }
  // Each change of what the text shows asks for a drawing.
  void set_font(Nimb::Font* font);
  void set_color(const Nimb::Color& color);
  TextSpot* text_spot() { return &spot_; }
  void fit_to_text();

  // A period of 0 (or below) switches the effect off.
  void set_typing(int chars_per_step, float period);
  void update_typing(float dt);
  bool is_typing_finished() const { return visible_chars_ >= static_cast<int>(spot_.text().size()); }
  int visible_characters() const { return visible_chars_; }
  void show_all_chars();

 private:
  void load_from_skin_(const std::string& path);
  void restart_typing_();

  TextSpot spot_;
  bool typing_ = false;
  int chars_per_step_ = 0;
  int visible_chars_ = 0;
  int fading_chars_ = 0;
  float fade_factor_ = 0.0f;
  float elapsed_ = 0.0f;
  float period_ = 0.0f;
  std::unique_ptr<PropertyControlHolder> holder_;
};

}  // namespace lumora
}  // namespace zorel
