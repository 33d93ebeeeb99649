// The same scenes drawn through OpenGL (surfaceless EGL) and in software: the pictures agree
// within the blending differences of the two back ends, and picking answers alike.
#include "engine/gfx3d/GLScene.h"

#include "core/animation/Animation.h"
#include "core/animation/AnimationLoader.h"
#include "core/animation/AnimationRender.h"
#include "engine/gfx/SWDrawTable.h"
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

// The test pictures by base name, as the texture cache asks for them.
class TexturesByName : public AnimationLoaderBase {
 public:
  std::shared_ptr<Nimb::Image> load_image(const std::string& name) override {
    const std::string base = name.substr(name.find_last_of('/') + 1);
    for (auto& [texture, image] : a3dscenes::textures())
      if (texture == base) {
        image->mTextureFlags = 8;  // 32-bit texels, as the software path reads them
        return image;
      }
    return nullptr;
  }
};

// Solid 8 x 8 pictures: the device and the software path then agree on every inner pixel.
std::shared_ptr<Nimb::MemoryImage> solid(uint32_t colour) {
  auto image = std::make_shared<Nimb::MemoryImage>();
  std::vector<uint32_t> px(64, colour);
  image->mTextureFlags = 8;
  image->SetBits(px.data(), 8, 8, true);
  return image;
}

// A red and a blue quad side by side.
std::shared_ptr<Animation> two_quads(std::vector<std::shared_ptr<Nimb::MemoryImage>>& keep) {
  auto scene = std::make_shared<Animation>();
  auto red = solid(0xFFE02010u), blue = solid(0xFF1040E0u);
  keep = {red, blue};
  auto left = a3dscenes::textured_quad("red", 10, 10, 60, 50, "red.png");
  auto right = a3dscenes::textured_quad("blue", 80, 10, 130, 50, "blue.png");
  left->material().map1().set_image(red);
  right->material().map1().set_image(blue);
  scene->objects() = {left, right};
  return scene;
}

struct Probe {
  float x, y;
  uint32_t rgb;  // what the scene shows there (0: nothing)
};
// Inside each quad, between them and beyond (away from edges, where the two rasterizers may
// assign pixels differently).
const Probe probes[] = {{30, 30, 0xE02010}, {12, 12, 0xE02010}, {57, 47, 0xE02010}, {100, 30, 0x1040E0},
                        {82, 12, 0x1040E0}, {127, 47, 0x1040E0}, {70, 30, 0},      {63, 30, 0},
                        {30, 53, 0},        {150, 100, 0}};

void expect_picked(uint32_t picked, const Probe& p, const char* how) {
  if (p.rgb == 0) {
    EXPECT_EQ(picked >> 24, 0u) << how << " " << p.x << "," << p.y << std::hex << " " << picked;
    return;
  }
  EXPECT_EQ(picked >> 24, 0xFFu) << how << " " << p.x << "," << p.y;
  for (int s = 0; s < 24; s += 8)  // software scales by the tint: a few steps darker
    EXPECT_NEAR(int((picked >> s) & 0xFF), int((p.rgb >> s) & 0xFF), 6) << how << " " << p.x << "," << p.y;
}

TEST_F(SceneGL, AHardwarePickNamesTheObjectTheDevicePictureShows) {
  Nimb::InitSWDrawTable();
  std::vector<std::shared_ptr<Nimb::MemoryImage>> keep;
  auto scene = two_quads(keep);
  Graphics g(screen.get());
  g.SetColor(Color(0, 0, 0));
  g.FillRect(0, 0, gl3d::kW, gl3d::kH);
  scene->render_at(g, 0, 0, 0, 1, Color(255, 255, 255, 255), -1);
  const auto gl = ReadScreen();
  for (const Probe& p : probes) {
    EXPECT_EQ(gl[size_t(p.y) * gl3d::kW + size_t(p.x)] & 0xFFFFFFu, p.rgb) << p.x << "," << p.y;
    expect_picked(scene->get_pixel({p.x, p.y}, 0, false, 1), p, "hardware");
    expect_picked(scene->get_pixel({p.x, p.y}, 0, true, 1), p, "software");
  }
}

TEST_F(SceneGL, InThreeDModeAHitAnimationOfAThreeDSceneStillHits) {
  // The application draws through the device; the scene is marked for the 3-D path. A render
  // asked for a pixel (as a control's hit test asks) draws the scene in a path that answers.
  Nimb::InitSWDrawTable();
  ASSERT_TRUE(Nimb::GetImageHost()->Is3DAccelerated());
  std::vector<std::shared_ptr<Nimb::MemoryImage>> keep;
  AnimationRender render;
  render.set_animation(two_quads(keep));
  render.animation()->set_use_3d(true);
  for (const Probe& p : probes)
    expect_picked(render.get_pixel({int(p.x), int(p.y)}), p, "render");
  // Mirrored, the render asks the scene at -x.
  render.mirror = true;
  expect_picked(render.get_pixel({-30, 30}), probes[0], "mirrored");
}

TEST_F(SceneGL, MorphAndTextureSequenceDrawAlikeOnBothBackEnds) {
  Nimb::InitSWDrawTable();
  struct Case {
    const char* name;
    std::shared_ptr<Animation> scene;
    float time;
  };
  const Case cases[] = {{"morph half-way", a3dscenes::morph_scene(), 0.5f},
                        {"sequence frame 2", a3dscenes::sequence_scene(), 0.6f}};
  for (const Case& k : cases) {
    TexturesByName loader;
    k.scene->load_textures(loader, "", 2);
    Graphics g3(screen.get()), gs(soft.get());
    for (Graphics* g : {&g3, &gs}) {
      g->SetColor(Color(40, 60, 90));
      g->FillRect(0, 0, gl3d::kW, gl3d::kH);
      g->SetLinearBlend(false);
      k.scene->render_at(*g, -20, -10, k.time, 1, Color(255, 255, 255, 255), -1);
    }
    const auto gl = ReadScreen(), sw = Soft();
    const auto d = Compare(gl, sw, 6);
    EXPECT_LT(d.over, gl3d::kW * gl3d::kH / 50) << k.name << ": largest " << d.largest;
    EXPECT_LT(d.mean, 2.0) << k.name;
    // Something of the scene is drawn (not only the backdrop).
    int drawn = 0;
    for (uint32_t p : sw) drawn += (p & 0xFFFFFFu) != 0x283C5Au;
    EXPECT_GT(drawn, 1000) << k.name;
  }
}

}  // namespace
