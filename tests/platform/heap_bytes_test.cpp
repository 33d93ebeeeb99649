// The allocator's live bytes follow what the program holds, not what the process keeps.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "platform/MemoryStatus.h"

#if defined(__SANITIZE_ADDRESS__)
#define GV_TEST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define GV_TEST_ASAN 1
#endif
#endif

namespace {

// A small block from a site of its own name, for the report to be searched for.
__attribute__((noinline)) char* SmallBlockForTheHeapReport() {
  char* block = new char[48];
  std::memset(block, 2, 48);
  return block;
}

constexpr size_t kBlock = 8u << 20;

TEST(HeapBytesInUse, GrowsWithALiveBlockAndFallsWhenItIsFreed) {
  const uint64_t before = platform::HeapBytesInUse();
  auto block = std::make_unique<char[]>(kBlock);
  std::memset(block.get(), 1, kBlock);  // touched, so nothing is left lazily unmapped
  const uint64_t holding = platform::HeapBytesInUse();
  EXPECT_GE(holding, before + kBlock);
  block.reset();
  const uint64_t after = platform::HeapBytesInUse();
  // Freed memory does not count, even where the allocator keeps it for later.
  EXPECT_LT(after, holding - kBlock / 2);
}

TEST(HeapBytesInUse, ManySmallBlocksCountToo) {
  const uint64_t before = platform::HeapBytesInUse();
  std::unique_ptr<std::unique_ptr<char[]>[]> blocks(new std::unique_ptr<char[]>[4096]);
  for (int i = 0; i < 4096; ++i) blocks[i] = std::make_unique<char[]>(256);
  EXPECT_GE(platform::HeapBytesInUse(), before + 4096u * 256u);
}

// What grows from one day to the next is often a small site far below the big pictures: the
// report holds every site, not only the largest ones making up most of the heap (a 48-byte
// block beside 64 MB is less than a millionth of it).
TEST(PrintHeapBySite, WritesEverySiteDownToTheSmallest) {
#ifndef GV_TEST_ASAN
  GTEST_SKIP() << "the report needs the address sanitizer's allocator";
#else
  constexpr size_t kLarge = 64u << 20;
  auto large = std::make_unique<char[]>(kLarge);
  std::memset(large.get(), 1, kLarge);
  std::unique_ptr<char[]> small(SmallBlockForTheHeapReport());
  testing::internal::CaptureStderr();
  platform::PrintHeapBySite();
  const std::string report = testing::internal::GetCapturedStderr();
  EXPECT_NE(report.find("67108864 byte(s)"), std::string::npos);
  EXPECT_NE(report.find("SmallBlockForTheHeapReport"), std::string::npos) << report.substr(0, 2000);
#endif
}

}  // namespace

