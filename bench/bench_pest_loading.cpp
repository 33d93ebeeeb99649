// Loading the pictures of every pest a farm's waves can bring (each kind's move, stand, eat
// and hit sets, its reincorn and stolen-product sets) through the animation sets and the
// game's image cache, beside a yardstick in the same run: decoding the same sheet files one
// by one, each once, with nothing kept. Counters: "load_ms" per location (the goal: under
// 100), "ratio" (the sets' time over the yardstick's), "kept_kb" (pixels the cache keeps)
// and "sheets_kb" (the pixels of the distinct sheet files): the two are equal when every
// sheet is kept once and no direction costs a picture of its own.
// Reads the generated data under data/ of the source tree.
// Run on one pinned core: taskset -c 2 build/rel/bench/bench_pest_loading
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/lumora/properties/LumoraPropertyHolder.h"
#include "core/lumora/properties/LumoraPropertyManager.h"
#include "core/lumora/properties/PropertyManagers.h"
#include "engine/gfx/MemoryImage.h"
#include "engine/res/ImageLib.h"
#include "game/app/GameResourceManager.h"
#include "game/pests/BugAnimationSet.h"
#include "game/pests/BugArriver.h"

namespace {

namespace gv = zorel::green_vale;

struct Configuration {
  zorel::lumora::PropertyManagers registry;
  Configuration() {
    if (chdir(GV_SOURCE_DIR "/data") != 0) return;
    auto common = std::make_shared<zorel::lumora::LumoraPropertyManager>();
    common->load("xml/properties.xml");
    registry.add(zorel::lumora::common_property_manager_id, common);
    zorel::lumora::set_property_managers(&registry);
  }
};

std::unique_ptr<Nimb::Image> decode(const std::string& path) {
  std::unique_ptr<Nimb::ImageLib::Image> file(Nimb::ImageLib::GetImage(path, false));
  if (!file) return nullptr;
  auto image = std::make_unique<Nimb::MemoryImage>();
  image->SetBits(file->GetBits(), file->GetWidth(), file->GetHeight(), false);
  return image;
}

// Every set a kind of the location uses, by kind.
std::map<std::string, std::vector<std::string>> sets_of(const std::string& location) {
  gv::BugArriver arriver;
  arriver.load(location);
  std::set<std::string> kinds = arriver.bug_kinds_of_key();
  kinds.erase("");
  std::map<std::string, std::vector<std::string>> sets;
  for (const std::string& kind : kinds) {
    sets[kind] = {"move", "stand", "eat", "hit"};
    zorel::lumora::LumoraPropertyHolder config("root/bugs/" + kind, true);
    const std::string reincorn = config.get_value("reincorn", "");
    if (!reincorn.empty()) {
      sets[kind].push_back("reincorn");
      sets[reincorn] = {"move", "stand", "eat", "hit"};
    }
  }
  // The thieves and the sets of what they steal.
  zorel::lumora::LumoraPropertyHolder thieves("root/locations/" + location + "/bug_arriver/stole_products", true);
  for (int t = 1; t <= thieves.get_int("count", 0); ++t) {
    zorel::lumora::LumoraPropertyHolder thief(thieves.name() + "/bug.0000" + std::to_string(t), true);
    const std::string kind = thief.get_value("bug_name", "");
    if (sets[kind].empty()) sets[kind] = {"move", "stand", "eat", "hit"};
    sets[kind].push_back("stoled_" + thief.get_value("product_name", ""));
  }
  return sets;
}

void PestPictures_vs_PlainDecode(benchmark::State& state) {
  static Configuration configuration;
  const std::string location = "location_" + std::to_string(state.range(0));
  const auto sets = sets_of(location);
  using Clock = std::chrono::steady_clock;
  auto seconds = [](Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double>(to - from).count();
  };
  double load_total = 0, yardstick_total = 0;
  double kept_bytes = 0, sheet_bytes = 0;
  for (auto _ : state) {
    auto cache = std::make_shared<gv::ResourceManager>();
    gv::ImageSources sources;
    sources.load_file = decode;
    cache->set_sources(sources);
    gv::ResourceManager::set_instance(cache);
    std::map<std::string, std::unique_ptr<gv::BugAnimationSet>> by_set;

    const auto a = Clock::now();
    std::set<Nimb::Image*> kept;
    for (const auto& kind : sets)
      for (const std::string& set_name : kind.second) {
        auto& set = by_set[set_name];
        if (!set) set = std::make_unique<gv::BugAnimationSet>(set_name);
        for (Nimb::Image* image : set->images(kind.first, kind.first))
          if (image) kept.insert(image);
      }
    const auto b = Clock::now();
    // The yardstick: the distinct files the sets name, decoded once each and dropped.
    std::set<std::string> files;
    for (const auto& kind : sets)
      for (const std::string& set_name : kind.second)
        for (int d = 0; d < gv::BugAnimationSet::kDirections; ++d)
          if (d != 0 && d != 4 && d != 6) files.insert(by_set[set_name]->path(kind.first, kind.first, d));
    const auto c = Clock::now();
    double bytes = 0;
    for (const std::string& file : files) {
      std::unique_ptr<Nimb::Image> image = decode(file);
      if (image) bytes += 4.0 * image->GetWidth() * image->GetHeight();
    }
    const auto d = Clock::now();
    if (kept.empty()) {
      state.SkipWithError("no pest sheet loaded: generate the data first (the gamedata target)");
      break;
    }
    kept_bytes = 0;
    for (Nimb::Image* image : kept) kept_bytes += 4.0 * image->GetWidth() * image->GetHeight();
    sheet_bytes = bytes;
    load_total += seconds(a, b);
    yardstick_total += seconds(c, d);
    state.SetIterationTime(seconds(a, b));
    gv::ResourceManager::set_instance(nullptr);
  }
  if (state.iterations() == 0 || yardstick_total <= 0) return;
  state.counters["load_ms"] = load_total / double(state.iterations()) * 1e3;
  state.counters["yardstick_ms"] = yardstick_total / double(state.iterations()) * 1e3;
  state.counters["ratio"] = load_total / yardstick_total;
  state.counters["kept_kb"] = kept_bytes / 1024.0;
  state.counters["sheets_kb"] = sheet_bytes / 1024.0;
}

}  // namespace

BENCHMARK(PestPictures_vs_PlainDecode)->DenseRange(1, 5)->UseManualTime()->Unit(benchmark::kMillisecond);
