// The same scenes drawn through OpenGL (surfaceless EGL) and in software: the pictures agree
// within the blending differences of the two back ends, and picking answers alike.
#include "engine/gfx3d/GLScene.h"

#include "core/animation/Animation.h"
#include "engine/swrender/SWDrawTable.h"
#include "tools/a3d/A3dScenes.h"

namespace {

using namespace zorel::lumora::a3d;
using Nimb::Color;
using Nimb::Graphics;

class SceneGL : public gl3d::GLScene {
 protected:
  // Gives every map its picture by name, as loading would.
  static void give_textures(Animation& a, std::vector<std::shared_ptr<Nimb::MemoryImage>>& keep) {
    std::map<std::string, std::shared_ptr<Nimb::MemoryImage>> by_name;
    for (auto& [name, image] : a3dscenes::textures()) {
      image->mTextureFlags = 8;  // 32-bit texels, as the software path reads them
      by_name[name] = image;
      keep.push_back(image);
    }
    for (const auto& o : a.objects()) {
      std::string name = o->material().map1().name();
      name = name.substr(0, name.rfind('.'));
      if (by_name.count(name)) o->material().map1().set_image(by_name[name]);
    }
  }
};

TEST_F(SceneGL, TheFrameSceneDrawsAlikeOnBothBackEnds) {
  Nimb::InitSWDrawTable();
  std::vector<std::shared_ptr<Nimb::MemoryImage>> keep;
  auto scene = a3dscenes::frame_scene();
  give_textures(*scene, keep);
  Graphics g3(screen.get()), gs(soft.get());
  for (Graphics* target : {&g3, &gs}) {
    Graphics* g = target;
    g->SetColor(Color(40, 60, 90));
    g->FillRect(0, 0, gl3d::kW, gl3d::kH);
    g->SetLinearBlend(false);
    scene->render_at(*g, -30, 5, 0, 0.75f, Color(255, 255, 255, 255), -1);
  }
  const auto gl = ReadScreen(), sw = Soft();
  // Opaque texels drawn without filtering. Software scales by the white vertex colour and the
  // tint as c x 255 >> 8 twice (up to 5 steps darker); the device multiplies exactly. Beyond
  // that, only triangle edges, which the two rasterizers may assign differently, may differ.
  const auto d = Compare(gl, sw, 6);
  EXPECT_LT(d.over, gl3d::kW * gl3d::kH / 50) << "largest " << d.largest;
  EXPECT_LT(d.mean, 2.0);
}

TEST_F(SceneGL, PickingAnswersTheSameObjectInBothModes) {
  Nimb::InitSWDrawTable();
  std::vector<std::shared_ptr<Nimb::MemoryImage>> keep;
  auto scene = a3dscenes::frame_scene();
  give_textures(*scene, keep);
  // Inside the frame's border, inside its centre, outside it.
  for (auto [x, y] : {std::pair<float, float>{4, 4}, {100, 50}, {250, 50}}) {
    const uint32_t software = scene->get_pixel({x, y}, 0, true, 1);
    const uint32_t hardware = scene->get_pixel({x, y}, 0, false, 1);
    EXPECT_EQ(software >> 24 != 0, hardware >> 24 != 0) << x << "," << y;
  }
}

}  // namespace
