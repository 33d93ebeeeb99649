// A stack line as the C library writes it ("program(+0x...)[0x...]") names its function and
// source line, whether the program is position-independent (the offset counts from where it
// was loaded) or not (the offset is the link-time address itself).
#include <execinfo.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "platform/StackTrace.h"

namespace {

__attribute__((noinline)) int PlaceOfThisStackLineIsNamed(int x) { return x * 3 + 1; }

// The line as the crash handler gets it (written to a descriptor, "module[0x...]" when no
// symbol covers a frame of a position-dependent program) and as the text form gives it.
std::string LineWrittenToADescriptor(void* address) {
  int fds[2];
  if (pipe(fds) != 0) return std::string();
  backtrace_symbols_fd(&address, 1, fds[1]);
  close(fds[1]);
  char chunk[4096];
  const ssize_t n = read(fds[0], chunk, sizeof chunk);
  close(fds[0]);
  return n > 0 ? std::string(chunk, static_cast<size_t>(n)) : std::string();
}

std::string LineAsText(void* address) {
  char** lines = backtrace_symbols(&address, 1);
  if (!lines) return std::string();
  const std::string line = std::string(lines[0]) + "\n";
  std::free(lines);
  return line;
}

TEST(StackLinePlaces, AnOffsetLineOfThisProgramNamesItsFunctionAndFile) {
  void* address = reinterpret_cast<void*>(&PlaceOfThisStackLineIsNamed);
  for (const std::string& line : {LineWrittenToADescriptor(address), LineAsText(address)}) {
    ASSERT_FALSE(line.empty());
    const std::string named = platform::AddSourcePlaces(line);
    EXPECT_NE(named.find("PlaceOfThisStackLineIsNamed"), std::string::npos) << named;
    EXPECT_NE(named.find("stack_line_places_test.cpp:"), std::string::npos) << named;
  }
  EXPECT_EQ(PlaceOfThisStackLineIsNamed(1), 4);
}

// Lines that are no stack lines stay as they are.
TEST(StackLinePlaces, OtherLinesAreLeftAlone) {
  for (const char* line : {"[0x1234]\n", "()[0x10]\n", "RIP:0 [0x\n", "name(+0x)\n"}) {
    EXPECT_EQ(platform::AddSourcePlaces(line), line);
  }
}

}  // namespace
