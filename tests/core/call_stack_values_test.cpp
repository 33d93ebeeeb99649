// The parameters of a call stack: each with its type, its name and its value read from memory,
// first from a small memory of the test's own (every kind of value and every unreadable case),
// then from a real frame of this program through its debug information.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <regex>
#include <sstream>
#include <string>

#include "core/CallStack.h"
#include "core/TypeAndValue.h"
#include "core/math/Vector3.h"

namespace {

using platform::FrameParameter;

// Memory as separate readable blocks; everything else cannot be read.
struct FakeMemory {
  std::map<uintptr_t, std::string> blocks;
  template <typename T>
  void put(uintptr_t address, const T& value) {
    blocks[address] = std::string(reinterpret_cast<const char*>(&value), sizeof value);
  }
  void put_bytes(uintptr_t address, const std::string& bytes) { blocks[address] = bytes; }
  bool read(uintptr_t address, void* into, size_t size) const {
    for (const auto& block : blocks) {
      if (address >= block.first && address + size <= block.first + block.second.size()) {
        std::memcpy(into, block.second.data() + (address - block.first), size);
        return true;
      }
    }
    return false;
  }
};

FrameParameter Param(const char* name, int basic, size_t size, int depth, const char* type = "") {
  FrameParameter p;
  p.name = name;
  p.basicType = basic;
  p.byteSize = size;
  p.pointerDepth = depth;
  p.typeName = type;
  p.described = true;
  p.placed = true;
  p.address = 0x100;
  return p;
}

const char kString[] = "std::__cxx11::basic_string<char, std::char_traits<char>, std::allocator<char> >";

std::string Text(const FrameParameter& p, const FakeMemory& memory) {
  const zorel::TypeAndValue::MemoryReader read = [&](uintptr_t a, void* into, size_t n) { return memory.read(a, into, n); };
  return zorel::TypeAndValue(p, zorel::TypeAndValue::default_aliases(), read).text();
}

TEST(TypeAndValue, BasicValuesByType) {
  struct Case {
    FrameParameter parameter;
    std::string bytes;  // at 0x100
    const char* text;
  } cases[] = {
      {Param("n", platform::kInt, 4, 0), std::string("\xF9\xFF\xFF\xFF", 4), "int n = -7"},
      {Param("u", platform::kUInt, 4, 0), std::string("\x00\x28\x6B\xEE", 4), "UINT u = 4000000000"},
      {Param("big", platform::kLong, 8, 0), std::string("\xFB\xFF\xFF\xFF\xFF\xFF\xFF\xFF", 8), "long big = -5"},
      {Param("ubig", platform::kULong, 8, 0), std::string("\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF", 8),
       "ULONG ubig = 18446744073709551615"},
      {Param("small", platform::kInt, 2, 0), std::string("\xFE\xFF", 2), "int small = -2"},
      {Param("f", platform::kFloat, 4, 0), std::string("\x00\x00\x80\x3E", 4), "float f = 0.25"},
      {Param("d", platform::kFloat, 8, 0), std::string("\x00\x00\x00\x00\x00\x00\xF8\x3F", 8), "float d = 1.5"},
      {Param("b", platform::kBool, 1, 0), std::string("\x01", 1), "bool b = true"},
      {Param("off", platform::kBool, 1, 0), std::string("\x00", 1), "bool off = false"},
      {Param("c", platform::kChar, 1, 0), "q", "char c = 'q'"},
      {Param("w", platform::kWideChar, 4, 0), std::string("\x3A\x26\x00\x00", 4), "WCHAR w = 9786"},
  };
  for (const Case& c : cases) {
    FakeMemory memory;
    memory.put_bytes(0x100, c.bytes);
    EXPECT_EQ(Text(c.parameter, memory), c.text);
  }
}

TEST(TypeAndValue, PointersShowThemselvesAndWhatTheyPointTo) {
  FakeMemory memory;
  // Vector3F*: the pointer, then the coordinates.
  memory.put<uintptr_t>(0x100, 0x1000);
  const float coordinates[3] = {1.0f, 2.5f, -3.0f};
  memory.put(0x1000, coordinates);
  EXPECT_EQ(Text(Param("v", 0, 12, 1, "zorel::math::Vector3<float>"), memory), "Vector3F* v = 0x1000({1, 2.5, -3})");
  const int points[3] = {4, -5, 6};
  memory.put(0x1000, points);
  EXPECT_EQ(Text(Param("p", 0, 12, 1, "zorel::math::Point3<int>"), memory), "Point3I* p = 0x1000({4, -5, 6})");
  // int**: the outer pointer and the inner one; the int itself is not printed.
  memory.put<uintptr_t>(0x100, 0x2000);
  memory.put<uintptr_t>(0x2000, 0x3000);
  memory.put<int>(0x3000, 5);
  EXPECT_EQ(Text(Param("pp", platform::kInt, 4, 2), memory), "int** pp = 0x2000(0x3000)");
  // A pointer to a class with no printer shows only itself; a null pointer its own form.
  EXPECT_EQ(Text(Param("farm", 0, 64, 1, "zorel::green_vale::Farm"), memory), "zorel::green_vale::Farm* farm = 0x2000");
  memory.put<uintptr_t>(0x100, 0);
  EXPECT_EQ(Text(Param("none", platform::kInt, 4, 1), memory), "int* none = 0x00000000(<bad ptr>)");
}

TEST(TypeAndValue, TextsAndTheirBadCases) {
  FakeMemory memory;
  memory.put<uintptr_t>(0x100, 0x5000);
  memory.put_bytes(0x5000, std::string("farm\0", 5));
  EXPECT_EQ(Text(Param("name", platform::kChar, 1, 1), memory), "char* name = \"farm\"");
  // The string class: its first word points to its text.
  EXPECT_EQ(Text(Param("s", 0, 32, 0, kString), memory), "string s = \"farm\"");
  // A wide text, with a character narrow text cannot hold.
  const wchar_t wide[] = L"hi\u00e9";
  memory.put(0x5000, wide);
  EXPECT_EQ(Text(Param("w", platform::kWideChar, 4, 1), memory), "WCHAR* w = \"hi?\"");
  // A text running into unreadable memory before its end.
  memory.put_bytes(0x5000, "abc");
  EXPECT_EQ(Text(Param("cut", platform::kChar, 1, 1), memory), "char* cut = <bad string>");
  // A pointer to memory that cannot be read, and a null one.
  memory.put<uintptr_t>(0x100, 0x9000);
  EXPECT_EQ(Text(Param("bad", platform::kChar, 1, 1), memory), "char* bad = <bad ptr>");
  memory.put<uintptr_t>(0x100, 0);
  EXPECT_EQ(Text(Param("null", platform::kChar, 1, 1), memory), "char* null = <bad ptr>");
}

TEST(TypeAndValue, UnreadableOrUnplacedParameters) {
  FakeMemory nothing;
  EXPECT_EQ(Text(Param("n", platform::kInt, 4, 0), nothing), "int n = <bad ptr>");
  EXPECT_EQ(Text(Param("pp", platform::kInt, 4, 2), nothing), "int** pp = <bad ptr>");
  EXPECT_EQ(Text(Param("v", 0, 12, 0, "zorel::math::Vector3<int>"), nothing), "Vector3I v = <bad ptr>");
  EXPECT_EQ(Text(Param("s", 0, 32, 0, kString), nothing), "string s = <bad ptr>");
  FrameParameter inRegister = Param("fast", platform::kInt, 4, 0);
  inRegister.placed = false;
  EXPECT_EQ(Text(inRegister, nothing), "int fast");
  FrameParameter unnamedKind = Param("f", 0, 0, 0);
  unnamedKind.described = false;
  EXPECT_EQ(Text(unnamedKind, nothing), " f");
}

}  // namespace

