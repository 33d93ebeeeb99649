// The software drawing path through a recording image (chunks, batches, filters) and pixel
// picking into memory images.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "SceneFixtures.h"
#include "core/animation/MatrixOps.h"
#include "core/animation/SceneMatrices.h"
#include "engine/gfx/Graphics.h"

using namespace scenetest;
using zorel::math::Matrix4x4;

namespace {

Matrix4x4 identity() {
  Matrix4x4 m;
  m.set_identity();
  return m;
}

const Nimb::Color white(255, 255, 255, 255);

// Opaque and within 6 steps a channel of the expected colour (white vertex colours multiply
// as c x 255 >> 8).
::testing::AssertionResult near_colour(uint32_t got, uint32_t want) {
  // Alpha is one of the four channels compared, so it has to match as closely as the colours.
  for (int s = 0; s < 32; s += 8) {
    const int a = int((got >> s) & 0xFF), b = int((want >> s) & 0xFF);
    if (std::abs(a - b) > 6) return ::testing::AssertionFailure() << std::hex << got << " vs " << want;
  }
  return ::testing::AssertionSuccess();
}

TEST(SceneRender, AChunkOfMoreThanFiveThousandTrianglesIsSkipped) {
  struct Case {
    int triangles;
    size_t draws;
  };
  // 5000 is still drawn; one triangle more and the whole chunk disappears instead of being cut
  // down to the limit.
  for (Case c : {Case{4999, 1}, Case{5000, 1}, Case{5001, 0}}) {
    Animation scene;
    scene.objects().push_back(triangles(c.triangles, solid_image(64, 64, 0xFFFF0000u), 10, 10));
    TriangleRecorder target(200, 200);
    Nimb::Graphics g(&target);
    // The two -1 arguments keep each material's own draw mode and filter out no mode.
    scene.render(g, identity(), 0, white, -1, -1);
    ASSERT_EQ(target.calls.size(), c.draws) << c.triangles;
    if (c.draws) {
      EXPECT_EQ(target.calls[0].count, c.triangles);
    }
  }
}

TEST(SceneRender, EqualChunksJoinOnlyOnPowerOfTwoTexturesAndUpToAThousandTriangles) {
  struct Case {
    int w, h, first, second;
    std::vector<int> counts;
  };
  // Joining needs texture sides that are powers of two, at most 1000 triangles already waiting and
  // at most 5000 together. So 1000 + 2 becomes one call of 1002 and 999 + 4001 = 5000 still joins,
  // but 1001 + 2 and 999 + 4002 = 5001 stay two calls.
  const Case cases[] = {
      {64, 64, 2, 2, {4}},            // joined
      {100, 64, 2, 2, {2, 2}},        // not a power of two
      {64, 64, 1000, 2, {1002}},      // the buffer holds at most 1000 before joining
      {64, 64, 1001, 2, {1001, 2}},   // one past
      {64, 64, 999, 4002, {999, 4002}},  // together past 5000
      {64, 64, 999, 4001, {5000}},
      {64, 64, 999, 4000, {4999}},
  };
  for (const Case& c : cases) {
    auto texture = solid_image(c.w, c.h, 0xFF00FF00u);
    Animation scene;
    scene.objects().push_back(triangles(c.first, texture, 10, 10));
    scene.objects().push_back(triangles(c.second, texture, 30, 30));
    TriangleRecorder target(200, 200);
    Nimb::Graphics g(&target);
    scene.render(g, identity(), 0, white, -1, -1);
    std::vector<int> counts;
    for (const auto& call : target.calls) counts.push_back(call.count);
    EXPECT_EQ(counts, c.counts) << c.w << "x" << c.h << " " << c.first << "+" << c.second;
  }
}

TEST(SceneRender, ABatchWhollyLeftOfTheTargetIsNotDrawnAndNotCarriedOver) {
  // Different images keep the two objects in separate batches. Were the first batch skipped
  // without being emptied, its triangles would turn up in the second call, as 2 + 3 = 5 instead of
  // 3.
  auto a = solid_image(64, 64, 0xFF0000FFu), b = solid_image(32, 32, 0xFF0000FFu);
  Animation scene;
  scene.objects().push_back(triangles(2, a, -50, 10));  // x -50..-40
  scene.objects().push_back(triangles(3, b, 10, 10));
  TriangleRecorder target(200, 200);
  Nimb::Graphics g(&target);
  scene.render(g, identity(), 0, white, -1, -1);
  ASSERT_EQ(target.calls.size(), 1u);
  EXPECT_EQ(target.calls[0].count, 3);
  EXPECT_EQ(target.calls[0].texture, b.get());
}

TEST(SceneRender, AlphaVisibilityAndDrawModeFiltersDecideWhatIsDrawn) {
  auto texture = solid_image(16, 16, 0xFFFFFFFFu);
  auto make = [&](int mode) {
    auto o = quad(0, 0, 10, 10, texture);
    o->material().set_draw_mode(mode);
    return o;
  };
  struct Case {
    float alpha, visibility;
    int colour_alpha, draw_mode, filter;
    std::vector<int> modes;
  };
  // Alpha 0 or visibility 0 removes only the first object, while a render colour with alpha 0
  // removes both. Filter 1 lets only mode 1 through. Draw mode 2 replaces the modes of both
  // objects, which makes them alike, so they join into one call where modes 0 and 1 take two.
  const Case cases[] = {
      {1, 1, 255, -1, -1, {0, 1}},  {0, 1, 255, -1, -1, {1}}, {1, 0, 255, -1, -1, {1}},
      {1, 1, 0, -1, -1, {}},        {1, 1, 255, -1, 1, {1}},  {1, 1, 255, 2, -1, {2}},
  };
  for (const Case& c : cases) {
    Animation scene;
    auto first = make(0), second = make(1);
    first->material().set_alpha(c.alpha);
    first->set_visibility(c.visibility);
    scene.objects() = {first, second};
    TriangleRecorder target(100, 100);
    Nimb::Graphics g(&target);
    scene.render(g, identity(), 0, Nimb::Color(255, 255, 255, c.colour_alpha), c.draw_mode, c.filter);
    std::vector<int> modes;
    for (const auto& call : target.calls) modes.push_back(call.mode);
    EXPECT_EQ(modes, c.modes) << c.alpha << " " << c.visibility << " " << c.colour_alpha;
  }
}

TEST(SceneRender, TheTintIsTheDiffuseColourTimesTheRenderColour) {
  Animation scene;
  auto o = quad(0, 0, 10, 10, solid_image(16, 16, 0xFFFFFFFFu));
  o->material().set_diffuse_color(Nimb::Color(200, 100, 50, 255));
  // This scales the diffuse alpha to 255 x 0.5 = 127.5, and the fraction matters: with 127 the
  // product below would be 99.6, not 100.
  o->material().set_alpha(0.5f);
  scene.objects().push_back(o);
  TriangleRecorder target(100, 100);
  Nimb::Graphics g(&target);
  scene.render(g, identity(), 0, Nimb::Color(128, 255, 0, 200), -1, -1);
  ASSERT_EQ(target.calls.size(), 1u);
  // 200 x 128 / 255 = 100, 100 x 255 / 255 = 100, 0; alpha 200 x 127.5 / 255 = 100
  EXPECT_EQ(target.calls[0].colour, Nimb::Color(100, 100, 0, 100));
}

TEST(SceneRender, AMorphBlendsPositionsAndColoursOfTheKeysAroundItsTime) {
  Animation scene;
  auto o = quad(0, 0, 10, 10, solid_image(16, 16, 0xFFFFFFFFu));
  o->set_kind(Object::morph_mesh);
  MeshMorph& morph = o->morph();
  // Both targets start as copies of the quad's vertices, so they have the same length and an index
  // means the same corner in each.
  std::vector<Vertex> a = o->mesh().vertices(), b = a;
  for (Vertex& v : a) v.colour = 0xFF000000u;  // alpha 255, red 0
  for (Vertex& v : b) {
    v.colour = 0x00FF0000u;  // alpha 0, red 255
    v.x += 20;
  }
  morph.targets() = {a, b};
  morph.indices() = {0, 2, 1};
  // The value of a key is an index into targets(), not a coordinate: target 0 at time 0, target 1
  // at time 2. Morph time 1 is therefore an even blend of the two.
  zorel::g::LinearKey<int32_t> k0, k1;
  k0.value = 0;
  k0.time = 0;
  k1.value = 1;
  k1.time = 2;
  morph.interpolator().insert_key(k0);
  morph.interpolator().insert_key(k1);
  morph.set_morph_time(1.0f);
  scene.objects().push_back(o);
  const auto& chunks = scene.get_render_chunks(0);
  ASSERT_EQ(chunks.size(), 1u);
  ASSERT_EQ(chunks[0]->vertices.size(), 3u);
  // Alpha and red both blend to 127.5 and are cut to 0x7F. Corner 0 has x 0 in one target and 20
  // in the other, so 10 halfway, and drawing shifts it by half a pixel. The time 0 passed to
  // get_render_chunks does not replace the morph time.
  EXPECT_EQ(chunks[0]->vertices[0].color, 0x7F7F0000u);
  EXPECT_FLOAT_EQ(chunks[0]->vertices[0].x, 10.0f - 0.5f);
}

TEST(SceneRender, ObjectsWhollyBehindTheCameraGiveNoChunk) {
  Animation scene;
  auto camera = std::make_shared<Camera>();
  camera->set_fov(1.0f);
  camera->set_planes(1, 1000);
  camera->set_viewport({0, 0, 100, 100});
  // The switcher's key below refers to the camera by this name, so the two strings have to agree.
  scene.cameras()["cam"] = camera;
  scene.camera_switcher() = std::make_shared<Animation::CameraSwitcher>();
  zorel::g::DiscreteKey<std::string> key;
  key.value = "cam";
  scene.camera_switcher()->insert_key(key);
  // The camera looks along -y from the origin: one quad in front (y -50), one behind (y +50).
  auto front = quad(-5, 0, 5, 10, solid_image(16, 16, 0xFFFFFFFFu), "front");
  auto behind = quad(-5, 0, 5, 10, solid_image(16, 16, 0xFFFFFFFFu), "behind");
  for (auto* o : {front.get(), behind.get()}) {
    auto vertices = o->mesh().vertices();
    for (Vertex& v : vertices) {
      // z has to take y before y is overwritten with the depth; in the other order the quad would
      // lose its height. It now stands upright across the view axis.
      v.z = v.y;
      v.y = o == front.get() ? -50.0f : 50.0f;
    }
    // The loop changed a copy, so the mesh sees the new positions only through this call.
    o->mesh().set_vertices(vertices);
  }
  scene.objects() = {front, behind};
  const auto& chunks = scene.get_render_chunks(0);
  ASSERT_EQ(chunks.size(), 1u);
  EXPECT_EQ(chunks[0]->material, &front->material());
}

TEST(SceneRender, BoundsAndPickingFollowWhatIsDrawn) {
  Animation scene;
  scene.objects().push_back(quad(10, 20, 30, 40, solid_image(16, 16, 0xFF336699u)));
  const auto b = scene.dimensions(0);
  // Drawn positions are shifted by half a pixel, so 10 to 30 becomes 9.5 to 29.5, and picking
  // below uses the same shifted edges.
  EXPECT_FLOAT_EQ(b.left(), 9.5f);
  EXPECT_FLOAT_EQ(b.top(), 19.5f);
  EXPECT_FLOAT_EQ(b.right(), 29.5f);
  EXPECT_FLOAT_EQ(b.bottom(), 39.5f);
  EXPECT_TRUE(near_colour(scene.get_pixel({20, 30}, 0, true, 1), 0xFF336699u));
  EXPECT_EQ(scene.get_pixel({29.5f, 30}, 0, true, 1), 0u);  // the right edge is outside
  EXPECT_EQ(scene.get_pixel({5, 30}, 0, true, 1), 0u);
}

TEST(SceneRender, AThreeDSceneIsPickedInSoftwareToo) {
  Animation scene;
  scene.set_use_3d(true);
  scene.objects().push_back(quad(10, 20, 30, 40, solid_image(16, 16, 0xFF336699u)));
  EXPECT_TRUE(near_colour(scene.get_pixel({20, 30}, 0, true, 1), 0xFF336699u));
  EXPECT_TRUE(near_colour(scene.get_pixel({20, 30}, 0, false, 1), 0xFF336699u));  // no device here: memory pick
}

TEST(SceneRender, AnEmptySceneHasNoBoundsAndNoPixels) {
  Animation scene;
  auto hidden = quad(0, 0, 10, 10, solid_image(4, 4, 0xFFFFFFFFu));
  // The object is present but hidden. Its square would reach from -0.5 to 9.5 and cover the picked
  // point (0, 0), so visibility alone keeps the bounds and the pixel empty.
  hidden->set_visibility(0);
  scene.objects().push_back(hidden);
  const auto b = scene.dimensions(0);
  EXPECT_EQ(b.right() - b.left(), 0.0f);
  EXPECT_EQ(scene.get_pixel({0, 0}, 0, true, 1), 0u);
}

TEST(SceneRender, TheThreeDPathHandsEachChunkToTheDeviceWithItsMatrices) {
  Animation scene;
  scene.set_use_3d(true);
  auto texture = solid_image(16, 16, 0xFFFFFFFFu);
  scene.objects() = {quad(0, 0, 10, 10, texture), triangles(3, texture)};
  TriangleRecorder target(100, 100);
  Nimb::Graphics g(&target);
  scene.render(g, identity(), 0, white, -1, -1);
  // Not accelerated here: the software path draws first (one joined batch), then each chunk
  // goes to the 3-D operation.
  ASSERT_EQ(target.calls.size(), 1u);
  // The quad's 2 triangles and the other object's 3 join in software, while the 3-D calls are not
  // joined and stay at one per chunk.
  EXPECT_EQ(target.calls[0].count, 5);
  ASSERT_EQ(target.calls3d.size(), 2u);
}

}  // namespace

namespace {

// A file the fuzzer found: a material colour of 268435711 tinted by the render colour.
TEST(SceneRender, AFileWithAHugeMaterialColourDrawsWithoutOverflow) {
  std::ifstream file(std::string(GV_TEST_FIXTURES) + "/a3d/huge_diffuse_colour.a3d", std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(file)), {});
  // A fixture that cannot be opened leaves the string empty; stopping here keeps the test from
  // passing without the file's content.
  ASSERT_FALSE(bytes.empty());
  std::stringbuf buffer(bytes);
  zorel::io::IStream in(&buffer);
  in.open_stream();
  Animation scene;
  read_animation(in, scene);
  auto texture = solid_image(8, 8, 0xFFFFFFFFu);
  for (const auto& o : scene.objects()) o->material().map1().set_image(texture);
  TriangleRecorder target(48, 48);
  Nimb::Graphics g(&target);
  // No pixel is compared: the test passes by getting through the draw. A product such as 268435711
  // x 255 is about 68 billion, far beyond the 2147483647 that a 32-bit int can hold.
  scene.render_at(g, 10, 10, 0, 1, Nimb::Color(255, 200, 100, 128), -1);
  SUCCEED();
}

}  // namespace
