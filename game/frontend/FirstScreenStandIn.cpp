/*
 * Puts a full-screen backdrop widget into the widget manager while the screen is active and, if
 * asked, loads the "Common" group on a worker thread. The worker writes progress and failure to
 * atomics; the backdrop polls them in Update and paints either the bar or the texts. The screen
 * owns the backdrop and the thread, and its destructor ends both in a fixed order.
 */
#include "game/frontend/FirstScreenStandIn.h"

#include <chrono>

#include "core/Log.h"
#include "core/lumora/app/ResourceManager.h"
#include "engine/gfx/Font.h"
#include "engine/gfx/Graphics.h"
#include "engine/widget/Widget.h"
#include "engine/widget/WidgetManager.h"

namespace zorel {
namespace green_vale {

// The field's colour, the loading bar until the group is in, then the texts.
class FirstScreenBackdrop : public Nimb::Widget {
 public:
  // Keeps a plain pointer back to the screen that owns this widget, so the widget must not outlive
  // it.
  explicit FirstScreenBackdrop(const FirstScreenStandIn* screen) : screen_(screen) {}
  // Drawn again only when the loading bar moves or fails, so an idle screen costs nothing.
  void Update() override {
    if (screen_->progress() != drawn_progress_ || screen_->failed() != drawn_failed_) MarkDirty();
  }
  // The logical screen, whatever size the display gives the widget.
  int screen_width = 0;
  int screen_height = 0;

  void Draw(Nimb::Graphics* g) override {
    const int width = screen_width, height = screen_height;
    g->SetColor(Nimb::Color(0x2F, 0x5F, 0x35));
    g->FillRect(0, 0, width, height);
    // One read serves both the painting and the record in drawn_progress_. If the worker moves on
    // during the paint, the next Update sees a difference and asks for another.
    const float done = screen_->progress();
    drawn_progress_ = done;
    drawn_failed_ = screen_->failed();
    if (done > 0.9999f) {
      draw_texts_(g);
      return;
    }
    // At 1024 by 768 the bar is 512 wide and starts at x 256, y 576; the darker frame sticks out 3
    // pixels on each side.
    const int bar_w = width / 2, bar_h = 18, x = (width - bar_w) / 2, y = height * 3 / 4;
    g->SetColor(Nimb::Color(0x1C, 0x3A, 0x20));
    g->FillRect(x - 3, y - 3, bar_w + 6, bar_h + 6);
    g->SetColor(screen_->failed() ? Nimb::Color(0xC0, 0x50, 0x40) : Nimb::Color(0xE8, 0xC5, 0x4A));
    g->FillRect(x, y, static_cast<int>(bar_w * done), bar_h);
  }

 private:
  void draw_texts_(Nimb::Graphics* g) {
    const int width = screen_width, height = screen_height;
    // Without a resource manager or its "default" font only the plain field is shown.
    Nimb::Font* font = screen_->resources() != nullptr ? screen_->resources()->GetFont("default") : nullptr;
    if (font == nullptr) return;
    g->SetFont(font);
    const FirstScreenTexts& texts = screen_->texts();
    // With height 600 and a font 40 high the title gets y 260 and the line y 340, one font height
    // of space between them.
    const int title_y = height / 2 - font->GetHeight();
    g->SetColor(Nimb::Color(0xF4, 0xE9, 0xB0));
    g->DrawString(texts.title, (width - font->StringWidth(texts.title)) / 2, title_y);
    g->SetColor(Nimb::Color(0xD8, 0xEB, 0xC8));
    g->DrawString(texts.line, (width - font->StringWidth(texts.line)) / 2, title_y + font->GetHeight() * 2);
  }

  const FirstScreenStandIn* screen_;
  float drawn_progress_ = -1.0f;
  bool drawn_failed_ = false;
};

FirstScreenStandIn::FirstScreenStandIn(screens::ScreenSystem* system, Nimb::WidgetManager* widgets,
                                       lumora::ResourceManager* resources, int width, int height,
                                       FirstScreenTexts texts, bool load_common)
    : screens::Screen(system),
      widgets_(widgets),
      resources_(resources),
      texts_(std::move(texts)),
      load_common_(load_common),
      backdrop_(new FirstScreenBackdrop(this)) {
  backdrop_->Resize(0, 0, width, height);
  backdrop_->screen_width = width;
  backdrop_->screen_height = height;
  backdrop_->mouseVisible = false;
  if (!load_common_) progress_ = 1.0f;
}

FirstScreenStandIn::~FirstScreenStandIn() {
  // The flag goes up before the join, or the join would wait for the whole group to load.
  stop_ = true;
  if (loader_.joinable()) loader_.join();
  // The manager was handed a raw pointer, so the widget is taken out before the unique_ptr deletes
  // it. A null parent means that on_deactivate has already done so or that it was never added.
  if (backdrop_->parent) widgets_->RemoveWidget(backdrop_.get());
}

void FirstScreenStandIn::on_activate() {
  if (!backdrop_->parent) widgets_->AddWidget(backdrop_.get());
  // Still joinable after the load has ended, so coming back to this screen does not load twice.
  if (load_common_ && !loader_.joinable()) loader_ = std::thread([this] { load_(); });
}

void FirstScreenStandIn::on_deactivate() {
  // Only the picture goes; a running load carries on, and the destructor is what stops it.
  if (backdrop_->parent) widgets_->RemoveWidget(backdrop_.get());
}

// Runs on the worker thread. An exception leaving a thread function would terminate the program,
// so a std::exception is logged and turned into failed_ instead; progress_ keeps its last value
// and the bar is repainted at that length in the failure colour.
void FirstScreenStandIn::load_() {
  try {
    const int total = resources_->start_loading("Common");
    while (!stop_) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      if (!resources_->load_next()) break;
      // Two of eight items give 0.25. The test on total avoids dividing by zero.
      if (total > 0) progress_ = static_cast<float>(resources_->loaded_count()) / static_cast<float>(total);
    }
    progress_ = 1.0f;
  } catch (const std::exception& e) {
    log_write(default_error_log(), e.what()) << std::endl;
    failed_ = true;
  }
}

}  // namespace green_vale
}  // namespace zorel