// A frame of this program, kept unoptimised so that its parameters live in memory where the
// debug information says.
#if defined(__clang__)
#define GV_PLAIN_FRAME noinline, optnone
#else
#define GV_PLAIN_FRAME noinline, optimize("O0")
#endif
__attribute__((GV_PLAIN_FRAME)) std::string ParameterProbe(zorel::math::Vector3<float>* where, int** cell, const char* bad,
                                                         const char* label, int count, bool ready, char mark) {
  std::ostringstream out;
  // The parameters are the point here, not the crash path's time limit: a loaded machine reading
  // a sanitizer build's debug information can take longer than that.
  zorel::CallStack().write(out, 120000);
  return out.str() + (where && cell && bad && label && count && ready && mark ? "" : "?");
}

TEST(CallStackValues, ARealFrameShowsItsParametersAndValues) {
  zorel::math::Vector3<float> where(1.0f, 2.5f, -3.0f);
  int value = 5;
  int* inner = &value;
  const std::string text = ParameterProbe(&where, &inner, reinterpret_cast<const char*>(16), "carrot", -7, true, 'q');
  // A frame missing from the text (the walk stopped at its time limit) fails here, not in substr.
  const size_t begin = text.find("ParameterProbe(");
  ASSERT_NE(begin, std::string::npos) << text;
  const std::string line = text.substr(begin, text.find(";\n", begin) - begin);
  if (line == "ParameterProbe()") GTEST_SKIP() << "a build without debug information names no parameters";
  const std::regex expected(
      "ParameterProbe\\(Vector3F\\* where = 0x[0-9a-f]+\\(\\{1, 2\\.5, -3\\}\\), "
      "int\\*\\* cell = 0x[0-9a-f]+\\(0x[0-9a-f]+\\), char\\* bad = <bad ptr>, char\\* label = \"carrot\", "
      "int count = -7, bool ready = true, char mark = 'q'\\)");
  EXPECT_TRUE(std::regex_match(line, expected)) << line;
}
