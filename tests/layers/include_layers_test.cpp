// The tree's layering, read from the sources' own include lines: each layer includes only
// itself and the layers below it (platform <- engine <- core <- game), the folders inside the
// engine and the maker's runtime include only folders ranked below them (so no two folders
// include each other, directly or round a loop), the engine's folders below the application
// shell never include it, and only platform/ (with the music libraries it loads) includes
// system library headers. The C++ standard library and the portable data
// libraries (zlib, libpng, libjpeg, Tremor, Boost) are fine everywhere.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Include {
  std::string file;  // repository-relative, with '/'
  int line;
  std::string target;
  bool angled;
};

// The rank of each top folder; a file includes only ranks up to its own.
const std::map<std::string, int>& LayerRanks() {
  static const std::map<std::string, int> ranks = {
      {"platform", 0}, {"audio-libs", 0}, {"engine", 1}, {"core", 2}, {"game", 3}, {"tools", 4},
  };
  return ranks;
}

std::string TopFolder(const std::string& path) { return path.substr(0, path.find('/')); }

// The rank of each source folder inside engine/, core/ and game/, lowest first, counted inside
// its layer; a file includes only its own folder and folders of a lower rank, so no two
// folders share one.
const std::map<std::string, int>& FolderRanks() {
  static const std::map<std::string, int> ranks = {
      {"engine/base", 0},
      {"engine/audio", 1},
      {"engine/gfx", 2},
      {"engine/swrender", 3},
      {"engine/res", 4},
      {"engine/widget", 5},
      {"engine/app", 6},
      {"core/math", 0},
      {"core", 1},
      {"core/io", 2},
      {"core/lumora/xml", 3},
      {"core/lumora/config", 4},
      {"core/lumora/properties", 5},
      {"core/lumora/sound", 6},
      {"core/animation", 7},
      {"core/lumora/skins", 8},
      {"core/lumora/gui", 9},
      {"core/lumora/gui/particles", 10},
      {"core/lumora/gui/widgets", 11},
      {"core/lumora/gui/text", 12},
      {"core/lumora/gui/buttons", 13},
      {"core/lumora/screens", 14},
      {"core/lumora/paths", 15},
      {"core/lumora/gui/layout", 16},
      {"core/lumora/app", 17},
      {"core/lumora/quests", 18},
      // The game: the application object and the data it reads; the game's state with its
      // records and its services table; the progress (skills, levels, medals, tutorials);
      // the items (the inventory and what the field's objects are made of); the pests, which
      // see their farm only as a farm place and its ridges as plant beds; the farm with its
      // field, power-ups, helper and the items that act on it; the session with the game's
      // root; the quests, which see their town only as a quest place; the towns, which hold
      // their quest managers; the heads-up controls and pop-ups over them; the farm shop; the
      // front end; the farm-day screen and its menu; the road's screens (map, towns, dialogs,
      // bouquets, trade); the makers of screens and services; the entry.
      {"game/app", 0},
      {"game/state", 1},
      {"game/progress", 2},
      {"game/items", 3},
      {"game/pests", 4},
      {"game/farm", 5},
      {"game/session", 6},
      {"game/quests", 7},
      {"game/towns", 8},
      {"game/hud", 9},
      {"game/shop", 10},
      {"game/frontend", 11},
      {"game/day", 12},
      {"game/road", 13},
      {"game/shell", 14},
      {"game", 15},
  };
  return ranks;
}

std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

std::vector<Include> ReadIncludes(const fs::path& root, const std::vector<std::string>& folders) {
  static const std::regex includeLine(R"(^\s*#\s*include\s*([<"])([^">]+)[">])");
  std::vector<Include> result;
  for (const std::string& folder : folders) {
    if (!fs::exists(root / folder)) continue;
    for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
      if (!entry.is_regular_file()) continue;
      const std::string ext = entry.path().extension().string();
      if (ext != ".h" && ext != ".cpp" && ext != ".c" && ext != ".hpp") continue;
      const std::string rel = fs::relative(entry.path(), root).generic_string();
      std::ifstream in(entry.path());
      std::string text;
      int lineNumber = 0;
      while (std::getline(in, text)) {
        ++lineNumber;
        std::smatch match;
        if (std::regex_search(text, match, includeLine))
          result.push_back({rel, lineNumber, match[2].str(), match[1].str() == "<"});
      }
    }
  }
  return result;
}

