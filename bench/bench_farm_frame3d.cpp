// The busiest farm frame through the 3-D path: "location_1" with every bed built and planted, 20
// pests, the well, the panel, the dial and the hint layer (the farm of bench_farm_hud), drawn
// into an 800 x 600 back buffer on OpenGL as the screen draws a busy frame: eight changed parts
// spread over the field and the panel. Side by side in one run:
// - PartByPart: the whole scene sent once for each part, the device cut to that part (how the
//   screen drew its parts before they were cut at once);
// - OnePass: the scene sent once, the device cut to all eight parts at once (how it draws now);
// - Whole: the scene sent once, uncut (a frame drawn whole);
// - the yardstick: plain OpenGL drawing as many 64 x 64 translucent quads, one draw each, over
//   the whole target, as OnePass sends draws.
// Each frame ends finished by the driver. The counters give the draws the engine asked of the
// device a frame (the device joins draws of one picture further), the runs of draws in a row
// with one texture among them, and the sprites (field objects, hints) on the farm; the ratios
// are printed at the end.
// Run with no display, on one pinned core: taskset -c 2 build/rel/bench/bench_farm_frame3d
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "bench/RatioReporter.h"
#include "bench/SpriteQuadsYardstick.h"
#include "engine/gfx/D3DImage.h"
#include "engine/gfx/D3DInterface.h"
#include "engine/gfx/Graphics.h"
#include "engine/gfx/Rect.h"
#include "game/day/FarmDayControls.h"
#include "game/hud/FieldControl.h"
#include "game/hud/HintLayer.h"
#include "platform/Device3D.h"
#include "tests/engine/gfx3d/CountingDevice3D.h"
#include "tests/game/hud/FarmHudKit.h"
#include "tests/game/hud/FarmHudScene.h"

namespace {

constexpr int kW = 800, kH = 600;

// The changed parts of a busy frame: pests and plants moving on the field, a hint rising, the
// dial's hand and the panel's money, none overlapping.
const Nimb::Rect kParts[] = {{120, 180, 90, 80}, {300, 330, 90, 80}, {460, 240, 90, 80}, {620, 380, 90, 80},
                             {230, 470, 90, 80}, {520, 120, 120, 60}, {700, 20, 90, 90}, {20, 530, 200, 60}};
constexpr int kPartCount = int(sizeof kParts / sizeof kParts[0]);

struct BusyFarm {
  hudfarm::FarmDay day;
  BusyFarm() { hudscene::busy_day(day, 1000, 20, 20, true); }
  int sprites() {
    auto& field = zorel::green_vale::FarmDayControls::of(*day.farm)->field();
    auto& layer = field.hint_layer().impl();
    return static_cast<int>(field.collect_objects().size() + layer.texts().size() + layer.bug_hits().size() +
                            layer.plant_hungers().size());
  }
};

BusyFarm& busy() {
  static BusyFarm* farm = new BusyFarm;  // lives for the run: the skin and the cache hold its pictures
  return *farm;
}

enum class Cut { PartByPart, OnePass, Whole };

int gOnePassDraws = 0;

void RunEngine(benchmark::State& state, Cut cut) {
  BusyFarm& farm = busy();
  auto log = std::make_shared<gl3d::DrawLog>();
  auto d3d = std::make_unique<Nimb::D3DInterface>(
      std::make_unique<gl3d::CountingDirect3D>(platform::CreateDirect3D(platform::GLPath::EglSurfaceless), log));
  if (!d3d->Init(0, kW, kH, true)) {
    state.SkipWithError("no OpenGL context can be made here");
    return;
  }
  Nimb::D3DImage screen(nullptr, d3d.get());
  screen.mWidth = kW;
  screen.mHeight = kH;
  auto draw = [&] {
    Nimb::Graphics g(&screen);
    g.SetLinearBlend(true);
    farm.day.root.draw_to(&g, 0, 0);
  };
  auto frame = [&] {
    switch (cut) {
      case Cut::PartByPart:
        for (const Nimb::Rect& part : kParts) {
          d3d->CutDrawing(&part);
          draw();
        }
        break;
      case Cut::OnePass:
        d3d->CutDrawing(kParts, kPartCount);
        draw();
        break;
      case Cut::Whole: draw(); break;
    }
    d3d->CutDrawing(nullptr);
    Nimb::Graphics(&screen).end_draw();
    d3d->Flush();  // ends the scene; with no window the device finishes the frame
  };
  frame();  // textures are made outside the timing
  log->Clear();
  int frames = 0;
  for (auto _ : state) {
    frame();
    ++frames;
  }
  const int draws = frames ? log->Draws() / frames : 0;
  if (cut == Cut::OnePass) gOnePassDraws = draws;
  state.counters["draws"] = draws;
  state.counters["sprites"] = farm.sprites();
  // Runs of draws in a row with one texture: the fewest draws joining neighbours could make.
  int runs = 0;
  for (size_t i = 0; i < log->textures.size(); ++i) runs += i == 0 || log->textures[i] != log->textures[i - 1];
  state.counters["texture_runs"] = frames ? runs / frames : 0;
}

void Farm3D_PartByPart(benchmark::State& state) { RunEngine(state, Cut::PartByPart); }
void Farm3D_OnePass(benchmark::State& state) { RunEngine(state, Cut::OnePass); }
void Farm3D_Whole(benchmark::State& state) { RunEngine(state, Cut::Whole); }

void Yardstick_PlainGL(benchmark::State& state) {
  bench::RunSpriteQuadsYardstick(state, gOnePassDraws > 0 ? gOnePassDraws : busy().sprites(), kW, kH);
}

BENCHMARK(Farm3D_PartByPart)->Unit(benchmark::kMillisecond);
BENCHMARK(Farm3D_OnePass)->Unit(benchmark::kMillisecond);
BENCHMARK(Farm3D_Whole)->Unit(benchmark::kMillisecond);
BENCHMARK(Yardstick_PlainGL)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return bench::RunAndPrintRatios(argc, argv, "Yardstick_PlainGL",
                                  {"Farm3D_PartByPart", "Farm3D_OnePass", "Farm3D_Whole"}, "plain OpenGL");
}
