#pragma once
// A light text button: a one-line label rendered once per look (normal, active, selected,
// disabled) with fonts, colours and the pressed scale from the skin; it sizes itself to its
// label and switches the application cursor itself while hovered. The looks of the label
// shown before are kept: a label that alternates between two (a blinking glyph) renders each
// once, and its pictures keep their textures.
#include <memory>
#include <string>

#include "core/lumora/gui/BasicButton.h"
#include "engine/gfx/Color.h"

namespace Nimb {
class Font;
class MemoryImage;
}  // namespace Nimb

namespace zorel {
namespace lumora {

class StringPushButton : public BasicButton {
 public:
  explicit StringPushButton(Control* parent);
  // Fonts, colours, scale and label from the skin element at path.
  StringPushButton(Control* parent, const std::string& path);
  // Position from path, looks from the style, label from path + "/@label".
  StringPushButton(Control* parent, const std::string& path, const std::string& style);
  // Label from label_node + "/@label".
  StringPushButton(Control* parent, const std::string& path, const std::string& style, const std::string& label_node);
  ~StringPushButton() override;

  bool is_visually_editable() override { return true; }
  void on_draw(Nimb::Graphics* g) override;
  void on_select() override;
  void on_deselect() override;
  void on_activate() override;
  void on_deactivate() override;

  // Each setter renders the looks again; a label back to the one shown before takes its kept looks.
  void set_normal_font(Nimb::Font* font);
  void set_active_font(Nimb::Font* font);
  void set_disabled_font(Nimb::Font* font);
  void set_label(const std::wstring& label);
  void set_normal_color(const Nimb::Color& color);
  void set_active_color(const Nimb::Color& color);
  void set_disabled_color(const Nimb::Color& color);
  void set_on_select_scale(float scale);
  const std::wstring& label() const { return label_; }
  Nimb::Image* current_image() const { return current_; }

 private:
  void read_style_(const std::string& style);
  struct Looks {
    std::unique_ptr<Nimb::MemoryImage> normal, active, selected, disabled;
  };
  void render_();
  void show_looks_();
  void show_(Nimb::Image* image);

  Looks looks_;
  // The looks of the label shown before, rendered with the same fonts, colours and scale.
  Looks kept_;
  std::wstring kept_label_;
  Nimb::Image* current_ = nullptr;
  Nimb::Font* normal_font_ = nullptr;
  Nimb::Font* active_font_ = nullptr;
  Nimb::Font* disabled_font_ = nullptr;
  Nimb::Color normal_color_{0, 0, 0, 255};
  Nimb::Color active_color_{0, 0, 0, 255};
  Nimb::Color disabled_color_{0, 0, 0, 255};
  float on_select_scale_ = 0.95f;
  std::wstring label_;
};

}  // namespace lumora
}  // namespace zorel
