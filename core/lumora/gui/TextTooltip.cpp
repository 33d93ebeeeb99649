/*
 * Builds a tooltip around one text control and leaves framing and sizing to the base class. The
 * constructor takes text, font and colour from the skin. It and the setters for text, margins and
 * width limit all end in relayout_, which fits the control to its text and hands it over as
 * content. Presses take a separate path through accept_event and process_event, and have an effect
 * only once a click handler is set.
 */
#include "core/lumora/gui/TextTooltip.h"

#include <exception>

#include "core/TextConvert.h"
#include "core/lumora/gui/Events.h"
#include "core/lumora/gui/StaticText.h"
#include "core/lumora/skins/Skin.h"
#include "core/lumora/skins/SkinSetup.h"
#include "engine/app/NimbAppBase.h"
#include "engine/gfx/SysFont.h"

namespace zorel {
namespace lumora {

namespace {

constexpr int ansi_charset = 0;

// The language text when the given text is empty or names a language text; else the text.
std::wstring tooltip_text(Skin* main, const std::string& path, const std::wstring& text) {
  if (!main) return text;
  if (text.empty()) return main->text(path + "/text");
  // The text itself is tried as a language path, so a caller may pass either a path or plain
  // words.
  const std::string as_path = narrow(text);
  if (main->text_exist(as_path)) return main->text(as_path);
  return text;
}

}  // namespace

struct TextTooltip::Impl {
  TextTooltip* owner;
  std::shared_ptr<StaticText> text = std::make_shared<StaticText>();
  std::unique_ptr<Nimb::Font> fallback_font;
  int margins[4] = {0, 0, 0, 0};
  int max_width = 0;
  std::function<void()> on_click;

  explicit Impl(TextTooltip* o) : owner(o) {}
};

TextTooltip::TextTooltip(const std::string& path, const std::wstring& text)
    : Tooltip(path, Control::common_manager_id), text_impl_(new Impl(this)) {
  Impl& d = *text_impl_;
  d.text->set_position(math::Point2I(padding_left(), padding_top()));
  Skin* main = skin();
  d.text->set_text(tooltip_text(main, path, text));
  Nimb::Font* font = nullptr;
  if (main) {
    // A font lookup that throws and one that returns null both lead to the fallback font, which
    // Impl owns because the text control is handed a bare pointer.
    try {
      font = main->font(path + "/font");
    } catch (const std::exception&) {
      font = nullptr;
    }
  }
  if (!font) {
    d.fallback_font.reset(new Nimb::SysFont(Nimb::gApplication, "SansSerif", 14, ansi_charset));
    font = d.fallback_font.get();
  }
  d.text->set_font(font);
  if (main) d.text->set_color(main->color(path + "/text"));
  relayout_();
}

TextTooltip::~TextTooltip() = default;

void TextTooltip::set_text(const std::wstring& text) {
  text_impl_->text->set_text(text);
  relayout_();
}

const std::wstring& TextTooltip::text() const { return text_impl_->text->text(); }

void TextTooltip::set_margins(int left, int top, int right, int bottom) {
  int* m = text_impl_->margins;
  m[0] = left;
  m[1] = top;
  m[2] = right;
  m[3] = bottom;
  relayout_();
}

void TextTooltip::set_max_width(int width) {
  text_impl_->max_width = width;
  relayout_();
}

void TextTooltip::set_on_click(std::function<void()> handler) { text_impl_->on_click = std::move(handler); }

StaticText* TextTooltip::text_control() const { return text_impl_->text.get(); }

void TextTooltip::relayout_() {
  Impl& d = *text_impl_;
  int width = d.max_width;
  // With no limit set and an application 1200 wide, the text gets a width of 400.
  if (width == 0) width = (Nimb::gApplication ? Nimb::gApplication->mWidth : screen_dimensions().width()) / 3;
  d.text->set_dimensions(math::Dimensions2I(width, 0));
  // Fitting has to come before set_content, whose layout reads the control's size.
  d.text->fit_to_text();
  // The margins are laid out with the padding, so that the layout a draw runs when the text
  // changed keeps them too.
  set_content_margins(d.margins[0], d.margins[1], d.margins[2], d.margins[3]);
  set_content(d.text);
}

EventAcceptResult TextTooltip::accept_event(events::Event& event) {
  return dynamic_cast<SelectPressEvent*>(&event) != nullptr;
}

EventProcessResult TextTooltip::process_event(events::Event& event) {
  auto* press = dynamic_cast<SelectPressEvent*>(&event);
  // A press that already has an acceptor, or arrives while no handler is set, is reported as not
  // processed.
  if (!press || event.acceptor() != nullptr || !text_impl_->on_click) return false;
  if (!contains_point(press->cursor_position())) return false;
  text_impl_->on_click();
  return true;
}

std::shared_ptr<Tooltip> make_text_tooltip(const std::string& path, const std::wstring& text) {
  return std::make_shared<TextTooltip>(path, text);
}

}  // namespace lumora
}  // namespace zorel
