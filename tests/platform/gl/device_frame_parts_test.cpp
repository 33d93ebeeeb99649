// A frame of many draws that each change the texture: a software rasterizer keeps a copy of the
// whole pipeline state for each such draw until it has run, so the device sends a long frame to
// run in parts. Every draw still lands, in order, and the frame holds few of those copies.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/MemoryStatus.h"
#include "tests/platform/gl/Device3DFixture.h"

namespace {

using namespace device3d_test;

// One-texel textures of distinct colours; seven, so that a cell's last colour differs from the
// colours the earlier rounds left there.
const uint32_t kColours[7] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFF00,
                              0xFF00FFFF, 0xFFFF00FF, 0xFF808080};
constexpr int kCell = 4;                          // 64 x 48 target: 16 x 12 cells
constexpr int kCellsX = 16, kCells = 16 * 12;     // 192 cells
constexpr int kDraws = 640;                       // three rounds over the cells and a part

class DeviceFrameParts : public DeviceTest {
 protected:
  // Draw i fills cell i % kCells with texture i % 7; the heap's growth over the frame, at most.
  uint64_t DrawLongFrame() {
    std::vector<std::shared_ptr<Texture3D>> textures;
    for (uint32_t colour : kColours) textures.push_back(Texture(1, 1, {colour}));
    device->Clear(kClearTarget, 0xFF000000, 1, 0);
    device->SetTextureStageState(0, kTssColorOp, kTopSelectArg1);
    device->SetTextureStageState(0, kTssAlphaOp, kTopSelectArg1);
    const uint64_t before = platform::HeapBytesInUse();
    uint64_t most = before;
    for (int i = 0; i < kDraws; ++i) {
      device->SetTexture(0, textures[i % 7].get());
      const int cell = i % kCells;
      Quad(float(cell % kCellsX * kCell), float(cell / kCellsX * kCell), kCell, kCell, 0xFFFFFFFF);
      most = std::max(most, platform::HeapBytesInUse());
    }
    device->SetTexture(0, nullptr);
    return most - before;
  }
};

TEST_F(DeviceFrameParts, EveryDrawOfALongFrameLandsInOrder) {
  DrawLongFrame();
  const std::vector<uint32_t> pixels = ReadTarget();
  // Cell c's last draw: c + 576 for the cells the last round reaches (c < 64), c + 384 after.
  // Cells at the edges of a part of 64 draws, one short and one past.
  for (int cell : {0, 1, 62, 63, 64, 65, 127, 128, 191}) {
    const int last = cell < kDraws - 3 * kCells ? cell + 3 * kCells : cell + 2 * kCells;
    const int x = cell % kCellsX * kCell + 1, y = cell / kCellsX * kCell + 1;
    EXPECT_EQ(At(pixels, x, y), kColours[last % 7]) << "cell " << cell << ", last draw " << last;
  }
}

TEST_F(DeviceFrameParts, ALongFrameHoldsFewCopiesOfTheDriversState) {
  if (platform::HeapBytesInUse() == 0) GTEST_SKIP() << "the allocator tells no live bytes here";
  const uint64_t growth = DrawLongFrame();
  // Held all at once, 640 draws' copies of a software rasterizer's state come to about 40 MB
  // (64 KB each). In parts of 64 draws: at most two parts of about 4 MB, beside the 4 MB vertex
  // stream made at the first draw.
  EXPECT_LT(growth, uint64_t(24) << 20) << growth / 1024 << " KiB";
  device->Present();
}

}  // namespace
