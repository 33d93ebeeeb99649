// The developer logo fading in and out on the logo fader screen, then a field screen with two
// particle effects (golden sparkles drawn additively, petals drawn with normal blending) and
// a coin travelling the painted drop path at 500 pixels per second, again and again. A click
// or a key skips the logo.
//
//   effectsdemo [-shot=<file.png>] [-data=<folder>]   (run from the repository's root)
//
// With -shot the screen image is written as PNG halfway through the logo's fade-in ("_fade"
// beside the name), at its full opacity ("_logo") and on the field once the effects run; the
// program then ends.
#include <clocale>
#include <cstdio>
#include <memory>
#include <string>

#include "core/io/FileStream.h"
#include "core/lumora/paths/PositionsPath.h"
#include "core/lumora/paths/PositionsPathFollower.h"
#include "core/lumora/gui/particles/StaticParticles.h"
#include "core/lumora/properties/LumoraPropertyManager.h"
#include "core/lumora/properties/PropertyManagers.h"
#include "core/lumora/screens/BasicScreen.h"
#include "core/lumora/screens/LogoFaderScreen.h"
#include "core/lumora/screens/LumoraScreenSystem.h"
#include "core/lumora/skins/SkinSetup.h"
#include "engine/app/NimbAppBase.h"
#include "engine/gfx/Graphics.h"
#include "engine/gfx/MemoryImage.h"
#include "engine/res/ImageLib.h"
#include "engine/widget/WidgetManager.h"
#include "platform/MessagePump.h"
#include "tools/demo/DemoShot.h"

namespace {

using namespace zorel::lumora;
using Nimb::Color;

std::shared_ptr<Nimb::MemoryImage> load_png(const std::string& path) {
  std::unique_ptr<Nimb::ImageLib::Image> pixels(Nimb::ImageLib::GetImage(path, false));
  if (!pixels) return nullptr;
  auto image = std::make_shared<Nimb::MemoryImage>();
  image->SetBits(pixels->GetBits(), pixels->GetWidth(), pixels->GetHeight(), true);
  return image;
}

// A meadow at dusk, painted in bands, with the coin's path drawn as small dots.
class FieldScreen : public BasicScreen {
 public:
  PositionsPath path;
  std::unique_ptr<PositionsPathFollower> coin;

  explicit FieldScreen(ScreenSystem* system) : BasicScreen(system, std::string()) {
    control()->set_position(zorel::math::Point2I(0, 0));
    control()->set_dimensions(zorel::math::Dimensions2I(800, 600));
  }

  void draw(Nimb::Graphics* g) override {
    for (int y = 0; y < 600; y += 4) {
      const int t = y * 255 / 600;
      if (y < 380)
        g->SetColor(Color(40 + t / 4, 50 + t / 5, 110 - t / 6));
      else
        g->SetColor(Color(60 - (t - 160) / 6, 120 - (t - 160) / 5, 50));
      g->FillRect(0, y, 800, 4);
    }
    g->SetColor(Color(255, 240, 180, 140));
    for (int i = 0; i < path.size(); ++i) g->FillRect(path.position(i).x() - 2, path.position(i).y() - 2, 5, 5);
    if (coin) {
      const int x = static_cast<int>(coin->position().x()), y = static_cast<int>(coin->position().y());
      g->SetColor(Color(150, 100, 20));
      g->FillRect(x - 9, y - 9, 19, 19);
      g->SetColor(Color(255, 205, 60));
      g->FillRect(x - 7, y - 7, 15, 15);
      g->SetColor(Color(255, 240, 160));
      g->FillRect(x - 5, y - 6, 5, 4);
    }
  }

  void on_calculate() override {
    BasicScreen::on_calculate();
    if (!coin) return;
    coin->update(0.032f);
    if (coin->is_finished()) coin->start(false);
  }
};

class EffectsDemo : public Nimb::NimbAppBase {
 public:
  std::string shot_path;
  std::string data = "data/";

  EffectsDemo() {
    mCompanyName = "Zorel57";
    mProductName = "Green Vale Effects Demo";
    mTitle = L"Green Vale effects";
    mWidth = 800;
    mHeight = 600;
    mAllowSleep = true;
    // Its data lies below the folder it was started in, not beside the program.
    mChangeDirTo.clear();
  }

  ~EffectsDemo() override {
    particles_.reset();
    field_.reset();
    logo_.reset();
    screens_.reset();
    release_common_skin();
    set_property_managers(nullptr);
  }

  void HandleCmdLineParam(const std::string& name, const std::string& value) override {
    if (name == "-shot")
      shot_path = value;
    else if (name == "-data")
      data = value.empty() || value.back() == '/' ? value : value + "/";
    else
      NimbAppBase::HandleCmdLineParam(name, value);
  }

