// Draws the ".a3d" writer's test scenes, loaded back from files, in software into one picture:
// a3ddemo <output.png> [time]. Each scene gets a 320 x 240 cell of a 3 x 2 grid, and a framed
// tooltip is drawn over the last cell.
//
// a3ddemo -screen=<output.png> opens a window (drawn through the 3-D device when one can be
// made) with a screen whose skin names the fog scene as its background: the scene plays behind
// the screen, and resting the pointer on the well shows its framed text tooltip, whose frame is
// the skin's image of the tooltip's path. The window is written as PNG and the program ends,
// after 120 updates (1.2 s), or after -seconds=<n> of updates, to measure a longer run.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "core/animation/AnimationLoader.h"
#include "core/animation/AnimationWriter.h"
#include "core/animation/Factories.h"
#include "core/animation/TextureCache.h"
#include "core/io/FileStream.h"
#include "core/lumora/gui/Control.h"
#include "core/lumora/screens/ScreenControl.h"
#include "core/lumora/gui/TextTooltip.h"
#include "core/lumora/properties/LumoraPropertyHolder.h"
#include "core/lumora/properties/LumoraPropertyManager.h"
#include "core/lumora/properties/PropertyManagers.h"
#include "core/lumora/screens/BasicScreen.h"
#include "core/lumora/screens/LumoraScreenSystem.h"
#include "core/lumora/screens/ScreenCapture.h"
#include "core/lumora/skins/SkinSetup.h"
#include "engine/app/NimbAppBase.h"
#include "engine/gfx/Graphics.h"
#include "engine/gfx/RTImage.h"
#include "engine/gfx/SysFont.h"
#include "engine/res/ImageLib.h"
#include "engine/res/ResourceManager.h"
#include "engine/gfx/SWDrawTable.h"
#include "engine/widget/WidgetManager.h"
#include "platform/MessagePump.h"
#include "platform/WinMessages.h"
#include "tools/a3d/A3dScenes.h"
#include "tools/demo/DemoShot.h"

namespace {

using namespace zorel::lumora::a3d;

class Pictures : public AnimationLoaderBase {
 public:
  std::map<std::string, std::shared_ptr<Nimb::MemoryImage>> by_name;
  std::string folder;
  std::shared_ptr<Nimb::Image> load_image(const std::string& name) override {
    auto found = by_name.find(name.substr(std::min(folder.size(), name.size())));
    return found == by_name.end() ? nullptr : found->second;
  }
};

// Pictures keep their alpha; a screen's alpha is not part of what it shows.
bool write_png(const std::string& path, const uint32_t* bits, int w, int h, bool opaque = true) {
  Nimb::ImageLib::Image png(w, h);
  for (int i = 0; i < w * h; ++i) png.GetBits()[i] = opaque ? bits[i] | 0xFF000000u : bits[i];
  return Nimb::ImageLib::WritePNGImage(path, &png);
}

// --- The screen with a scene background and a tooltip ---

namespace lumora = zorel::lumora;

const char* const well_tip = "root/scene_screen/well_tip";

// A painted well the player may rest the pointer on.
class Well : public lumora::Control {
 public:
  explicit Well(Nimb::Font* font) : font_(font) {}
  void on_draw(Nimb::Graphics* g) override {
    const zorel::math::Dimensions2I d = dimensions();
    g->SetColor(Nimb::Color(70, 60, 50));
    g->FillRect(0, 0, d.width(), d.height());
    g->SetColor(Nimb::Color(120, 100, 80));
    g->FillRect(4, 4, d.width() - 8, d.height() - 8);
    g->SetColor(Nimb::Color(40, 90, 160));
    g->FillRect(14, 14, d.width() - 28, d.height() - 36);
    g->SetFont(font_);
    g->SetColor(Nimb::Color(255, 255, 255));
    g->DrawString(L"Well", (d.width() - font_->StringWidth(L"Well")) / 2, d.height() - 6);
  }

