// The busiest real farm frames through the 3-D path: the Glimmerdeep farm ("location_5") of a
// late game (saves/late_game_day_37.game: its beds, storages and power-ups as the scripted
// player left them after 37 days), its day started and played on to a late hour with the pests
// of its waves, the field, the dial and the panel attached under a widget manager that draws
// into an 800 x 600 back buffer on OpenGL. Each iteration is one step of the game (32 ms): the
// farm moves on, marks what changed, and the frame draws those parts as the screen draws them
// (the widget manager's pass, the device cut to the parts, the scene ended and finished by the
// driver). The iterations' time is the frame drawn in one pass, the device cut to all parts at
// once (how the screen draws now). Side by side in one run:
// - Parts: the steps' own changed parts; the same parts are also drawn a pass a part (how the
//   screen drew before), counters "pbp_*";
// - Whole: 300 later steps, each drawing the whole screen (the most a frame can draw: the
//   draws of every picture on the screen once);
// - the yardstick: plain OpenGL drawing as many 64 x 64 translucent quads, one draw each, over
//   the whole target, as the busiest frame of Parts sent draws.
// Counters: the frames' median and greatest milliseconds ("ms_median", "ms_max"; "cpu_ms_*" in
// processor time of all the process's threads, which a busy machine's other work leaves out),
// the draws the engine asked of the device ("draws_median", "draws_max"), the sprites on the
// farm (field objects, hints), the changed pixels and the seconds of the day left at the end.
// Reads the generated data under data/ of the source tree.
// Run with no display, on one pinned core: taskset -c 2 build/release/bench/bench_late_farm_frame3d
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "bench/RatioReporter.h"
#include "bench/SpriteQuadsYardstick.h"
#include "engine/gfx/D3DImage.h"
#include "engine/gfx/D3DInterface.h"
#include "engine/gfx/Graphics.h"
#include "engine/gfx/Rect.h"
#include "engine/widget/WidgetManager.h"
#include "game/day/FarmDayControls.h"
#include "game/hud/FieldControl.h"
#include "game/hud/HintLayer.h"
#include "game/pests/Bug.h"
#include "game/pests/BugArriver.h"
#include "game/session/GameRoot.h"
#include "game/shell/AppGameServices.h"
#include "game/state/SaveFiles.h"
#include "game/state/SavedClasses.h"
#include "platform/Device3D.h"
#include "tests/engine/gfx3d/CountingDevice3D.h"
#include "tests/engine/gfx3d/CutScreenHost.h"
#include "tests/game/hud/FarmHudKit.h"

namespace {

namespace gv = zorel::green_vale;
using Clock = std::chrono::steady_clock;

constexpr int kW = 800, kH = 600;
const std::string kSave = GV_SOURCE_DIR "/bench/saves/late_game_day_37.game";
const std::string kLocation = "location_5";
// How much of the day is gone before the frames are timed, and how many steps are timed.
constexpr float kLateShare = 0.8f;
constexpr int kSteps = 300;
constexpr float kStep = 0.032f;

double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}
double Max(const std::vector<double>& v) { return v.empty() ? 0 : *std::max_element(v.begin(), v.end()); }

struct LateFarm {
  hudfarm::FarmDay day;
  // The program's own services (real farms, towns, items, pests, the helper); no session, so a
  // day's start saves nothing.
  gv::AppGameServices program;
  std::shared_ptr<gl3d::DrawLog> log = std::make_shared<gl3d::DrawLog>();
  std::unique_ptr<Nimb::D3DInterface> d3d;
  std::unique_ptr<Nimb::D3DImage> screen;
  gl3d::CutScreenHost host;
  std::unique_ptr<Nimb::WidgetManager> manager;
  std::string failure;

  LateFarm() {
    gv::register_saved_classes();
    gv::GameServices::install(&program);
    auto game = std::make_unique<gv::GameRoot>();
    if (gv::read_object_file(kSave, [&game](zorel::io::IStream& in) { gv::GameRoot::load(in, *game); }) !=
            gv::ReadOutcome::read ||
        !game->get_farm(kLocation)) {
      failure = "the late save did not load";
      return;
    }
    day.farm.reset();
    day.game = std::move(game);
    day.game->get_tutorial_manager().set_enabled(false);
    day.game->set_location(kLocation);
    day.farm = day.game->enter_farm();
    gv::Farm& farm = *day.farm;
    // The pests' pictures loaded, as the bug loading screen leaves them before a day.
    for (const std::string& kind : farm.bug_arriver().bug_kinds()) gv::Bug(&farm).reinit_and_load(kind);
    gv::FarmDayControls::attach(farm, &day.root);
    farm.start_day();
    while (!farm.is_day_over() && farm.day_time_left() > (1 - kLateShare) * farm.day_length()) farm.update(kStep);

    d3d = std::make_unique<Nimb::D3DInterface>(
        std::make_unique<gl3d::CountingDirect3D>(platform::CreateDirect3D(platform::GLPath::EglSurfaceless), log));
    if (!d3d->Init(0, kW, kH, true)) {
      failure = "no OpenGL context can be made here";
      return;
    }
    screen = std::make_unique<Nimb::D3DImage>(nullptr, d3d.get());
    screen->mWidth = kW;
    screen->mHeight = kH;
    host.d3d = d3d.get();
    manager = std::make_unique<Nimb::WidgetManager>(&host);
    manager->image = screen.get();
    manager->Resize(Nimb::Rect(0, 0, kW, kH), Nimb::Rect(0, 0, kW, kH));
    manager->AddWidget(day.root.widget());
    manager->AddChangedArea(Nimb::Rect(0, 0, kW, kH));
    Draw();  // the whole frame once: textures are made outside the timing
  }

