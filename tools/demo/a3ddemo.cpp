// Draws the ".a3d" writer's test scenes, loaded back from files, in software into one picture:
// a3ddemo <output.png> [time]. Each scene gets a 320 x 240 cell of a 3 x 2 grid, and a framed
// tooltip is drawn over the last cell.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "core/animation/AnimationLoader.h"
#include "core/animation/AnimationWriter.h"
#include "core/animation/Factories.h"
#include "core/animation/TextureCache.h"
#include "core/io/FileStream.h"
#include "engine/gfx/Graphics.h"
#include "engine/res/ImageLib.h"
#include "engine/swrender/SWDrawTable.h"
#include "tools/a3d/A3dScenes.h"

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

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: a3ddemo <output.png> [time]\n");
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
  Nimb::ImageLib::Image png(W, H);
  std::copy(canvas.GetBits(), canvas.GetBits() + W * H, png.GetBits());
  const bool ok = Nimb::ImageLib::WritePNGImage(argv[1], &png);
  std::filesystem::remove_all(dir);
  return ok ? 0 : 1;
}