 private:
  Nimb::Font* font_;
};

class SceneScreen : public lumora::BasicScreen {
 public:
  explicit SceneScreen(lumora::ScreenSystem* system) : BasicScreen(system, "root/scene_screen") {}
};

class ScreenDemo : public Nimb::NimbAppBase {
 public:
  std::string shot_path;
  int last_update = 120;  // when the window is written and the program ends
  std::filesystem::path folder = std::filesystem::temp_directory_path() / "a3ddemo_screen";
  int result = 1;

  ScreenDemo() {
    mCompanyName = "Zorel57";
    mProductName = "Green Vale Scene Demo";
    mTitle = L"Green Vale scenes";
    mWidth = 800;
    mHeight = 600;
    mAllowSleep = true;
  }
  ~ScreenDemo() override {
    well_.reset();
    screen_.reset();
    screens_.reset();
    lumora::release_common_skin();
    lumora::set_property_managers(nullptr);
    std::filesystem::remove_all(folder);
  }

  void HandleCmdLineParam(const std::string& name, const std::string& value) override {
    if (name == "-screen") shot_path = value;
    if (name == "-seconds") last_update = std::max(last_update, std::atoi(value.c_str()) * 100);
  }

  void InitHook() override {
    // The 3-D device when this machine can make one; the software path otherwise.
    Set3DAcceleration(true, true);
    std::fprintf(stderr, "a3ddemo: drawing %s\n", Is3DAccelerated() ? "through the 3-D device" : "in software");
    write_data();
    managers_.add(lumora::common_property_manager_id, std::make_shared<lumora::LumoraPropertyManager>());
    managers_.add(lumora::lang_property_manager_id, std::make_shared<lumora::LumoraPropertyManager>());
    lumora::set_property_managers(&managers_);
    for (const char* side : {"left", "top", "right", "bottom"})
      lumora::LumoraPropertyHolder(std::string(well_tip) + "/border", lumora::Control::common_manager_id)
          .get_float(side, 14.0f);
    lumora::set_screen_dimensions(800, 600);
    lumora::set_data_folder(folder.string() + "/data/");
    lumora::set_common_skin_file((folder / "common.xml").string());
    // The tooltip's frame is the image resource of its path.
    mResourceManager->ParseResourcesFile((folder / "resources.xml").string());
    mResourceManager->LoadResources("Common");
    lumora::create_common_skin(mResourceManager);

    font_ = std::make_unique<Nimb::SysFont>(this, "SansSerif", 14, 0, true);
    screens_ = std::make_unique<lumora::ScreenSystem>(mWidgetManager);
    screen_ = std::make_unique<SceneScreen>(screens_.get());
    screen_->control()->set_dimensions(zorel::math::Dimensions2I(800, 600));
    well_ = std::make_unique<Well>(font_.get());
    well_->set_position(zorel::math::Point2I(520, 380));
    well_->set_dimensions(zorel::math::Dimensions2I(110, 120));
    well_->set_tooltip(lumora::make_text_tooltip(
        well_tip, L"The well waters every plot in its row. Rest here a moment, then click a plot to water it."));
    screen_->control()->add_child(well_.get());
    screens_->push_screen(screen_.get());
  }

  bool UpdateAppStep(bool* updated = nullptr) override {
    demo::pump_messages(*this, screens_.get());
    return NimbAppBase::UpdateAppStep(updated);
  }

  void UpdateFrames() override {
    NimbAppBase::UpdateFrames();
    if (screens_) screens_->calculate();
    switch (mUpdateCount) {
      case 30: post(platform::WM_MOUSEMOVE, 575, 430); break;
      case 35: post(platform::WM_MOUSEHOVER, 575, 430); break;
      default: break;
    }
    if (mUpdateCount == last_update) {
      result = write_shot() ? 0 : 1;
      Shutdown();
    }
  }

 private:
  lumora::PropertyManagers managers_;
  std::unique_ptr<Nimb::Font> font_;
  std::unique_ptr<lumora::ScreenSystem> screens_;
  std::unique_ptr<SceneScreen> screen_;
  std::unique_ptr<Well> well_;

  void post(uint32_t message, int x, int y) { platform::PostMessage(mHWnd, message, 0, platform::MakeLParam(x, y)); }

