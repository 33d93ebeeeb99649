/*
 * Shows a title, a line of text and a button, preceded by a progress bar when the "Common" group
 * has still to be loaded. A worker thread then loads the group item by item and reports through
 * atomics. The calculate pass compares the reported progress with the value last handled, switches
 * the controls on once it is full and marks the screen for redrawing.
 */
#include "game/frontend/FirstScreen.h"

#include <chrono>

#include "core/Log.h"
#include "core/lumora/app/ResourceManager.h"
#include "core/lumora/gui/Control.h"
#include "core/lumora/gui/StaticText.h"
#include "core/lumora/gui/StringPushButton.h"
#include "core/lumora/skins/SkinSetup.h"
#include "engine/gfx/Graphics.h"

namespace zorel {
namespace green_vale {

FirstScreen::FirstScreen(lumora::ScreenSystem* system, lumora::ResourceManager* resources, FirstScreenTexts texts,
                         bool load_common, std::function<void()> leave)
    : lumora::BasicScreen(system, skin_path), resources_(resources), load_common_(load_common) {
  const std::string path = skin_path;
  title_ = std::make_unique<lumora::StaticText>(control(), path + "/title");
  title_->set_text(texts.title);
  line_ = std::make_unique<lumora::StaticText>(control(), path + "/text");
  line_->set_text(texts.line);
  button_ = std::make_unique<lumora::StringPushButton>(control(), path + "/button");
  button_->set_on_click(std::move(leave));
  // With nothing to load, progress starts full, so the controls show at once and draw paints no
  // bar.
  if (!load_common_) progress_ = 1.0f;
  show_controls_(progress_.load() > 0.9999f);
}

FirstScreen::~FirstScreen() {
  // The worker uses this object's members, so it must end before they are destroyed. It looks at
  // the flag between items, so the join may wait for one load_next call.
  stop_ = true;
  if (loader_.joinable()) loader_.join();
}

void FirstScreen::on_activate() {
  lumora::BasicScreen::on_activate();
  // A thread that has finished stays joinable until it is joined, so a second activation does not
  // start the load again.
  if (load_common_ && !loader_.joinable()) loader_ = std::thread([this] { load_(); });
}

void FirstScreen::on_calculate() {
  lumora::BasicScreen::on_calculate();
  // drawn_progress_ starts at -1, below every progress value, so the first pass goes through even
  // at 0.
  const float done = progress_.load();
  // The bar is drawn again only when it moves, so an idle screen costs nothing.
  if (done == drawn_progress_) return;
  drawn_progress_ = done;
  show_controls_(done > 0.9999f);
  control()->mark_dirty();
}

void FirstScreen::draw(Nimb::Graphics* g) {
  const float done = progress_.load();
  if (done > 0.9999f) return;
  const math::Dimensions2I screen = lumora::screen_dimensions();
  // On an 800 by 600 screen the bar is 400 wide and starts at x 200, y 450.
  const int bar_w = screen.width() / 2, bar_h = 18, x = (screen.width() - bar_w) / 2, y = screen.height() * 3 / 4;
  g->SetColor(Nimb::Color(0x1C, 0x3A, 0x20));
  g->FillRect(x - 3, y - 3, bar_w + 6, bar_h + 6);
  g->SetColor(failed_ ? Nimb::Color(0xC0, 0x50, 0x40) : Nimb::Color(0xE8, 0xC5, 0x4A));
  g->FillRect(x, y, static_cast<int>(bar_w * done), bar_h);
}

void FirstScreen::show_controls_(bool shown) {
  title_->set_visible(shown);
  line_->set_visible(shown);
  button_->set_visible(shown);
}

void FirstScreen::load_() {
  try {
    const int total = resources_->start_loading("Common");
    while (!stop_) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      if (!resources_->load_next()) break;
      if (total > 0) progress_ = static_cast<float>(resources_->loaded_count()) / static_cast<float>(total);
    }
    // Set outright, because a total of 0 skips the division above and leaves progress at 0 for the
    // whole loop.
    progress_ = 1.0f;
  } catch (const std::exception& e) {
    log_write(default_error_log(), e.what()) << std::endl;
    failed_ = true;
  }
}

}  // namespace green_vale
}  // namespace zorel
