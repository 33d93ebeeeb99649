// The call stack writer: named frames in order from the innermost, addresses for frames the
// program has no name for, the frame limit, and the time-out note.
#include "core/CallStack.h"

#include <gtest/gtest.h>

#include <sstream>

// Exported, not inlined: the stack names them.
// The names come from the program's debug information, read on first use: on a busy machine
// that can take longer than the crash path's limit, which is not what this test is about.
constexpr int kPatientLimitMs = 120000;

__attribute__((noinline)) std::string CallStackProbeInner(int) {
  std::ostringstream out;
  zorel::CallStack().write(out, kPatientLimitMs);
  return out.str();
}
__attribute__((noinline)) std::string CallStackProbeOuter() {
  std::string text = CallStackProbeInner(1);
  return text;
}

namespace {

TEST(CallStack, NamesTheFramesFromTheInnermostOn) {
  std::string text = CallStackProbeOuter();
  EXPECT_EQ(text.rfind("\nCallStack:\n\nCallStackProbeInner();\nCallStackProbeOuter();\n", 0), 0u) << text;
  EXPECT_EQ(text.substr(text.size() - 3), ";\n\n");
}

TEST(CallStack, UnnamedFramesAreAddressesAndNullFramesAreSkipped) {
  std::ostringstream out;
  zorel::CallStack({reinterpret_cast<void*>(0x10), nullptr, reinterpret_cast<void*>(0xABCDEF012)}).write(out);
  EXPECT_EQ(out.str(), "\nCallStack:\n\n0x00000010();\n0xABCDEF012();\n\n");
}

TEST(CallStack, AtMostFiveHundredTwelveFrames) {
  for (size_t count : {511u, 512u, 513u}) {
    std::ostringstream out;
    zorel::CallStack(std::vector<void*>(count, reinterpret_cast<void*>(0x20))).write(out);
    std::string text = out.str();
    size_t lines = 0;
    for (size_t at = text.find("0x00000020();"); at != std::string::npos; at = text.find("0x00000020();", at + 1)) ++lines;
    EXPECT_EQ(lines, std::min<size_t>(count, 512)) << count;
  }
}

TEST(CallStack, NamesThatDoNotComeInTimeGiveTheTimeOutNote) {
  std::vector<void*> frames(512, reinterpret_cast<void*>(&CallStackProbeOuter));
  std::ostringstream out;
  zorel::CallStack(frames).write(out, 0);
  EXPECT_EQ(out.str(), "\nCallStack - log timeout error ( 0 ms )\n");
}

}  // namespace