// What a system library header is, decided by what it is not: the C and C++ standard
// headers, the compiler's runtime and the data libraries every layer may use.
bool IsAllowedAngledHeader(const std::string& header) {
  static const std::set<std::string> standard = {
      "algorithm", "any", "array", "atomic", "bitset", "cassert", "cctype", "cerrno", "cfenv", "cfloat",
      "charconv", "chrono", "cinttypes", "climits", "clocale", "cmath", "codecvt", "complex",
      "condition_variable", "csetjmp", "csignal", "cstdarg", "cstddef", "cstdint", "cstdio", "cstdlib",
      "cstring", "ctime", "cuchar", "cwchar", "cwctype", "deque", "exception", "execution", "filesystem",
      "forward_list", "fstream", "functional", "future", "initializer_list", "iomanip", "ios", "iosfwd",
      "iostream", "istream", "iterator", "limits", "list", "locale", "map", "memory", "memory_resource",
      "mutex", "new", "numeric", "optional", "ostream", "queue", "random", "ratio", "regex",
      "scoped_allocator", "set", "shared_mutex", "sstream", "stack", "stdexcept", "streambuf", "string",
      "string_view", "system_error", "thread", "tuple", "type_traits", "typeindex", "typeinfo",
      "unordered_map", "unordered_set", "utility", "valarray", "variant", "vector",
      // C headers of the standard library, and the C++ runtime's demangler.
      "assert.h", "ctype.h", "errno.h", "float.h", "inttypes.h", "limits.h", "locale.h", "math.h",
      "setjmp.h", "signal.h", "stdarg.h", "stddef.h", "stdint.h", "stdio.h", "stdlib.h", "string.h",
      "time.h", "wchar.h", "wctype.h", "cxxabi.h",
      // Portable data libraries.
      "png.h", "jpeglib.h", "jerror.h", "zlib.h",
  };
  if (standard.count(header) != 0) return true;
  for (const char* prefix : {"boost/", "tremor/"})
    if (header.rfind(prefix, 0) == 0) return true;
  return false;
}

// Includes from a ranked folder into a folder of the same or a higher rank.
std::vector<std::string> IncludesUpTheFolderRanks(const std::vector<Include>& includes) {
  std::vector<std::string> offending;
  const auto& ranks = FolderRanks();
  for (const Include& inc : includes) {
    if (inc.angled || inc.target.find('/') == std::string::npos) continue;  // same folder
    const std::string from = FolderOf(inc.file);
    const std::string to = FolderOf(inc.target);
    const auto fromRank = ranks.find(from);
    const auto toRank = ranks.find(to);
    if (from == to || fromRank == ranks.end() || toRank == ranks.end()) continue;
    if (TopFolder(from) != TopFolder(to)) continue;  // between layers, the layer ranks decide
    if (toRank->second > fromRank->second)
      offending.push_back(inc.file + ":" + std::to_string(inc.line) + " includes " + inc.target);
  }
  return offending;
}

// Includes from the game's model folders of its screens and controls: the heads-up controls,
// the front end, the farm shop, the road's screens and the makers are never included (the farm
// drives its day's controls through its host interface, FarmViewHost).
std::vector<std::string> ModelIncludesOfScreens(const std::vector<Include>& includes) {
  static const std::set<std::string> models = {"game/state", "game/session", "game/progress", "game/items",
                                               "game/pests", "game/farm",    "game/quests",   "game/towns"};
  static const std::set<std::string> screens = {"game/hud", "game/frontend", "game/shop", "game/day",
                                                "game/road", "game/shell", "game"};
  std::vector<std::string> offending;
  for (const Include& inc : includes) {
    if (inc.angled || models.count(FolderOf(inc.file)) == 0) continue;
    const std::string to = FolderOf(inc.target);
    if (screens.count(to) != 0)
      offending.push_back(inc.file + ":" + std::to_string(inc.line) + " includes " + inc.target);
  }
  return offending;
}