  void InitHook() override {
    NimbAppBase::InitHook();
    managers_.add(common_property_manager_id, std::make_shared<LumoraPropertyManager>());
    managers_.add(lang_property_manager_id, std::make_shared<LumoraPropertyManager>());
    set_property_managers(&managers_);
    set_screen_dimensions(800, 600);
    create_common_skin(nullptr);
    screens_ = std::make_unique<ScreenSystem>(mWidgetManager);

    logo_ = std::make_unique<LogoFaderScreen>(screens_.get());
    logo_->set_fade_time(1.0f);
    logo_->set_show_time(1.0f);
    logo_->set_background_color(Color(253, 246, 216));
    if (auto image = load_png(data + "logo/developer.png"))
      logo_->add_image(image);
    else
      std::fprintf(stderr, "effectsdemo: no logo at %slogo/developer.png\n", data.c_str());
    logo_->set_on_finished([this] { show_field(); });
    screens_->push_screen(logo_.get());
  }

  bool UpdateAppStep(bool* updated = nullptr) override {
    demo::pump_messages(*this, screens_.get());
    return NimbAppBase::UpdateAppStep(updated);
  }

  void UpdateFrames() override {
    NimbAppBase::UpdateFrames();
    if (screens_) screens_->calculate();
    if (particles_) particles_->update(0.01f);
    if (field_ != nullptr && field_shown_at_ >= 0 && mUpdateCount - field_shown_at_ == 40) spawn_again();
    shots();
  }

 private:
  PropertyManagers managers_;
  std::unique_ptr<ScreenSystem> screens_;
  std::unique_ptr<LogoFaderScreen> logo_;
  std::unique_ptr<FieldScreen> field_;
  std::unique_ptr<StaticParticles> particles_;
  std::shared_ptr<Nimb::MemoryImage> sparkle_, petal_;
  ParticleInfo sparkles_, petals_;
  int field_shown_at_ = -1;
  int logo_shot_at_ = -1;
  int fade_shot_at_ = -1;
  int fade_frames_ = 0;

  void show_field() {
    if (field_) return;
    field_ = std::make_unique<FieldScreen>(screens_.get());
    zorel::io::IFStream in((data + "paths/drop_path.path").c_str());
    in.open_stream();
    field_->path.read(in);
    // The painted path is 64 x 48: scaled up to cross the meadow from a field to the purse.
    field_->path.scale(10.0f, 8.0f, zorel::math::Point2I(0, 0));
    field_->path.translate(zorel::math::Point2I(60, 60));
    field_->coin = std::make_unique<PositionsPathFollower>(&field_->path);
    field_->coin->set_speed(500.0f);
    field_->coin->start(false);

    particles_ = std::make_unique<StaticParticles>(field_->control());
    particles_->set_position(zorel::math::Point2I(0, 0));
    particles_->set_dimensions(zorel::math::Dimensions2I(800, 600));
    sparkle_ = load_png(data + "particles/sparkle.png");
    petal_ = load_png(data + "particles/petal.png");
    sparkles_ = load_particle_info(data + "particles/sparkles.psi");
    petals_ = load_particle_info(data + "particles/petals.psi");
    particles_->spawn(petal_.get(), petals_, 200.0f, 120.0f);
    particles_->spawn(petal_.get(), petals_, 560.0f, 90.0f);
    spawn_again();
    screens_->pop_screen();
    screens_->push_screen(field_.get());
    field_shown_at_ = mUpdateCount;
  }

  void spawn_again() {
    for (int i = 0; i < 4; ++i)
      particles_->spawn(sparkle_.get(), sparkles_, 180.0f + 150.0f * static_cast<float>(i), 470.0f - 20.0f * (i % 2));
  }

  void shots() {
    if (shot_path.empty()) return;
    // Halfway through the logo's fade-in, then at its full opacity.
    if (fade_shot_at_ < 0 && logo_ && logo_->state() == 1 && ++fade_frames_ == 16) {
      fade_shot_at_ = mUpdateCount;
      write_shot(shot_path_with("_fade"));
    }
    if (logo_shot_at_ < 0 && logo_ && logo_->state() == 2) {
      logo_shot_at_ = mUpdateCount;
      write_shot(shot_path_with("_logo"));
    }
    if (field_shown_at_ >= 0 && mUpdateCount - field_shown_at_ == 70) {
      write_shot(shot_path);
      Shutdown();
    }
  }

  std::string shot_path_with(const std::string& suffix) const { return demo::shot_path_with(shot_path, suffix); }

  void write_shot(const std::string& path) {
    if (!demo::write_screen_png(mWidgetManager->image, path))
      std::fprintf(stderr, "effectsdemo: cannot write %s\n", path.c_str());
  }
};

}  // namespace

int main(int argc, char** argv) {
  std::setlocale(LC_NUMERIC, "C");
  EffectsDemo app;
  app.SetCommandLine(demo::command_line(argc, argv));
  app.Init();
  app.Start();
  return 0;
}
