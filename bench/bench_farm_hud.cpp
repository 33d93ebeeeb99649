// The busiest farm frame in software: "location_1" with every bed built and planted, 20
// pests on the field, the well, the statistics panel, the weather and time dial and the hint
// layer full of hearts and floating texts, drawn whole into an 800 x 600 picture. The
// yardstick, in the same run: pixman compositing a scene of the same size (the field's
// picture copied, then one 64 x 64 translucent sprite over it for each field object, the
// panel's 800 x 64 bar, the dial's back and front, and one 80 x 20 sprite for each heart row
// and text). After the run the frame's time is printed as a ratio to the yardstick's. The same
// frame drawn again only in five small changed parts, as the screen draws a steady frame, beside
// pixman filling the same parts.
// Run on one pinned core: taskset -c 2 build/bench/bench/bench_farm_hud
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "bench/PixmanPicture.h"
#include "bench/RatioReporter.h"
#include "engine/gfx/Graphics.h"
#include "engine/gfx/MemoryImage.h"
#include "engine/gfx/Rect.h"
#include "engine/res/ImageLib.h"
#include "game/day/FarmDayControls.h"
#include "game/hud/FieldControl.h"
#include "game/hud/HintLayer.h"
#include "tests/game/hud/FarmHudKit.h"
#include "tests/game/hud/FarmHudScene.h"

