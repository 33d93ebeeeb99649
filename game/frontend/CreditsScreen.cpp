/*
 * Runs the credits as lines of text, each pulled across the screen by a walking bug. The
 * constructor collects the lines; on_calculate turns them one by one into chunks, moves the chunks
 * and starts again after the last line. Chunks are added and cleared in batches, and their number
 * in the batch decides row and direction. The screen is owned by the front-end holder, and
 * on_disable deletes it through that holder before releasing the picture group.
 */
#include "game/frontend/CreditsScreen.h"

#include <algorithm>
#include <cstdio>

#include "core/lumora/gui/Control.h"
#include "core/lumora/gui/text/TextSpotProp.h"
#include "core/lumora/properties/LumoraPropertyHolder.h"
#include "core/lumora/properties/PropertyManagers.h"
#include "core/lumora/screens/LumoraScreenSystem.h"
#include "core/lumora/skins/Skin.h"
#include "core/lumora/skins/SkinSetup.h"
#include "engine/base/Random15.h"
#include "engine/gfx/Graphics.h"
#include "game/app/App.h"
#include "game/app/DataPaths.h"
#include "game/app/GameResourceManager.h"
#include "game/app/ScreenHolders.h"
#include "game/app/TextLists.h"
#include "game/session/GameSession.h"