  int Sprites() {
    auto& field = gv::FarmDayControls::of(*day.farm)->field();
    auto& layer = field.hint_layer().impl();
    return static_cast<int>(field.collect_objects().size() + layer.texts().size() + layer.bug_hits().size() +
                            layer.plant_hungers().size());
  }

  struct Drawn {
    int draws = 0;
    double seconds = 0;
    double cpuSeconds = 0;  // of every thread of the process (the driver's too)
  };
  // Draws the changed parts as the screen does and ends the frame.
  Drawn Draw() {
    log->Clear();
    const auto a = Clock::now();
    const std::clock_t cpuA = std::clock();
    manager->DrawScreen();
    Nimb::Graphics(screen.get()).end_draw();
    d3d->Flush();  // ends the scene; with no window the device finishes the frame
    const std::clock_t cpuB = std::clock();
    const auto b = Clock::now();
    return {log->Draws(), std::chrono::duration<double>(b - a).count(), double(cpuB - cpuA) / CLOCKS_PER_SEC};
  }
};

LateFarm& late() {
  static LateFarm* farm = new LateFarm;  // lives for the run: the skin and the cache hold its pictures
  return *farm;
}

int gBusiestDraws = 0;

// whole: every step draws the whole screen (the most a frame can draw).
void RunSteps(benchmark::State& state, bool whole) {
  LateFarm& farm = late();
  if (!farm.failure.empty()) {
    state.SkipWithError(farm.failure.c_str());
    return;
  }
  std::vector<double> ms, cpuMs, draws, pbpMs, pbpDraws, sprites, area;
  farm.host.cutsAtOnce = true;
  for (auto _ : state) {
    if (farm.day.farm->is_day_over()) {
      state.SkipWithError("the day ended before the frames were timed");
      return;
    }
    farm.day.farm->update(kStep);
    if (whole) farm.manager->AddChangedArea(Nimb::Rect(0, 0, kW, kH));
    const Nimb::DirtyRects parts = farm.manager->changedParts;
    double pixels = 0;
    for (const Nimb::Rect& r : parts) pixels += double(r.width) * r.height;
    // Part by part first, then the same parts in one pass: what the frame shows.
    farm.host.cutsAtOnce = false;
    const LateFarm::Drawn byPart = farm.Draw();
    farm.manager->changedParts = parts;
    farm.host.cutsAtOnce = true;
    const LateFarm::Drawn once = farm.Draw();
    state.SetIterationTime(once.seconds);
    ms.push_back(once.seconds * 1e3);
    cpuMs.push_back(once.cpuSeconds * 1e3);
    draws.push_back(once.draws);
    pbpMs.push_back(byPart.seconds * 1e3);
    pbpDraws.push_back(byPart.draws);
    sprites.push_back(farm.Sprites());
    area.push_back(pixels);
  }
  if (!whole) gBusiestDraws = int(Max(draws));
  for (const auto& [name, values] : {std::pair<const char*, const std::vector<double>*>{"ms", &ms},
                                     {"cpu_ms", &cpuMs},
                                     {"draws", &draws},
                                     {"pbp_ms", &pbpMs},
                                     {"pbp_draws", &pbpDraws},
                                     {"sprites", &sprites}}) {
    state.counters[std::string(name) + "_median"] = Median(*values);
    state.counters[std::string(name) + "_max"] = Max(*values);
  }
  state.counters["area_median"] = Median(area);
  state.counters["day_left_s"] = farm.day.farm->day_time_left();
}

void LateFarm3D_Parts(benchmark::State& state) { RunSteps(state, false); }
void LateFarm3D_Whole(benchmark::State& state) { RunSteps(state, true); }

void Yardstick_PlainGL(benchmark::State& state) {
  bench::RunSpriteQuadsYardstick(state, std::max(gBusiestDraws, 1), kW, kH);
}

BENCHMARK(LateFarm3D_Parts)->Iterations(kSteps)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(LateFarm3D_Whole)->Iterations(kSteps)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(Yardstick_PlainGL)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return bench::RunAndPrintRatios(
      argc, argv, "Yardstick_PlainGL",
      {"LateFarm3D_Parts/iterations:300/manual_time", "LateFarm3D_Whole/iterations:300/manual_time"}, "plain OpenGL");
}
