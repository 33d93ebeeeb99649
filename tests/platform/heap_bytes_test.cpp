// The allocator's live bytes follow what the program holds, not what the process keeps.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "platform/MemoryStatus.h"

namespace {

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

}  // namespace
