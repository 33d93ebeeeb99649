#include "game/frontend/LoadingScreenBase.h"

#include <chrono>
#include <thread>
#include <vector>

#include "core/Exception.h"
#include "core/LockStep.h"
#include "core/lumora/gui/Control.h"
#include "core/lumora/properties/LumoraPropertyHolder.h"
#include "core/lumora/properties/PropertyManagers.h"
#include "core/lumora/skins/Skin.h"
#include "core/lumora/skins/SkinSetup.h"
#include "engine/app/NimbAppBase.h"
#include "engine/base/Random15.h"
#include "engine/gfx/Graphics.h"
#include "engine/gfx/MemoryImage.h"
#include "game/app/App.h"
#include "game/app/TextLists.h"
#include "game/app/TextParameters.h"
#include "game/session/GameSession.h"

namespace zorel {
namespace green_vale {

namespace {

constexpr int kRoadWidth = 800;
constexpr int kWindowHeight = 600;

int loading_frame_width(const Nimb::Image* image) { return image ? image->mWidth / (image->mNumCols > 0 ? image->mNumCols : 1) : 0; }
int loading_frame_height(const Nimb::Image* image) { return image ? image->mHeight / (image->mNumRows > 0 ? image->mNumRows : 1) : 0; }

float fill_time_of(lumora::LumoraPropertyHolder& node, float fallback) {
  const float value = node.get_float("fill_time", fallback);
  return value > 0.0f ? value : fallback;
}

}  // namespace

LoadingScreenBase::LoadingScreenBase(GameSession* session, float default_fill_time)
    : lumora::BasicScreen(&session->get_app()->farm_screen_system(), ""),
      session_(session),
      step_seconds_(static_cast<float>(session->get_app()->update_step_ms()) / 1000.0f),
      bar_(step_seconds_, default_fill_time) {
  lumora::LumoraPropertyHolder node("root/loading", lumora::lang_property_manager_id);
  bar_ = LoadingBar(step_seconds_, fill_time_of(node, default_fill_time));
  control()->set_dimensions(math::Dimensions2I(kRoadWidth, kWindowHeight));

  if (lumora::Skin* skin = lumora::skin()) {
    skin->load_resources("Loading");
    progress_spot_.set_animation(skin->image("root/loading/progress"));
    progress_spot_.set_position(skin->position("root/loading/progress"));
    text_spot_.set_font(skin->font("root/loading/font"));
  }
  progress_spot_.set_play_time(1.0f);
  progress_spot_.play();
  text_spot_.set_color(Nimb::Color(255, 255, 255, 255));
}

LoadingScreenBase::~LoadingScreenBase() {
  if (job_) job_->stop_and_wait();
  if (lumora::Skin* skin = lumora::skin()) skin->unload_resources("Loading");
}

bool LoadingScreenBase::choose_bug_(const PictureSource& picture_source) {
  lumora::LumoraPropertyHolder node("root/loading", lumora::lang_property_manager_id);
  std::vector<std::string> names;
  split_list(names, node.get_value("bugs", "snail").c_str());
  if (names.empty()) return false;
  const std::string name = names[static_cast<size_t>(Nimb::Rand15()) % names.size()];
  lumora::LumoraPropertyHolder move("root/bugs/" + name + "/anims/move", true);
  const float play_time = move.get_float("play_time", 1.0f);
  const int cols = move.get_int("anim_cols", 1);
  const int rows = move.get_int("anim_rows", 1);
  const int pos_y = node.get_int("pos_y", 300);
  Nimb::Image* picture = picture_source("data/bugs/" + name + "/move/right");
  if (!picture) return true;
  picture->mNumCols = cols > 0 ? cols : 1;
  picture->mNumRows = rows > 0 ? rows : 1;
  bug_spot_ = std::make_shared<lumora::AnimationSpot>();
  bug_spot_->set_animation(picture);
  bug_spot_->set_mirror(true);  // the picture faces right; the bug walks left
  bug_spot_->set_play_time(play_time);
  bug_spot_->set_loop(true);
  bug_spot_->set_position(math::Point2I(kRoadWidth, pos_y - loading_frame_height(picture) / 2));
  bug_spot_->play();
  move_bug_to_bar_();
  return true;
}

void LoadingScreenBase::on_calculate() {
  // A run in lock-step (a demo, a scripted player) cannot repeat the worker's pace: the worker
  // is waited for on the first update, so the bar fills at its own rate in every run alike.
  if (lock_step()) job_->wait_for_end();
  // While the worker runs, the loop counts any time it falls behind as loading.
  if (!job_->has_ended() && Nimb::gApplication != nullptr) Nimb::gApplication->NoteLoading();
  bar_.follow(job_->progress());
  // The fade-in and the bug move at drawn frames by the steps made since the last one, so
  // their time follows the clock however slowly the display draws.
  undrawn_seconds_ += step_seconds_;
  if (drawn_) {
    fade_ += undrawn_seconds_ * 5.0f;
    if (fade_ > 1.0f) fade_ = 1.0f;
    if (bug_spot_) bug_spot_->calculate(undrawn_seconds_);
    undrawn_seconds_ = 0.0f;
    on_step_();
  }
  drawn_ = false;
  control()->mark_dirty();
  lumora::BasicScreen::on_calculate();

  // A failed worker never finishes as a success: its text is raised, whatever it holds.
  if (job_->failed()) throw_runtime_error(ZOREL_HERE(failure_location_()), job_->error_text().c_str());

  if (!finished_ && bar_.is_complete(job_->has_ended())) {
    finished_ = true;
    lumora_screen_system()->pop_screen();
    on_done_();
  }
  // The main thread yields to the worker on every update.
  std::this_thread::sleep_for(std::chrono::milliseconds(3));
}

void LoadingScreenBase::on_select_press() { bar_.jump_to(job_->progress()); }

int LoadingScreenBase::bug_x_() const {
  if (!bug_spot_) return bar_.bug_x();
  // The bug, its text and the bug's second picture walk the road together, all of them in
  // the window from the first percent to the last.
  const int frame_w = loading_frame_width(bug_spot_->animation());
  return bar_.bug_x(text_spot_.text_size().width() + frame_w, frame_w);
}

void LoadingScreenBase::move_bug_to_bar_() {
  if (!bug_spot_) return;
  set_percent_text_();
  bug_spot_->set_position(math::Point2I(bug_x_(), bug_spot_->position().y()));
  place_text_();
}

void LoadingScreenBase::set_percent_text_() {
  TextParams params;
  set_text_param(params, L"%percent%", bar_.percent());
  if (lumora::Skin* skin = lumora::skin()) text_spot_.set_text(skin->format_text("root/loading/@text", params));
  text_spot_.set_dimensions(text_spot_.text_size());
}

void LoadingScreenBase::place_text_() {
  if (!bug_spot_) return;
  const math::Point2I bug = bug_spot_->position();
  Nimb::Image* picture = bug_spot_->animation();
  const int frame_w = loading_frame_width(picture);
  const int frame_h = loading_frame_height(picture);
  text_spot_.set_position(math::Point2I(bug.x() + frame_w, bug.y() + (frame_h - text_spot_.text_size().height()) / 2));
}

void LoadingScreenBase::place_bugs_and_text_(Nimb::Graphics* g) {
  // The text of this percent first: its width places the procession.
  set_percent_text_();
  const int x = bug_x_();
  if (bug_spot_) {
    Nimb::Image* picture = bug_spot_->animation();
    const int frame_w = loading_frame_width(picture);
    const int y = bug_spot_->position().y();
    bug_spot_->set_position(math::Point2I(x, y));
    bug_spot_->draw(g);
    bug_spot_->set_position(math::Point2I(x - text_spot_.text_size().width() - frame_w, y));
    bug_spot_->draw(g);
  }
  // The text follows the rear picture: it lands between the two bugs.
  place_text_();
  if (bug_spot_) bug_spot_->set_position(math::Point2I(x, bug_spot_->position().y()));
}

void LoadingScreenBase::draw(Nimb::Graphics* g) {
  lumora::BasicScreen::draw(g);
  drawn_ = true;
  const Nimb::Color kept = g->GetColor();
  g->SetColor(Nimb::Color(0, 0, 0, 255));
  App* app = session_->get_app();
  g->FillRect(0, 0, app->mWidth, app->mHeight);
  g->SetColor(kept);

  const float p = bar_.shown();
  progress_spot_.set_time(p);
  place_bugs_and_text_(g);
  if (fade_ < 1.0f) {
    // The bar and the text fade in together through one picture of the window.
    Nimb::MemoryImage layer;
    layer.Create(app->mWidth, app->mHeight);
    layer.Clear();
    Nimb::Graphics lg(&layer);
    text_spot_.draw(&lg);
    progress_spot_.draw(&lg);
    const int alpha = static_cast<int>(fade_ * 255.0f + 0.5f);
    g->mDestImage->Blt(&layer, 0, 0, Nimb::Rect(0, 0, app->mWidth, app->mHeight), Nimb::Color(255, 255, 255, alpha), 0);
  } else {
    progress_spot_.draw(g);
    text_spot_.draw(g);
  }
}

}  // namespace green_vale
}  // namespace zorel