// The folder of the header that defines each class (a class defined in headers of two
// folders is left out: its name alone does not say which is meant).
std::map<std::string, std::string> ClassFolders(const fs::path& root, const std::vector<std::string>& folders) {
  static const std::regex classLine(R"(^\s*(?:class|struct)\s+(?:\w+\s+)?([A-Za-z_]\w*)\s*(?:final\s*)?[:{])");
  std::map<std::string, std::string> result;
  std::set<std::string> ambiguous;
  for (const std::string& folder : folders) {
    if (!fs::exists(root / folder)) continue;
    for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
      if (!entry.is_regular_file() || entry.path().extension() != ".h") continue;
      const std::string where = FolderOf(fs::relative(entry.path(), root).generic_string());
      std::ifstream in(entry.path());
      std::string text;
      std::smatch match;
      while (std::getline(in, text)) {
        if (!std::regex_search(text, match, classLine)) continue;
        const auto known = result.emplace(match[1].str(), where);
        if (!known.second && known.first->second != where) ambiguous.insert(match[1].str());
      }
    }
  }
  for (const std::string& name : ambiguous) result.erase(name);
  return result;
}

// Definitions `X::f(` written at the start of a line of a .cpp in a folder that ranks above
// the folder of X's header (a higher layer, or a higher folder of the same layer): the
// include check cannot see them, and the static libraries link them anyway.
std::vector<std::string> MembersDefinedAboveTheirClass(const fs::path& root, const std::vector<std::string>& folders) {
  static const std::regex definition(R"(^(?:[A-Za-z_][^=;(]*?[\s&*>])?([A-Za-z_]\w*)::~?(?:operator\s*\S+?|[A-Za-z_]\w*)\s*\()");
  const std::map<std::string, std::string> classes = ClassFolders(root, folders);
  const auto& ranks = FolderRanks();
  std::vector<std::string> offending;
  for (const std::string& folder : folders) {
    if (!fs::exists(root / folder)) continue;
    for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
      if (!entry.is_regular_file() || entry.path().extension() != ".cpp") continue;
      const std::string rel = fs::relative(entry.path(), root).generic_string();
      const std::string from = FolderOf(rel);
      std::ifstream in(entry.path());
      std::string text;
      std::smatch match;
      for (int lineNumber = 1; std::getline(in, text); ++lineNumber) {
        if (!std::regex_search(text, match, definition)) continue;
        const auto home = classes.find(match[1].str());
        if (home == classes.end() || home->second == from) continue;
        const int fromLayer = LayerRanks().at(TopFolder(from)), toLayer = LayerRanks().at(TopFolder(home->second));
        const auto fromRank = ranks.find(from), toRank = ranks.find(home->second);
        const bool above = fromLayer != toLayer ? fromLayer > toLayer
                                                : fromRank != ranks.end() && toRank != ranks.end() &&
                                                      fromRank->second > toRank->second;
        if (above) offending.push_back(rel + ":" + std::to_string(lineNumber) + " defines a member of " +
                                       match[1].str() + " (" + home->second + ")");
      }
    }
  }
  return offending;
}

fs::path SourceRoot() { return fs::path(GV_SOURCE_DIR); }

}  // namespace

TEST(IncludeLayers, NoLayerIncludesALayerAboveIt) {
  std::vector<std::string> offending;
  for (const Include& inc : ReadIncludes(SourceRoot(), {"platform", "audio-libs", "engine", "core", "game", "tools"})) {
    if (inc.angled || inc.target.find('/') == std::string::npos) continue;  // same folder
    const auto& ranks = LayerRanks();
    const auto from = ranks.find(TopFolder(inc.file));
    const auto to = ranks.find(TopFolder(inc.target));
    if (from == ranks.end() || to == ranks.end()) continue;
    if (to->second > from->second)
      offending.push_back(inc.file + ":" + std::to_string(inc.line) + " includes " + inc.target);
  }
  EXPECT_TRUE(offending.empty()) << ::testing::PrintToString(offending);
}