namespace zorel {
namespace green_vale {

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;
constexpr char kGroup[] = "credits";
constexpr char kFont[] = "root/credits/font";
constexpr char kPublisherWithLabel[] = "fernportal";
const Nimb::Color kWhite(255, 255, 255, 255);

// The size of one cell of a picture sheet: 400 pixels in 4 columns give 100. A count of 0 is taken
// as 1 to avoid dividing by zero, and no picture gives 0.
int frame_width(const Nimb::Image* image) { return image ? image->mWidth / (image->mNumCols > 0 ? image->mNumCols : 1) : 0; }
int frame_height(const Nimb::Image* image) { return image ? image->mHeight / (image->mNumRows > 0 ? image->mNumRows : 1) : 0; }

// One of the bug kinds the language file names; a list that names none means the snail.
std::string chosen_bug() {
  lumora::LumoraPropertyHolder node("root/loading", lumora::lang_property_manager_id);
  std::vector<std::string> names;
  split_list(names, node.get_value("bugs", "snail").c_str());
  // An empty entry would lead to a picture path without a bug name, so such entries go before the
  // random choice.
  names.erase(std::remove(names.begin(), names.end(), std::string()), names.end());
  if (names.empty()) return "snail";
  return names[static_cast<size_t>(Nimb::Rand15()) % names.size()];
}

Nimb::Font* credits_font() {
  lumora::Skin* skin = lumora::skin();
  return skin ? skin->font(kFont) : nullptr;
}

}  // namespace

// Direction 1 starts beyond the left edge and walks right; direction 0 starts beyond the right
// edge and walks left. Without a picture the chunk has no bug, but its text still crosses the
// screen.
CreditsScreen::Chunk::Chunk(int direction, const std::wstring& line, int row_y)
    : direction_(direction), x_(direction == 1 ? -100.0f : 900.0f), y_(static_cast<float>(row_y)) {
  const std::string name = chosen_bug();
  lumora::LumoraPropertyHolder move("root/bugs/" + name + "/anims/move", true);
  const float play_time = move.get_float("play_time", 1.0f);
  const int cols = move.get_int("anim_cols", 1);
  const int rows = move.get_int("anim_rows", 1);
  if (Nimb::Image* picture = ResourceManager::instance().get_image(kGroup, "data/bugs/" + name + "/move/right")) {
    picture->mNumCols = cols > 0 ? cols : 1;
    picture->mNumRows = rows > 0 ? rows : 1;
    bug_ = std::make_shared<lumora::AnimationSpot>();
    bug_->set_animation(picture);
    bug_->set_play_time(play_time);
    bug_->set_mirror(direction == 0);  // the picture faces right
    bug_->set_loop(true);
    bug_->play();
  }
  text_.set_font(credits_font());
  text_.set_color(kWhite);
  text_.set_text(line);
  text_.set_dimensions(math::Dimensions2I(kWidth, 0));
  text_.adjust_dimensions();
  if (bug_) bug_->set_float_position(x_, y_);
  // A step of zero moves nothing but places the text beside the bug, so the first draw finds it in
  // position.
  update(0.0f);
}

math::Point2I CreditsScreen::Chunk::bug_spot_position_() const {
  if (bug_) return bug_->position();
  return math::Point2I(static_cast<int>(x_), static_cast<int>(y_));
}

void CreditsScreen::Chunk::update(float dt) {
  const float step = speed * dt;
  // The text follows where the bug stands before it moves on.
  const math::Point2I spot = bug_spot_position_();
  x_ += direction_ == 1 ? step : -step;
  Nimb::Image* picture = bug_ ? bug_->animation() : nullptr;
  const int fw = frame_width(picture);
  const int fh = frame_height(picture);
  const math::Dimensions2I size = text_.dimensions();
  const int tw = size.width();
  const int th = size.height();
  // The text trails the bug. Walking right, it ends at the picture's left edge: a bug at 300 with
  // a text 200 wide puts the text at 100. Walking left, it begins at the picture's right edge.
  const int text_x = direction_ == 1 ? spot.x() - tw : spot.x() + fw;
  text_.set_position(math::Point2I(text_x, spot.y() + (fh - th) / 2));
  // The text must be a full width past the edge: at 200 wide, a left walker finishes below -200
  // and a right walker above 1000. The bug is ahead of its text, so it has left before that.
  if (direction_ == 0 ? text_x < -tw : text_x - kWidth > tw) finished_ = true;
  if (bug_) {
    bug_->calculate(dt);
    bug_->set_float_position(x_, y_);
  }
}

void CreditsScreen::Chunk::draw(Nimb::Graphics* g) {
  text_.draw(g);
  if (bug_) bug_->draw(g);
}

CreditsScreen::CreditsScreen(GameSession* session)
    : lumora::BasicScreen(&session->get_app()->farm_screen_system(), ""),
      session_(session),
      update_step_(static_cast<float>(session->get_app()->update_step_ms()) / 1000.0f),
      // Shows long past a second, so the first line starts at the first update.
      spawn_watch_(100 * Stopwatch::frequency()) {
  control()->set_dimensions(math::Dimensions2I(kWidth, kHeight));
  if (publisher_folder() == kPublisherWithLabel)
    publisher_text_ = std::make_unique<lumora::TextSpotProp>(control(), "root/credits_screen/publisher_text",
                                                             "root/publisher/@label", lumora::lang_property_manager_id,
                                                             lumora::lang_property_manager_id);
  lumora::Skin* skin = lumora::skin();
  if (skin) {
    char path[32];
    for (int n = 0; n <= last_line_number; ++n) {
      std::snprintf(path, sizeof path, "root/credits/@t%d", n);
      // Gaps in the numbering are allowed: a missing text is skipped, while the text "%end%"
      // closes the list early.
      if (!skin->text_exist(path)) continue;
      std::wstring line = skin->text(path);
      if (line == L"%end%") break;
      lines_.push_back(std::move(line));
    }
    skin->load_resources(kGroup);
    back_text_.set_font(skin->font(kFont));
    back_text_.set_text(skin->text("root/credits/@back"));
  }
  back_text_.set_color(kWhite);
  const math::Dimensions2I size = back_text_.text_size();
  back_text_.set_dimensions(size);
  back_text_.set_position(math::Point2I(kWidth / 2 - size.width() / 2, 550));
}

CreditsScreen::~CreditsScreen() {
  chunks_.clear();
  publisher_text_.reset();
}

void CreditsScreen::on_disable() {
  lumora::BasicScreen::on_disable();
  // Deletes this very screen: nothing of it is touched afterwards.
  delete_credits();
  // Comes after the deletion because the chunks' bugs use pictures of this group.
  ResourceManager::instance().release_group(kGroup);
}

void CreditsScreen::on_calculate() {
  if (next_line_ < static_cast<int>(lines_.size())) {
    if (spawn_watch_.elapsed_ms() > 1000) {
      if (static_cast<int>(chunks_.size()) < max_chunks) {
        spawn_watch_ = Stopwatch();
        add_chunk(lines_[static_cast<size_t>(next_line_)]);
        ++next_line_;
      } else if (all_chunks_finished()) {
        chunks_.clear();
      }
    }
  } else if (all_chunks_finished()) {
    next_line_ = 0;
    chunks_.clear();
  }
  control()->mark_dirty();
  // Each call moves the chunks by the application's fixed update step, not by measured time.
  for (const auto& chunk : chunks_) chunk->update(update_step_);
  lumora::BasicScreen::on_calculate();
}

void CreditsScreen::on_escape() { lumora_screen_system()->pop_screen(); }

void CreditsScreen::draw(Nimb::Graphics* g) {
  lumora::BasicScreen::draw(g);
  const Nimb::Color kept = g->GetColor();
  g->SetColor(Nimb::Color(0, 0, 0, 255));
  App* app = session_->get_app();
  // The black rectangle covers whatever the base class drew, so the chunks, the back text and the
  // publisher text have to be drawn after it.
  g->FillRect(0, 0, app->mWidth, app->mHeight);
  g->SetColor(kept);
  for (const auto& chunk : chunks_) chunk->draw(g);
  back_text_.draw(g);
  if (publisher_text_ && publisher_folder() == kPublisherWithLabel && publisher_text_->spot())
    publisher_text_->spot()->draw(g);
}

void CreditsScreen::add_chunk(const std::wstring& line) {
  const int n = static_cast<int>(chunks_.size());
  // Rows are 90 pixels apart and directions alternate: chunk 0 walks left at y 50, chunk 1 walks
  // right at 140, chunk 2 walks left at 230.
  chunks_.push_back(std::make_shared<Chunk>(n & 1, line, 90 * n + 50));
}

// True without chunks as well, so an empty batch never holds up on_calculate.
bool CreditsScreen::all_chunks_finished() const {
  for (const auto& chunk : chunks_)
    if (!chunk->finished()) return false;
  return true;
}

void show_credits(GameSession* session) {
  auto screen = std::make_unique<CreditsScreen>(session);
  CreditsScreen* shown = screen.get();
  // The holder takes ownership, deleting an older screen, before the screen system receives the
  // plain pointer.
  front_end_screens().credits = std::move(screen);
  session->get_app()->farm_screen_system().push_screen(shown);
}

void delete_credits() { front_end_screens().credits.reset(); }

}  // namespace green_vale
}  // namespace zorel