  // The fog scene and its pictures under the data folder, the skin naming it as the screen's
  // background, and the frame picture with the manifest that names it.
  void write_data() {
    const std::filesystem::path scenes = folder / "data" / "scenes";
    std::filesystem::create_directories(scenes);
    zorel::io::OFStream out((scenes / "fog.a3d").string().c_str());
    write_animation(out, *a3dscenes::camera_scene(true));
    out.close();
    for (auto& [name, image] : a3dscenes::textures()) {
      const std::string path = ((name == "frame" ? folder : scenes) / (name + ".png")).string();
      write_png(path, image->GetBits(), image->GetWidth(), image->GetHeight(), false);
    }
    std::ofstream((folder / "common.xml").string())
        << "<root><scene_screen><backgroundA3D-image path=\"scenes/fog.a3d\"/></scene_screen></root>";
    std::ofstream((folder / "resources.xml").string())
        << "<ResourceManifest><Resources id=\"Common\"><Image id=\"" << well_tip << "\" path=\""
        << (folder / "frame.png").string() << "\"/></Resources></ResourceManifest>";
  }

  bool write_shot() {
    if (Is3DAccelerated()) {
      std::shared_ptr<Nimb::RTImage> picture = lumora::render_screen_image();
      if (!picture || !picture->GetBits()) return false;
      return write_png(shot_path, picture->GetBits(), picture->GetWidth(), picture->GetHeight());
    }
    Nimb::MemoryImage* screen = mWidgetManager->image;
    if (!screen || !screen->GetBits()) return false;
    return write_png(shot_path, screen->GetBits(), screen->GetWidth(), screen->GetHeight());
  }
};

int run_screen(int argc, char** argv) {
  register_factories();
  ScreenDemo app;
  app.SetCommandLine(demo::command_line(argc, argv));
  app.Init();
  app.Start();
  return app.result;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::string(argv[1]).rfind("-screen=", 0) == 0) return run_screen(argc, argv);
  if (argc < 2) {
    std::fprintf(stderr, "usage: a3ddemo <output.png> [time] | a3ddemo -screen=<output.png>\n");
    return 2;
  }
  const float t = argc > 2 ? static_cast<float>(std::atof(argv[2])) : 0.6f;
  register_factories();
  Nimb::InitSWDrawTable();
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "a3ddemo_scenes";
  std::filesystem::create_directories(dir);
  const auto scenes = a3dscenes::all_scenes();
  for (auto& [name, scene] : scenes) {
    zorel::io::OFStream out((dir / (name + ".a3d")).string().c_str());
    write_animation(out, *scene);
    out.close();
  }
  Pictures pictures;
  for (auto& [name, image] : a3dscenes::textures()) pictures.by_name[name] = image;
  pictures.folder = dir.string() + "/";

  const int W = 960, H = 480;
  Nimb::MemoryImage canvas;
  std::vector<uint32_t> background(static_cast<size_t>(W) * H);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      const uint32_t shade = static_cast<uint32_t>(150 + 60 * y / H);
      background[static_cast<size_t>(y) * W + x] = 0xFF000000u | (shade / 2 << 16) | (shade * 3 / 4 << 8) | shade;
    }
  canvas.SetBits(background.data(), W, H, true);
  canvas.SetImageMode(false, false);
  Nimb::Graphics g(&canvas);
  int cell = 0;
  for (auto& entry : scenes) {
    auto a = load_animation((dir / (entry.first + ".a3d")).string(), TextureCache::report_log, pictures);
    if (!a) {
      std::fprintf(stderr, "a3ddemo: %s did not load\n", entry.first.c_str());
      return 1;
    }
    g.PushState();
    g.Translate((cell % 3) * 320, (cell / 3) * 240);
    g.ClipRect(0, 0, 320, 240);
    a->render_at(g, 0, 0, t, 1, Nimb::Color(255, 255, 255, 255), -1);
    g.PopState();
    ++cell;
  }
  const bool ok = write_png(argv[1], canvas.GetBits(), W, H);
  std::filesystem::remove_all(dir);
  return ok ? 0 : 1;
}
