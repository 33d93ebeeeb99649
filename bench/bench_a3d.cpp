// A scene of 2,000 textured triangles drawn by the software path and, when an OpenGL context
// can be made, through the 3-D device; the yardstick is the same triangles handed to the
// software rasterizer directly (no scene work), in the same run.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "core/animation/Animation.h"
#include "engine/gfx/D3DImage.h"
#include "engine/gfx/D3DInterface.h"
#include "engine/gfx/Graphics.h"
#include "engine/gfx/MemoryImage.h"
#include "engine/gfx/SWDrawTable.h"
#include "platform/Device3D.h"
#include "tools/a3d/A3dScenes.h"

namespace {

using namespace zorel::lumora::a3d;

// 40 quads of 25 x 2 triangles across an 800 x 600 picture: 2,000 triangles.
std::shared_ptr<Animation> scene_of_2000(std::shared_ptr<Nimb::MemoryImage> texture) {
  // The 40 quads form 8 columns and 5 rows. The last one, i = 39, covers (700, 480) to (790, 590),
  // so the whole scene stays inside the 800 x 600 target.
  auto a = std::make_shared<Animation>();
  for (int i = 0; i < 40; ++i) {
    const float x = static_cast<float>((i % 8) * 100), y = static_cast<float>((i / 8) * 120);
    auto o = a3dscenes::textured_quad("q", x, y, x + 90, y + 110, "t");
    std::vector<uint16_t> indices;
    // The same two triangles are listed 25 times over the quad's four corners, so each quad paints
    // its own area 25 times: 40 x 25 x 2 = 2,000.
    for (int k = 0; k < 25; ++k) indices.insert(indices.end(), {0, 2, 1, 1, 2, 3});
    o->mesh().set_indices(indices);
    o->material().map1().set_image(texture);
    a->objects().push_back(o);
  }
  return a;
}

std::shared_ptr<Nimb::MemoryImage> texture() {
  Nimb::InitSWDrawTable();
  return a3dscenes::textures()[1].second;  // the 64 x 64 checker
}

void A3D_Software(benchmark::State& state) {
  auto tex = texture();
  auto scene = scene_of_2000(tex);
  Nimb::MemoryImage target;
  std::vector<uint32_t> clear(800 * 600, 0xFF000000u);
  target.SetBits(clear.data(), 800, 600);
  Nimb::Graphics g(&target);
  zorel::math::Matrix4x4 world;
  world.set_identity();
  // The target is not cleared between passes; each pass draws over the result of the one before.
  for (auto _ : state) scene->render(g, world, 0, Nimb::Color(255, 255, 255, 255), -1, -1);
  state.SetItemsProcessed(state.iterations() * 2000);
}

void Yardstick_RasterizerOnly(benchmark::State& state) {
  auto tex = texture();
  auto scene = scene_of_2000(tex);
  std::vector<Nimb::TriVertex> all;
  // The chunks are taken at time 0, as in A3D_Software, and joined into one array before the
  // timing starts, so the loop below measures rasterizing alone.
  for (const auto& chunk : scene->get_render_chunks(0)) all.insert(all.end(), chunk->vertices.begin(), chunk->vertices.end());
  Nimb::MemoryImage target;
  std::vector<uint32_t> clear(800 * 600, 0xFF000000u);
  target.SetBits(clear.data(), 800, 600);
  // The cast reads the flat array as triangles of three vertices in a row, so the vertex count has
  // to be a multiple of three.
  for (auto _ : state)
    target.BltTrianglesTex(tex.get(), reinterpret_cast<const Nimb::TriVertex(*)[3]>(all.data()),
                           static_cast<int>(all.size() / 3), Nimb::Rect(0, 0, 800, 600), Nimb::Color(255, 255, 255, 255),
                           0, 0, 0, true);
  state.SetItemsProcessed(state.iterations() * 2000);
}

void A3D_OpenGL(benchmark::State& state) {
  // The device is declared first, so it is destroyed after the picture, scene and screen that are
  // used with it.
  auto d3d = std::make_unique<Nimb::D3DInterface>(platform::CreateDirect3D(platform::GLPath::EglSurfaceless));
  // Without a context this benchmark reports an error and returns before its loop; the two
  // software benchmarks do not depend on it.
  if (!d3d->Init(0, 800, 600, true)) {
    state.SkipWithError("no OpenGL context can be made here");
    return;
  }
  auto tex = texture();
  auto scene = scene_of_2000(tex);
  Nimb::D3DImage screen(nullptr, d3d.get());
  // The size is set by hand to match the one given to Init.
  screen.mWidth = 800;
  screen.mHeight = 600;
  Nimb::Graphics g(&screen);
  zorel::math::Matrix4x4 world;
  world.set_identity();
  for (auto _ : state) {
    scene->render(g, world, 0, Nimb::Color(255, 255, 255, 255), -1, -1);
    g.end_draw();  // hands the batch to the device
  }
  state.SetItemsProcessed(state.iterations() * 2000);
}

}  // namespace

BENCHMARK(A3D_Software);
BENCHMARK(Yardstick_RasterizerOnly);
BENCHMARK(A3D_OpenGL);