TEST(IncludeLayers, FoldersInsideTheEngineTheRuntimeAndTheGameIncludeOnlyLowerRanks) {
  const std::vector<std::string> offending =
      IncludesUpTheFolderRanks(ReadIncludes(SourceRoot(), {"engine", "core", "game"}));
  EXPECT_TRUE(offending.empty()) << ::testing::PrintToString(offending);
}

// A new folder gets its rank when it is made, so the check above sees every include.
TEST(IncludeLayers, EveryFolderWithSourcesInsideTheEngineTheRuntimeAndTheGameHasARank) {
  std::set<std::string> unranked;
  for (const char* top : {"engine", "core", "game"}) {
    for (const auto& entry : fs::recursive_directory_iterator(SourceRoot() / top)) {
      const std::string ext = entry.path().extension().string();
      if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
      const std::string folder = FolderOf(fs::relative(entry.path(), SourceRoot()).generic_string());
      if (FolderRanks().count(folder) == 0) unranked.insert(folder);
    }
  }
  EXPECT_TRUE(unranked.empty()) << ::testing::PrintToString(unranked);
}

TEST(IncludeLayers, NoMemberIsDefinedInAFolderAboveItsClass) {
  std::vector<std::string> offending = MembersDefinedAboveTheirClass(SourceRoot(), {"platform", "engine", "core", "game"});
  std::sort(offending.begin(), offending.end());
  EXPECT_TRUE(offending.empty()) << ::testing::PrintToString(offending);
}

