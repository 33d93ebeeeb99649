// Loading a late game's save as the program loads it: the autosave a scripted player wrote after
// 37 days (level 34, every village open, five farms with their beds, storages and power-ups,
// the towns' quests; saves/late_game_day_37.game), read into a new game root inside the running
// program on the game's own data, so that the farms' and towns' documents, the quest texts and
// the pictures are the real ones. The yardstick in the same run reads the same file's bytes
// into memory. Counters: "load_ms" (one load; the goal: under 20), "ratio" (the load's time
// over the yardstick's) and "bytes".
// Reads the generated data under data/ of the source tree.
// Run on one pinned core: taskset -c 2 build/rel/bench/bench_late_save
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "core/lumora/app/ResourceManager.h"
#include "game/app/App.h"
#include "game/session/GameRoot.h"
#include "game/session/GameSession.h"
#include "game/shell/GameShell.h"
#include "game/state/SaveFiles.h"
#include "tests/play/FreshHome.h"

namespace {

namespace gv = zorel::green_vale;
using Clock = std::chrono::steady_clock;

const std::string kSave = GV_SOURCE_DIR "/bench/saves/late_game_day_37.game";

double Seconds(Clock::time_point from, Clock::time_point to) { return std::chrono::duration<double>(to - from).count(); }

std::string FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void LoadLateSave_vs_ReadBytes(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  playtest::FreshHome home;
  double total = 0, yardstick = 0;
  size_t bytes = 0;
  std::string failure;
  gv::ShellHooks hooks;
  hooks.first_screen = [](gv::GameSession& session) {
    // What the loading screen and the main menu load before a game is opened.
    zorel::lumora::ResourceManager* resources = session.get_app()->resource_manager();
    resources->start_loading("Common");
    while (resources->load_next()) {
    }
    resources->LoadResources("Game");
  };
  hooks.before_loop = [&](gv::GameSession&, gv::App& app) {
    for (auto _ : state) {
      const auto a = Clock::now();
      auto game = std::make_unique<gv::GameRoot>();
      const gv::ReadOutcome outcome =
          gv::read_object_file(kSave, [&game](zorel::io::IStream& in) { gv::GameRoot::load(in, *game); });
      const auto b = Clock::now();
      const std::string read = FileBytes(kSave);
      benchmark::DoNotOptimize(read.data());
      const auto c = Clock::now();
      if (outcome != gv::ReadOutcome::read || game->farms().size() != 5 || game->enabled_towns().size() != 5) {
        failure = "the late save did not load whole";
        break;
      }
      bytes = read.size();
      total += Seconds(a, b);
      yardstick += Seconds(b, c);
      state.SetIterationTime(std::max(Seconds(a, b), 1e-9));
      game.reset();
    }
    app.Shutdown();  // the main loop is never entered
  };
  const int status = gv::game_main("greenvale -changedir=" GV_SOURCE_DIR "/data", hooks);
  if (status != 0 && failure.empty()) failure = "the program ended with a failure";
  if (!failure.empty()) {
    state.SkipWithError(failure.c_str());
    return;
  }
  state.counters["bytes"] = static_cast<double>(bytes);
  state.counters["ratio"] = total / std::max(yardstick, 1e-9);
  state.counters["load_ms"] = 1000.0 * total / static_cast<double>(state.iterations());
}

}  // namespace

BENCHMARK(LoadLateSave_vs_ReadBytes)->UseManualTime()->Unit(benchmark::kMillisecond);
