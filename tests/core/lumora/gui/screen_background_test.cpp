// A screen control whose skin names an ".a3d" scene as its background: the scene loads from
// the data folder, plays on with the control's calculate steps and draws behind the screen.
#include <gtest/gtest.h>

#include <sstream>

#include "core/animation/AnimationRender.h"
#include "core/animation/AnimationWriter.h"
#include "core/animation/Factories.h"
#include "core/io/OStream.h"
#include "core/lumora/screens/ScreenControl.h"
#include "core/lumora/skins/Skin.h"
#include "core/lumora/skins/SkinTestKit.h"
#include "engine/gfx/Graphics.h"
#include "engine/gfx/MemoryImage.h"
#include "engine/gfx/SWDrawTable.h"
#include "tools/a3d/A3dScenes.h"

namespace {

using namespace zorel::lumora;

// A 40 x 30 quad at (10, 5) that moves right by 20 pixels over two seconds.
std::string wall_scene() {
  a3d::register_factories();
  a3d::Animation scene;
  auto quad = a3dscenes::textured_quad("wall", 0, 0, 40, 30, "wall.png");
  a3dscenes::move(*quad, zorel::math::Vector3F(10, -5, 0), zorel::math::Vector3F(30, -5, 0), 2.0f);
  scene.objects().push_back(quad);
  std::stringbuf bytes;
  zorel::io::OStream out(&bytes);
  out.open_stream();
  a3d::write_animation(out, scene);
  return bytes.str();
}

struct BackgroundWorld : skintest::SkinWorld {
  BackgroundWorld(const std::string& element_path) {
    write("data/scenes/wall.a3d", wall_scene());
    set_data_folder(folder / "data/");
    set_common_skin_file(write("common.xml", "<root><farm><backgroundA3D-image path=\"" + element_path +
                                                 "\"/></farm></root>"));
    create_common_skin(&resources);
    create_skin(&resources);
  }
};

TEST(ScreenBackground, ASceneNamedByTheSkinPlaysAndDrawsBehindTheScreen) {
  BackgroundWorld world("scenes/wall.a3d");
  Nimb::InitSWDrawTable();
  ScreenControl control("root/farm", nullptr);
  control.set_dimensions(zorel::math::Dimensions2I(80, 40));
  a3d::AnimationRender& render = control.animation_render();
  ASSERT_TRUE(render.has_animation());
  EXPECT_EQ(control.background_image(), nullptr);
  auto wall = std::make_shared<Nimb::MemoryImage>();
  std::vector<uint32_t> px(16, 0xFFFF0000u);
  wall->SetBits(px.data(), 4, 4, true);
  render.textures["wall"] = wall;

  auto draw = [&] {
    Nimb::MemoryImage canvas;
    std::vector<uint32_t> zeros(80 * 40, 0);
    canvas.SetBits(zeros.data(), 80, 40);
    Nimb::Graphics g(&canvas);
    control.on_draw(&g);
    return std::vector<uint32_t>(canvas.GetBits(), canvas.GetBits() + 80 * 40);
  };
  // Red where the quad is (the software path scales by the white vertex colour and the tint,
  // c x 255 >> 8 each: up to 8 steps darker), nothing elsewhere.
  auto red = [](const std::vector<uint32_t>& p, int x, int y) {
    const uint32_t c = p[static_cast<size_t>(y) * 80 + x];
    return ((c >> 16) & 0xFF) >= 247 && (c & 0xFFFF) == 0;
  };
  auto clear = [](const std::vector<uint32_t>& p, int x, int y) { return (p[static_cast<size_t>(y) * 80 + x] & 0xFFFFFFu) == 0; };
  std::vector<uint32_t> at0 = draw();
  EXPECT_TRUE(red(at0, 12, 10));  // inside the quad at (10..50, 5..35)
  EXPECT_TRUE(red(at0, 48, 33));
  EXPECT_TRUE(clear(at0, 8, 10));   // left of it
  EXPECT_TRUE(clear(at0, 52, 10));  // right of it
  control.on_calculate(1.0f);       // half-way: the quad is at (20..60, 5..35)
  EXPECT_FLOAT_EQ(render.time, 1.0f);
  std::vector<uint32_t> at1 = draw();
  EXPECT_TRUE(clear(at1, 12, 10));
  EXPECT_TRUE(red(at1, 22, 10));
  EXPECT_TRUE(red(at1, 58, 33));
}

TEST(ScreenBackground, APathWithoutExtensionLoadsTheSceneBesideIt) {
  // No file under the data folder by that name, but the name + ".a3d" exists on disk.
  skintest::SkinWorld world;
  const std::string scene = world.write("elsewhere/wall.a3d", wall_scene());
  const std::string base = scene.substr(0, scene.size() - 4);
  set_common_skin_file(world.write("common.xml", "<root><farm><backgroundA3D-image path=\"" + base +
                                                     "\"/></farm></root>"));
  create_common_skin(&world.resources);
  create_skin(&world.resources);
  ScreenControl control("root/farm", nullptr);
  EXPECT_TRUE(control.animation_render().has_animation());
}

TEST(ScreenBackground, TheSkinsRenderIsEmptyWhenNothingLoads) {
  BackgroundWorld world("scenes/none.a3d");
  EXPECT_FALSE(common_skin()->animation_render("root/farm/backgroundA3D-image")->has_animation());
  EXPECT_FALSE(common_skin()->animation_render("root/nowhere")->has_animation());
  // Each call is a render of its own over a freshly loaded scene.
  BackgroundWorld named("scenes/wall.a3d");
  auto a = common_skin()->animation_render("root/farm/backgroundA3D-image");
  auto b = common_skin()->animation_render("root/farm/backgroundA3D-image");
  ASSERT_TRUE(a->has_animation());
  EXPECT_NE(a, b);
  EXPECT_NE(a->animation(), b->animation());
}

}  // namespace
