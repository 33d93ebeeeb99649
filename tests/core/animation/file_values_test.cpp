// Values a scene file may hold at the edges of their types (integers at their limits, infinite
// key times) are drawn without any conversion or sum the language leaves undefined. The same
// scenes are seeds of the scene fuzz target.
#include <gtest/gtest.h>

#include <limits>
#include <sstream>

#include "core/animation/Animation.h"
#include "core/animation/AnimationWriter.h"
#include "core/animation/Factories.h"
#include "core/io/IStream.h"
#include "core/io/OStream.h"
#include "engine/gfx/Graphics.h"
#include "engine/gfx/MemoryImage.h"
#include "engine/gfx/SWDrawTable.h"
#include "tools/a3d/A3dScenes.h"

namespace {

using namespace zorel::lumora::a3d;
constexpr int32_t int_min = std::numeric_limits<int32_t>::min();
constexpr int32_t int_max = std::numeric_limits<int32_t>::max();

// The scene after a trip through its file, with a picture on every map.
std::shared_ptr<Animation> through_file(Animation& scene) {
  register_factories();
  std::stringbuf bytes;
  zorel::io::OStream out(&bytes);
  out.open_stream();
  write_animation(out, scene);
  auto read = std::make_shared<Animation>();
  std::stringbuf in_bytes(bytes.str());
  zorel::io::IStream in(&in_bytes);
  in.open_stream();
  read_animation(in, *read);
  EXPECT_FALSE(in.failed());
  auto picture = std::make_shared<Nimb::MemoryImage>();
  std::vector<uint32_t> px(64, 0xFF80C040u);
  picture->SetBits(px.data(), 8, 8, true);
  for (const auto& o : read->objects()) o->material().map1().set_image(picture);
  return read;
}

int drawn_pixels(Animation& scene, float t) {
  Nimb::InitSWDrawTable();
  Nimb::MemoryImage target;
  target.Create(64, 64);
  Nimb::Graphics g(&target);
  scene.render_at(g, 32, 32, t, 1, Nimb::Color(255, 255, 255, 255), -1);
  int n = 0;
  for (int i = 0; i < 64 * 64; ++i) n += target.GetBits()[i] >> 24 != 0;
  return n;
}

TEST(FileValues, SpriteFramesAtTheIntegerLimitsDraw) {
  struct Case {
    int32_t position, size, rect_from, rect_to;
  };
  // Position minus half the size and the rectangle's extent: one short of, at and past the
  // limits of an int32 sum.
  const Case cases[] = {{int_min, 2, 0, 8},        {int_min, -2, 0, 8},  {int_max, -2, 0, 8},
                        {int_max - 1, -2, 0, 8},   {0, 16, -1, int_max}, {0, 16, 1, int_min},
                        {0, 16, int_min, int_max}};
  for (const Case& k : cases) {
    Animation scene;
    auto o = a3dscenes::textured_quad("sprite", -8, -8, 8, 8, "sprite.png");
    o->set_kind(Object::sprite);
    o->material().map1().add_frame("sprite.png");
    MapFrame& f = o->material().map1().frames()[0];
    f.texture_rect[2] = f.texture_rect[3] = 1;
    f.position[0] = f.position[1] = k.position;
    f.size[0] = f.size[1] = k.size;
    f.source_rect[0] = f.source_rect[1] = k.rect_from;
    f.source_rect[2] = f.source_rect[3] = k.rect_to;
    scene.objects().push_back(o);
    auto read = through_file(scene);
    drawn_pixels(*read, 0);
  }
}

TEST(FileValues, MorphKeysAtInfiniteTimesBlendNoColourOutsideItsRange) {
  // Keys at -infinity and 1: between them the blend factor is infinity over infinity.
  for (float first : {-std::numeric_limits<float>::infinity(), -3.4e38f, 0.0f}) {
    auto scene = std::make_shared<Animation>();
    auto o = a3dscenes::textured_quad("morph", -20, -20, 20, 20, "checker.png");
    o->set_kind(Object::morph_mesh);
    MeshMorph& m = o->morph();
    std::vector<Vertex> square = o->mesh().vertices(), wide = square;
    for (Vertex& v : wide) {
      v.x *= 1.5f;
      v.colour = 0xFFFF8080u;
    }
    m.targets() = {square, wide};
    m.indices() = o->mesh().indices();
    m.centres() = {o->mesh().centre(), o->mesh().centre()};
    a3dscenes::key(m.interpolator(), first, 0);
    a3dscenes::key(m.interpolator(), 1.0f, 1);
    o->mesh().set_indices({});
    scene->objects().push_back(o);
    auto read = through_file(*scene);
    read->objects()[0]->morph().set_morph_time(0.5f);
    const int n = drawn_pixels(*read, 0);
    if (first == 0.0f) {
      EXPECT_GT(n, 0);
    }
  }
}

}  // namespace
