#pragma once
// A framed tooltip whose content is a text: the text of the language skin at its path (or a
// text given, or the language text that text names), wrapped at a maximum width (a third of
// the application's width unless set) in the skin's font and colour. A click on it may run a
// handler.
#include <functional>
#include <memory>
#include <string>

#include "core/lumora/gui/Tooltip.h"

namespace zorel {
namespace lumora {

class StaticText;

class TextTooltip : public Tooltip {
 public:
  TextTooltip(const std::string& path, const std::wstring& text);
  ~TextTooltip() override;

  void set_text(const std::wstring& text);
  const std::wstring& text() const;
  void set_margins(int left, int top, int right, int bottom);
  // 0: a third of the application's width.
  void set_max_width(int width);
  void set_on_click(std::function<void()> handler);
  StaticText* text_control() const;

  EventAcceptResult accept_event(events::Event& event) override;
  EventProcessResult process_event(events::Event& event) override;

 private:
  struct Impl;
  std::unique_ptr<Impl> text_impl_;

  void relayout_();
};

std::shared_ptr<Tooltip> make_text_tooltip(const std::string& path, const std::wstring& text);

}  // namespace lumora
}  // namespace zorel
