// Saving and loading a game of five farms (each with its walk grid, ridges, storages and
// obstacles from its location document): the game file built in memory and read back, and
// the save through the write path onto the disk. The yardstick in the same run is a copy of
// the same number of bytes; the counter "ratio" is the game file's time over the copy's,
// "save_ms" and "load_ms" the milliseconds of one save or load (the goal: each under 20).
// Run on one pinned core: taskset -c 2 build/rel/bench/bench_game_save
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/lumora/properties/LumoraPropertyManager.h"
#include "core/lumora/properties/PropertyManagers.h"
#include "core/lumora/properties/Properties.h"
#include "game/farm/Farm.h"
#include "game/session/GameRoot.h"
#include "game/state/SaveFiles.h"
#include "game/state/SavedClasses.h"
#include "tests/game/support/PlainGameServices.h"

namespace {

namespace gv = zorel::green_vale;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point from, Clock::time_point to) { return std::chrono::duration<double>(to - from).count(); }

// The plain services with the farms of the game itself.
class FarmServices : public plainservices::PlainGameServices {
 public:
  std::shared_ptr<gv::Farm> make_farm(gv::Game& game, const std::string& location) override {
    return std::make_shared<gv::Farm>(&game, location);
  }
  gv::InventoryManager& farm_inventory(gv::Farm& farm) override { return farm.inventory(); }
  void write_farm(zorel::io::OStream& out, gv::Farm& farm) override { GameServices::write_farm(out, farm); }
  std::shared_ptr<gv::Farm> read_farm(zorel::io::IStream& in, gv::Game& game, std::string& location) override {
    return GameServices::read_farm(in, game, location);
  }
};

// A work folder with five location documents and an empty common property tree.
struct World {
  fs::path folder = fs::temp_directory_path() / ("gv_bench_save_" + std::to_string(Clock::now().time_since_epoch().count()));
  zorel::lumora::PropertyManagers registry;
  std::shared_ptr<zorel::lumora::LumoraPropertyManager> common = std::make_shared<zorel::lumora::LumoraPropertyManager>();
  FarmServices services;
  std::unique_ptr<gv::GameRoot> game;

  World() {
    fs::create_directories(folder / "xml" / "locations");
    fs::current_path(folder);
    std::ofstream("properties.xml") << "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n<root></root>\n";
    common->load("properties.xml");
    common->set_read_only();
    registry.add(zorel::lumora::common_property_manager_id, common);
    zorel::lumora::set_property_managers(&registry);
    gv::register_saved_classes();
    gv::GameServices::install(&services);
    game = std::make_unique<gv::GameRoot>("adventure");
    for (int i = 1; i <= 5; ++i) {
      const std::string location = "location_" + std::to_string(i);
      std::ofstream("xml/locations/" + location + ".xml")
          << "<farm time=\"60\"><obstacle position=\"100; 100\" dimensions=\"60; 30\"/>"
             "<obstacle position=\"400; 300\" dimensions=\"80; 40\"/></farm>\n";
      game->enable_farm(location);
      game->get_farm(location);
    }
  }
  ~World() {
    game.reset();
    gv::GameServices::install(nullptr);
    zorel::lumora::set_property_managers(nullptr);
    std::error_code ec;
    fs::current_path(fs::temp_directory_path(), ec);
    fs::remove_all(folder, ec);
  }
  std::string saved() const {
    return gv::object_file_bytes([this](zorel::io::OStream& out) { gv::GameRoot::save(out, *game); });
  }
};

void Report(benchmark::State& state, const char* name, double total, double yardstick) {
  state.counters["ratio"] = total / std::max(yardstick, 1e-9);
  state.counters[name] = 1000.0 * total / static_cast<double>(state.iterations());
}

void SaveFiveFarms_vs_Copy(benchmark::State& state) {
  World world;
  const std::string reference = world.saved();
  std::vector<char> to(reference.size());
  double total = 0, yardstick = 0;
  for (auto _ : state) {
    const auto a = Clock::now();
    const std::string bytes = world.saved();
    const auto b = Clock::now();
    std::memcpy(to.data(), reference.data(), reference.size());
    benchmark::DoNotOptimize(to.data());
    const auto c = Clock::now();
    if (bytes.size() != reference.size()) {
      state.SkipWithError("two saves of one game differ in size");
      return;
    }
    total += Seconds(a, b);
    yardstick += Seconds(b, c);
    state.SetIterationTime(std::max(Seconds(a, b), 1e-9));
  }
  state.counters["bytes"] = static_cast<double>(reference.size());
  Report(state, "save_ms", total, yardstick);
}

void LoadFiveFarms_vs_Copy(benchmark::State& state) {
  World world;
  const std::string bytes = world.saved();
  std::vector<char> to(bytes.size());
  double total = 0, yardstick = 0;
  for (auto _ : state) {
    const auto a = Clock::now();
    auto game = std::make_unique<gv::GameRoot>();
    const gv::ReadOutcome outcome =
        gv::read_object_bytes(bytes, [&game](zorel::io::IStream& in) { gv::GameRoot::load(in, *game); });
    const auto b = Clock::now();
    std::memcpy(to.data(), bytes.data(), bytes.size());
    benchmark::DoNotOptimize(to.data());
    const auto c = Clock::now();
    if (outcome != gv::ReadOutcome::read || game->farms().size() != 5) {
      state.SkipWithError("the saved game did not load whole");
      return;
    }
    total += Seconds(a, b);
    yardstick += Seconds(b, c);
    state.SetIterationTime(std::max(Seconds(a, b), 1e-9));
  }
  Report(state, "load_ms", total, yardstick);
}

// The whole autosave: the game file through the write path (temporary file, flush to the
// disk, rename). The yardstick writes the same bytes through the same path.
void SaveFiveFarmsToDisk_vs_WriteSameBytes(benchmark::State& state) {
  World world;
  const std::string bytes = world.saved();
  const gv::GameRoot& game = *world.game;
  double total = 0, yardstick = 0;
  for (auto _ : state) {
    const auto a = Clock::now();
    const bool saved =
        gv::write_object_file("autosave.game", [&game](zorel::io::OStream& out) { gv::GameRoot::save(out, game); });
    const auto b = Clock::now();
    gv::write_object_file("copy.game", [&bytes](zorel::io::OStream& out) { out.write(bytes.data(), static_cast<int64_t>(bytes.size())); });
    const auto c = Clock::now();
    if (!saved) {
      state.SkipWithError("the autosave could not be written");
      return;
    }
    total += Seconds(a, b);
    yardstick += Seconds(b, c);
    state.SetIterationTime(std::max(Seconds(a, b), 1e-9));
  }
  Report(state, "save_ms", total, yardstick);
}

}  // namespace

BENCHMARK(SaveFiveFarms_vs_Copy)->UseManualTime();
BENCHMARK(LoadFiveFarms_vs_Copy)->UseManualTime();
BENCHMARK(SaveFiveFarmsToDisk_vs_WriteSameBytes)->UseManualTime()->Iterations(50);