namespace {

constexpr int kW = 800, kH = 600;

struct BusyFarm {
  hudfarm::FarmDay day;
  BusyFarm() { hudscene::busy_day(day, 1000, 20, 20, true); }
  int objects() { return static_cast<int>(zorel::green_vale::FarmDayControls::of(*day.farm)->field().collect_objects().size()); }
  int feedback() {
    auto& layer = zorel::green_vale::FarmDayControls::of(*day.farm)->field().hint_layer().impl();
    return static_cast<int>(layer.texts().size() + layer.bug_hits().size() + layer.plant_hungers().size());
  }
};

BusyFarm& busy() {
  static BusyFarm* farm = new BusyFarm;  // lives for the run: the skin and the cache hold its pictures
  return *farm;
}

void Frame_Software(benchmark::State& state) {
  BusyFarm& farm = busy();
  Nimb::MemoryImage frame;
  frame.Create(kW, kH);
  Nimb::Graphics g(&frame);
  for (auto _ : state) {
    farm.day.root.draw_to(&g, 0, 0);
    benchmark::DoNotOptimize(frame.GetBits());
  }
  state.counters["objects"] = farm.objects();
  state.counters["hints"] = farm.feedback();
  state.counters["beds"] = farm.day.farm->installed_ridges_count();
  state.counters["planted"] = farm.day.farm->planted_ridges_count();
  state.counters["pests"] = static_cast<double>(farm.day.farm->bugs().size());
}

// The changed parts of a steady farm frame: five pests' or plants' boxes on the field, away from
// the panel and the dial. The screen draws each part on its own, clipped to it.
const Nimb::Rect kParts[] = {{150, 200, 64, 64}, {300, 350, 64, 64}, {450, 250, 64, 64}, {600, 400, 64, 64},
                             {250, 480, 64, 64}};

void FrameParts_Software(benchmark::State& state) {
  BusyFarm& farm = busy();
  Nimb::MemoryImage frame;
  frame.Create(kW, kH);
  for (auto _ : state) {
    for (const Nimb::Rect& part : kParts) {
      Nimb::Graphics g(&frame);
      g.ClipRect(part);
      farm.day.root.draw_to(&g, 0, 0);
    }
    benchmark::DoNotOptimize(frame.GetBits());
  }
}

std::vector<uint32_t> Sprite(int w, int h) {
  std::vector<uint32_t> out(size_t(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const float dx = (x - w / 2.0f) / (w / 2.0f), dy = (y - h / 2.0f) / (h / 2.0f);
      const float d = 1.0f - (dx * dx + dy * dy);
      const uint32_t a = d > 0 ? static_cast<uint32_t>(d * 255.0f) : 0;
      out[size_t(y) * w + x] = a << 24 | 0x80A040;
    }
  return bench::Premultiplied(out);
}

// The field's picture as pixman's source; null (the run skipped) without the game data.
std::unique_ptr<bench::PixmanPicture> FieldPicture(benchmark::State& state) {
  std::unique_ptr<Nimb::ImageLib::Image> meadow(Nimb::ImageLib::GetImage("data/game/farms/location_1", true));
  if (!meadow) {
    state.SkipWithError("the farm's picture is missing: make the game data first");
    return nullptr;
  }
  return std::make_unique<bench::PixmanPicture>(
      std::vector<uint32_t>(meadow->GetBits(), meadow->GetBits() + kW * kH), PIXMAN_x8r8g8b8);
}

void Yardstick_PixmanScene(benchmark::State& state) {
  BusyFarm& farm = busy();
  const std::unique_ptr<bench::PixmanPicture> field = FieldPicture(state);
  if (!field) return;
  bench::PixmanPicture target(std::vector<uint32_t>(size_t(kW) * kH));
  bench::PixmanPicture object(Sprite(64, 64), PIXMAN_a8r8g8b8, 64, 64);
  bench::PixmanPicture bar(Sprite(800, 64), PIXMAN_a8r8g8b8, 800, 64);
  bench::PixmanPicture dial(Sprite(90, 90), PIXMAN_a8r8g8b8, 90, 90);
  bench::PixmanPicture row(Sprite(80, 20), PIXMAN_a8r8g8b8, 80, 20);
  const int objects = farm.objects(), rows = farm.feedback();
  for (auto _ : state) {
    pixman_image_composite32(PIXMAN_OP_SRC, field->image, nullptr, target.image, 0, 0, 0, 0, 0, 0, kW, kH);
    for (int i = 0; i < objects; ++i)
      pixman_image_composite32(PIXMAN_OP_OVER, object.image, nullptr, target.image, 0, 0, 0, 0, (i * 97) % 736,
                               70 + (i * 53) % 466, 64, 64);
    for (int i = 0; i < rows; ++i)
      pixman_image_composite32(PIXMAN_OP_OVER, row.image, nullptr, target.image, 0, 0, 0, 0, 150 + (i * 71) % 570,
                               80 + (i * 37) % 500, 80, 20);
    pixman_image_composite32(PIXMAN_OP_OVER, bar.image, nullptr, target.image, 0, 0, 0, 0, 0, 0, 800, 64);
    for (int i = 0; i < 2; ++i)
      pixman_image_composite32(PIXMAN_OP_OVER, dial.image, nullptr, target.image, 0, 0, 0, 0, 704, 70, 90, 90);
    benchmark::DoNotOptimize(target.pixels.data());
  }
}

// The parts' yardstick: for each part, the field's picture copied there and two 64 x 64
// translucent sprites over it.
void Yardstick_PixmanParts(benchmark::State& state) {
  const std::unique_ptr<bench::PixmanPicture> field = FieldPicture(state);
  if (!field) return;
  bench::PixmanPicture target(std::vector<uint32_t>(size_t(kW) * kH));
  bench::PixmanPicture object(Sprite(64, 64), PIXMAN_a8r8g8b8, 64, 64);
  for (auto _ : state) {
    for (const Nimb::Rect& part : kParts) {
      pixman_image_composite32(PIXMAN_OP_SRC, field->image, nullptr, target.image, part.x, part.y, 0, 0, part.x,
                               part.y, part.width, part.height);
      for (int i = 0; i < 2; ++i)
        pixman_image_composite32(PIXMAN_OP_OVER, object.image, nullptr, target.image, 0, 0, 0, 0, part.x, part.y,
                                 part.width, part.height);
    }
    benchmark::DoNotOptimize(target.pixels.data());
  }
}

}  // namespace

BENCHMARK(Frame_Software)->Unit(benchmark::kMillisecond);
BENCHMARK(Yardstick_PixmanScene)->Unit(benchmark::kMillisecond);
BENCHMARK(FrameParts_Software)->Unit(benchmark::kMicrosecond);
BENCHMARK(Yardstick_PixmanParts)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  bench::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const auto ratio = [&](const char* engine_name, const char* yardstick_name, const char* label) {
    const auto engine = reporter.seconds.find(engine_name), yardstick = reporter.seconds.find(yardstick_name);
    if (engine != reporter.seconds.end() && yardstick != reporter.seconds.end() && yardstick->second > 0)
      std::printf("%s: %.2f\n", label, engine->second / yardstick->second);
  };
  std::printf("\n");
  ratio("Frame_Software", "Yardstick_PixmanScene", "busiest farm frame / pixman scene (goal: the frame under 2 ms)");
  ratio("FrameParts_Software", "Yardstick_PixmanParts", "five changed parts of a farm frame / pixman parts");
  benchmark::Shutdown();
  return 0;
}