// The definition check sees a member defined in a higher folder or layer, whatever its
// return type, and leaves alone calls, initialisers, its own folder and the folders below.
TEST(IncludeLayers, TheScanCatchesAMemberDefinedAboveItsClass) {
  const fs::path root = fs::temp_directory_path() / ("gv_members_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
  auto write_fixture = [&root](const std::string& path, const std::string& text) {
    fs::create_directories((root / path).parent_path());
    std::ofstream(root / path) << text;
  };
  write_fixture("game/state/Services.h", "class Farm;\nclass Services {\n public:\n  void write(Farm& farm);\n};\n");
  write_fixture("game/farm/Farm.h", "class Farm : public Base {\n};\nstruct FarmKey final {};\n");
  write_fixture("engine/gfx/Picture.h", "class Picture {\n};\n");
  write_fixture("game/farm/Record.cpp",
                "void Services::write(Farm& farm) { farm.save(); }\n"
                "std::shared_ptr<Farm> Services::read(io::IStream& in,\n    Game& game) {}\n"
                "  Services::get().write(farm);\n"
                "static int twice = Farm::count();\n"
                "Farm::~Farm() = default;\n");
  write_fixture("game/state/Services.cpp", "void Services::write(Farm&) {}\nint FarmKey::hash() const { return 0; }\n");
  write_fixture("game/farm/Farm.cpp", "Farm::Farm() {}\nbool Farm::operator==(const Farm&) const { return true; }\n");
  write_fixture("core/Canvas.cpp", "void Picture::Blt(int x) {}\n");
  std::vector<std::string> found = MembersDefinedAboveTheirClass(root, {"engine", "core", "game"});
  fs::remove_all(root);
  std::sort(found.begin(), found.end());
  EXPECT_EQ(found, (std::vector<std::string>{"core/Canvas.cpp:1 defines a member of Picture (engine/gfx)",
                                             "game/farm/Record.cpp:1 defines a member of Services (game/state)",
                                             "game/farm/Record.cpp:2 defines a member of Services (game/state)"}))
      << ::testing::PrintToString(found);
}

TEST(IncludeLayers, TheGameModelsIncludeNoScreensOrControls) {
  const std::vector<std::string> offending = ModelIncludesOfScreens(ReadIncludes(SourceRoot(), {"game"}));
  EXPECT_TRUE(offending.empty()) << ::testing::PrintToString(offending);
}

TEST(IncludeLayers, EngineFoldersBelowTheShellDoNotIncludeIt) {
  std::vector<std::string> offending;
  for (const Include& inc : ReadIncludes(SourceRoot(), {"engine"})) {
    if (inc.angled || inc.file.rfind("engine/app/", 0) == 0) continue;
    if (inc.target.rfind("engine/app/", 0) == 0)
      offending.push_back(inc.file + ":" + std::to_string(inc.line) + " includes " + inc.target);
  }
  EXPECT_TRUE(offending.empty()) << ::testing::PrintToString(offending);
}

TEST(IncludeLayers, EngineBaseIncludesOnlyItselfAndPlatform) {
  std::vector<std::string> offending;
  for (const Include& inc : ReadIncludes(SourceRoot(), {"engine/base"})) {
    if (inc.angled || inc.target.find('/') == std::string::npos) continue;
    if (inc.target.rfind("engine/base/", 0) != 0 && inc.target.rfind("platform/", 0) != 0)
      offending.push_back(inc.file + ":" + std::to_string(inc.line) + " includes " + inc.target);
  }
  EXPECT_TRUE(offending.empty()) << ::testing::PrintToString(offending);
}

TEST(IncludeLayers, OnlyPlatformIncludesSystemLibraryHeaders) {
  std::vector<std::string> offending;
  for (const Include& inc : ReadIncludes(SourceRoot(), {"engine", "core", "game", "tools"})) {
    if (inc.angled && !IsAllowedAngledHeader(inc.target))
      offending.push_back(inc.file + ":" + std::to_string(inc.line) + " includes <" + inc.target + ">");
  }
  EXPECT_TRUE(offending.empty()) << ::testing::PrintToString(offending);
}

// The checks above must see through to a fault: a file written for the purpose is caught.
TEST(IncludeLayers, TheScanCatchesAnUpwardAndASystemInclude) {
  const fs::path root = fs::temp_directory_path() / ("gv_layers_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
  // Writes one file of the fixture tree, its folders made as needed.
  auto write_fixture = [&root](const std::string& path, const std::string& text) {
    fs::create_directories((root / path).parent_path());
    std::ofstream(root / path) << text;
  };
  write_fixture("engine/gfx/Bad.cpp", "#include \"core/Log.h\"\n#include <SDL.h>\n  #  include <sys/stat.h>\n#include <vector>\n");
  write_fixture("engine/res/Loop.cpp", "#include \"engine/widget/Widget.h\"\n#include \"engine/gfx/Image.h\"\n#include \"engine/res/Local.h\"\n");
  write_fixture("game/farm/Day.cpp", "#include \"game/hud/WellControl.h\"\n#include \"game/hud/PauseScreen.h\"\n"
           "#include \"game/road/TownScreen.h\"\n#include \"game/app/App.h\"\n#include \"game/items/Water.h\"\n");
  // The items stand below the pests, and the pests below the farm that holds them: a pest
  // sees the farm through its farm place and never includes the farm's field.
  write_fixture("game/items/Can.cpp", "#include \"game/hud/WellControl.h\"\n#include \"game/shop/ShopItem.h\"\n#include \"game/farm/Farm.h\"\n"
           "#include \"game/pests/Bug.h\"\n#include \"game/items/InventoryItem.h\"\n");
  write_fixture("game/pests/Walk.cpp", "#include \"game/farm/Ridge.h\"\n#include \"game/items/VisualObject.h\"\n"
           "#include \"game/pests/FarmPlace.h\"\n#include \"game/state/Game.h\"\n");
  // The quests stand below the towns that hold them: a town may include a quest header, not
  // the other way round.
  write_fixture("game/quests/Call.cpp", "#include \"game/towns/Town.h\"\n#include \"game/farm/Farm.h\"\n#include \"game/session/GameRoot.h\"\n");
  write_fixture("game/towns/Inn.cpp", "#include \"game/quests/QuestManager.h\"\n#include \"game/farm/Farm.h\"\n");
  // The progress stands below the items it counts, and the game's state below everything
  // the root holds.
  write_fixture("game/progress/Tally.cpp", "#include \"game/items/InventoryItem.h\"\n#include \"game/state/Game.h\"\n");
  write_fixture("game/state/Root.cpp", "#include \"game/session/GameRoot.h\"\n#include \"game/progress/Medal.h\"\n#include \"game/app/App.h\"\n");
  const std::vector<std::string> upward = IncludesUpTheFolderRanks(ReadIncludes(root, {"engine/res"}));
  const std::vector<Include> gameIncludes = ReadIncludes(root, {"game"});
  std::vector<std::string> gameUpward = IncludesUpTheFolderRanks(gameIncludes);
  std::vector<std::string> modelToScreens = ModelIncludesOfScreens(gameIncludes);
  std::sort(gameUpward.begin(), gameUpward.end());  // folders are read in no set order
  std::sort(modelToScreens.begin(), modelToScreens.end());
  const std::vector<Include> found = ReadIncludes(root, {"engine/gfx"});
  fs::remove_all(root);
  ASSERT_EQ(found.size(), 4u);
  EXPECT_EQ(found[0].target, "core/Log.h");
  EXPECT_GT(LayerRanks().at(TopFolder(found[0].target)), LayerRanks().at(TopFolder(found[0].file)));
  EXPECT_FALSE(IsAllowedAngledHeader(found[1].target));
  EXPECT_EQ(found[2].target, "sys/stat.h");
  EXPECT_FALSE(IsAllowedAngledHeader(found[2].target));
  EXPECT_TRUE(IsAllowedAngledHeader(found[3].target));
  // Only the include of a higher-ranked folder is caught; a lower folder and its own are fine.
  ASSERT_EQ(upward.size(), 1u);
  EXPECT_EQ(upward[0], "engine/res/Loop.cpp:1 includes engine/widget/Widget.h");
  // No model includes a control or a screen.
  EXPECT_EQ(modelToScreens, (std::vector<std::string>{"game/farm/Day.cpp:1 includes game/hud/WellControl.h",
                                                      "game/farm/Day.cpp:2 includes game/hud/PauseScreen.h",
                                                      "game/farm/Day.cpp:3 includes game/road/TownScreen.h",
                                                      "game/items/Can.cpp:1 includes game/hud/WellControl.h",
                                                      "game/items/Can.cpp:2 includes game/shop/ShopItem.h"}))
      << ::testing::PrintToString(modelToScreens);
  // Inside the game a model's include of a higher folder is caught; the application below is fine.
  EXPECT_EQ(gameUpward, (std::vector<std::string>{"game/farm/Day.cpp:1 includes game/hud/WellControl.h",
                                                  "game/farm/Day.cpp:2 includes game/hud/PauseScreen.h",
                                                  "game/farm/Day.cpp:3 includes game/road/TownScreen.h",
                                                  "game/items/Can.cpp:1 includes game/hud/WellControl.h",
                                                  "game/items/Can.cpp:2 includes game/shop/ShopItem.h",
                                                  "game/items/Can.cpp:3 includes game/farm/Farm.h",
                                                  "game/items/Can.cpp:4 includes game/pests/Bug.h",
                                                  "game/pests/Walk.cpp:1 includes game/farm/Ridge.h",
                                                  "game/progress/Tally.cpp:1 includes game/items/InventoryItem.h",
                                                  "game/quests/Call.cpp:1 includes game/towns/Town.h",
                                                  "game/state/Root.cpp:1 includes game/session/GameRoot.h",
                                                  "game/state/Root.cpp:2 includes game/progress/Medal.h"}))
      << ::testing::PrintToString(gameUpward);
}
