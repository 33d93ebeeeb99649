#include "game/frontend/LoadingScreen.h"

#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

#include "core/Exception.h"
#include "core/Profiler.h"
#include "core/lumora/app/ResourceManager.h"
#include "core/lumora/gui/Control.h"
#include "core/lumora/properties/LumoraPropertyHolder.h"
#include "core/lumora/properties/PropertyManagers.h"
#include "core/lumora/screens/LumoraScreenSystem.h"
#include "core/lumora/skins/Skin.h"
#include "core/lumora/skins/SkinSetup.h"
#include "engine/base/Random15.h"
#include "engine/gfx/Graphics.h"
#include "engine/gfx/MemoryImage.h"
#include "game/app/App.h"
#include "game/app/GameResourceManager.h"
#include "game/app/ScreenHolders.h"
#include "game/app/TextLists.h"
#include "game/frontend/MainMenuScreen.h"
#include "game/session/GameSession.h"
#include "game/towns/TextParameters.h"

namespace zorel {
namespace green_vale {

namespace {

constexpr int kRoadWidth = 800;
constexpr int kWindowHeight = 600;

lumora::ResourceManager* resources_of(GameSession* session, lumora::ResourceManager* given) {
  return given ? given : session->get_app()->resource_manager();
}

// Loads the group one resource at a time, a short sleep before each, until it is done or
// the screen asks the worker to stop.
void load_common_group(lumora::ResourceManager* resources, LoadingJob& job) {
  ProfileScope whole("LoadingScreen.LoadingThread");
  if (!resources) throw std::runtime_error("No resource manager to load the group \"Common\".");
  const int total = resources->start_loading("Common");
  while (!job.stop_requested()) {
    {
      ProfileScope sleep("Sleep");
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    bool more = false;
    {
      ProfileScope next("load_next");
      more = resources->load_next();
    }
    const float done = more ? loaded_fraction(resources->loaded_count(), total) : 1.0f;
    job.set_progress(done);
    if (done >= 1.0f) return;
  }
}

int frame_width(const Nimb::Image* image) { return image ? image->mWidth / (image->mNumCols > 0 ? image->mNumCols : 1) : 0; }
int frame_height(const Nimb::Image* image) { return image ? image->mHeight / (image->mNumRows > 0 ? image->mNumRows : 1) : 0; }

float fill_time_of(lumora::LumoraPropertyHolder& node) {
  const float value = node.get_float("fill_time", LoadingScreen::default_fill_time);
  return value > 0.0f ? value : LoadingScreen::default_fill_time;
}

}  // namespace

LoadingScreen::LoadingScreen(GameSession* session, lumora::ResourceManager* resources)
    : lumora::BasicScreen(&session->get_app()->farm_screen_system(), ""),
      session_(session),
      step_seconds_(static_cast<float>(session->get_app()->update_step_ms()) / 1000.0f),
      bar_(step_seconds_, default_fill_time) {
  lumora::LumoraPropertyHolder node("root/loading", lumora::lang_property_manager_id);
  bar_ = LoadingBar(step_seconds_, fill_time_of(node));
  control()->set_dimensions(math::Dimensions2I(kRoadWidth, kWindowHeight));

  lumora::Skin* skin = lumora::skin();
  if (skin) {
    skin->load_resources("Loading");
    progress_spot_.set_animation(skin->image("root/loading/progress"));
    progress_spot_.set_position(skin->position("root/loading/progress"));
    text_spot_.set_font(skin->font("root/loading/font"));
  }
  progress_spot_.set_play_time(1.0f);
  progress_spot_.play();
  text_spot_.set_color(Nimb::Color(255, 255, 255, 255));

  std::vector<std::string> names;
  split_list(names, node.get_value("bugs", "snail").c_str());
  if (!names.empty()) {
    const std::string name = names[static_cast<size_t>(Nimb::Rand15()) % names.size()];
    lumora::LumoraPropertyHolder move("root/bugs/" + name + "/anims/move", true);
    const float play_time = move.get_float("play_time", 1.0f);
    const int cols = move.get_int("anim_cols", 1);
    const int rows = move.get_int("anim_rows", 1);
    const int pos_y = node.get_int("pos_y", 300);
    ResourceManager& cache = ResourceManager::instance();
    if (Nimb::Image* picture = cache.get_image("loading", "data/bugs/" + name + "/move/right")) {
      picture->mNumCols = cols > 0 ? cols : 1;
      picture->mNumRows = rows > 0 ? rows : 1;
      bug_spot_ = std::make_shared<lumora::AnimationSpot>();
      bug_spot_->set_animation(picture);
      bug_spot_->set_mirror(true);  // the picture faces right; the bug walks left
      bug_spot_->set_play_time(play_time);
      bug_spot_->set_loop(true);
      bug_spot_->set_position(math::Point2I(kRoadWidth, pos_y - frame_height(picture) / 2));
      bug_spot_->play();
      update_text_();
    }
    // The group "Loading" of the image cache holds nothing; the bug's own group stays.
    cache.release_group("Loading");
  }

  lumora::ResourceManager* loader = resources_of(session, resources);
  job_ = std::make_unique<LoadingJob>(
      0.0f, [loader](LoadingJob& job) { load_common_group(loader, job); },
      [loader] { return loader ? loader->GetErrorText() : std::string(); });
}

LoadingScreen::~LoadingScreen() {
  job_->stop_and_wait();
  if (lumora::Skin* skin = lumora::skin()) skin->unload_resources("Loading");
}

void LoadingScreen::on_disable() {
  lumora::BasicScreen::on_disable();
  // The kept screen is this one: it goes as the screen system pops it.
  if (front_end_screens().loading.get() == this) front_end_screens().loading.reset();
}

void LoadingScreen::on_calculate() {
  bar_.follow(job_->progress());
  if (drawn_) {
    fade_ += step_seconds_ * 5.0f;
    if (fade_ > 1.0f) fade_ = 1.0f;
    if (bug_spot_) bug_spot_->calculate(step_seconds_);
  }
  drawn_ = false;
  control()->mark_dirty();
  lumora::BasicScreen::on_calculate();

  // A failed worker never finishes as a success: its text is raised, whatever it holds.
  if (job_->failed())
    throw_runtime_error(ZOREL_HERE("green_vale::LoadingScreen::on_calculate"), job_->error_text().c_str());

  if (!finished_ && bar_.is_complete(job_->has_ended())) {
    finished_ = true;
    lumora_screen_system()->pop_screen();
    show_main_menu(session_);
    session_->get_app()->apply_custom_cursor();
  }
  // The main thread yields to the worker on every update.
  std::this_thread::sleep_for(std::chrono::milliseconds(3));
}

void LoadingScreen::on_select_press() { bar_.jump_to(job_->progress()); }

void LoadingScreen::update_text_() {
  TextParams params;
  set_text_param(params, L"%percent%", bar_.percent());
  if (lumora::Skin* skin = lumora::skin()) text_spot_.set_text(skin->format_text("root/loading/@text", params));
  text_spot_.set_dimensions(text_spot_.text_size());
  if (!bug_spot_) return;
  const math::Point2I bug = bug_spot_->position();
  Nimb::Image* picture = bug_spot_->animation();
  const int frame_w = frame_width(picture);
  const int frame_h = frame_height(picture);
  text_spot_.set_position(math::Point2I(bug.x() + frame_w, bug.y() + (frame_h - text_spot_.text_size().height()) / 2));
}

void LoadingScreen::place_bugs_and_text_(Nimb::Graphics* g) {
  const int x = bar_.bug_x();
  if (bug_spot_) {
    Nimb::Image* picture = bug_spot_->animation();
    const int frame_w = frame_width(picture);
    const int y = bug_spot_->position().y();
    bug_spot_->set_position(math::Point2I(x, y));
    bug_spot_->draw(g);
    bug_spot_->set_position(math::Point2I(x - text_spot_.text_size().width() - frame_w, y));
    bug_spot_->draw(g);
  }
  // The text follows the rear picture: it lands between the two bugs.
  update_text_();
  if (bug_spot_) bug_spot_->set_position(math::Point2I(x, bug_spot_->position().y()));
}

void LoadingScreen::draw(Nimb::Graphics* g) {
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
    g->mDestImage->Blt(&layer, 0, 0, Nimb::Rect(0, 0, app->mWidth, app->mHeight),
                           Nimb::Color(255, 255, 255, alpha), 0);
  } else {
    progress_spot_.draw(g);
    text_spot_.draw(g);
  }
}

void show_loading(GameSession* session) {
  auto screen = std::make_unique<LoadingScreen>(session);
  LoadingScreen* shown = screen.get();
  front_end_screens().loading = std::move(screen);
  session->get_app()->farm_screen_system().push_screen(shown);
}

void delete_loading() { front_end_screens().loading.reset(); }

}  // namespace green_vale
}  // namespace zorel
