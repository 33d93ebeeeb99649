// Parsing a 1 MB XML document (a level's worth of elements with attributes and text) with the
// engine's parser, beside expat parsing the same bytes in the same run. The benchmark's time is
// the engine's; the counter "ratio" is its time over expat's (below 1: the engine is faster).
// Run on one pinned core: taskset -c 2 build/rel/bench/bench_xml
#include <benchmark/benchmark.h>
#include <expat.h>

#include <algorithm>
#include <ctime>
#include <string>

#include "engine/base/XMLParser.h"

namespace {

std::string Document() {
  std::string out = "<?xml version=\"1.0\"?>\n<level name=\"Greenvale\">\n";
  for (int i = 0; out.size() < (1u << 20); ++i) {
    out += "  <plot id=\"" + std::to_string(i) + "\" x=\"" + std::to_string(i % 97) + "\" y=\"" +
           std::to_string(i / 97) + "\" crop=\"wheat\">\n";
    out += "    <growth stage=\"" + std::to_string(i % 5) + "\">ripening &amp; watered</growth>\n";
    out += "    <!-- plot " + std::to_string(i) + " -->\n  </plot>\n";
  }
  return out + "</level>\n";
}

void ExpatStart(void* count, const XML_Char*, const XML_Char**) { ++*static_cast<long*>(count); }
void ExpatEnd(void* count, const XML_Char*) { ++*static_cast<long*>(count); }
void ExpatText(void* count, const XML_Char*, int) { ++*static_cast<long*>(count); }

void ParseOneMegabyte_vs_Expat(benchmark::State& state) {
  const std::string doc = Document();
  auto seconds = [](std::clock_t from, std::clock_t to) { return double(to - from) / CLOCKS_PER_SEC; };
  double engineTotal = 0, yardstickTotal = 0;
  long engineNodes = 0, expatNodes = 0;
  for (auto _ : state) {
    const std::clock_t a = std::clock();
    Nimb::XMLParser parser;
    parser.OpenMemory(doc.data(), doc.size());
    Nimb::XMLElement element;
    while (parser.NextElement(&element)) ++engineNodes;
    const std::clock_t b = std::clock();
    if (parser.HasFailed()) {
      state.SkipWithError("the engine's parser refused the document");
      return;
    }
    XML_Parser expat = XML_ParserCreate(nullptr);
    XML_SetUserData(expat, &expatNodes);
    XML_SetElementHandler(expat, ExpatStart, ExpatEnd);
    XML_SetCharacterDataHandler(expat, ExpatText);
    XML_Parse(expat, doc.data(), int(doc.size()), 1);
    XML_ParserFree(expat);
    const std::clock_t c = std::clock();
    engineTotal += seconds(a, b);
    yardstickTotal += seconds(b, c);
    state.SetIterationTime(std::max(seconds(a, b), 1e-9));
  }
  benchmark::DoNotOptimize(engineNodes);
  benchmark::DoNotOptimize(expatNodes);
  state.counters["yardstick_us"] = yardstickTotal / double(state.iterations()) * 1e6;
  state.counters["ratio"] = engineTotal / yardstickTotal;
  state.counters["MB/s"] = double(doc.size()) * double(state.iterations()) / 1e6 / engineTotal;
}

}  // namespace

BENCHMARK(ParseOneMegabyte_vs_Expat)->UseManualTime();
