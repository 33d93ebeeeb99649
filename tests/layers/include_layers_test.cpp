// The tree's layering, read from the sources' own include lines: each layer includes only
// itself and the layers below it (platform <- engine <- core <- game), the engine's folders
// below the application shell never include it, and only platform/ (with the music libraries
// it loads) includes system library headers. The C++ standard library and the portable data
// libraries (zlib, libpng, libjpeg, Tremor, Boost) are fine everywhere.
#include <gtest/gtest.h>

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
  fs::create_directories(root / "engine" / "gfx");
  {
    std::ofstream out(root / "engine" / "gfx" / "Bad.cpp");
    out << "#include \"core/Log.h\"\n#include <SDL.h>\n  #  include <sys/stat.h>\n#include <vector>\n";
  }
  const std::vector<Include> found = ReadIncludes(root, {"engine"});
  fs::remove_all(root);
  ASSERT_EQ(found.size(), 4u);
  EXPECT_EQ(found[0].target, "core/Log.h");
  EXPECT_GT(LayerRanks().at(TopFolder(found[0].target)), LayerRanks().at(TopFolder(found[0].file)));
  EXPECT_FALSE(IsAllowedAngledHeader(found[1].target));
  EXPECT_EQ(found[2].target, "sys/stat.h");
  EXPECT_FALSE(IsAllowedAngledHeader(found[2].target));
  EXPECT_TRUE(IsAllowedAngledHeader(found[3].target));
}
