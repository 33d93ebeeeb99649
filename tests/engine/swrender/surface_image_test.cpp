// The surface image: conversions between its pixels and surfaces of the four display formats,
// the colour key, the counted lock, read-back, purging and the failures of surfaces.
#include <gtest/gtest.h>

#include "SurfaceTestDisplay.h"

using namespace Nimb;
using swtest::SurfacePixel;
using swtest::TestDisplay;
using platform::SurfaceFormat;

namespace {

// Each row is run through SetBits, GenerateDDSurface, DropMemoryCopies and GetBits. The low bits a
// format lacks come back as zeros and are not replicated: white in 565 has fields 31, 63, 31 and
// returns as 0xF8, 0xFC, 0xF8.
struct Conversion {
  SurfaceFormat format;
  uint32_t argb;
  uint32_t surface;   // the surface pixel it becomes
  uint32_t readBack;  // what GetBits gives back
};

// 0xFF123456: red 0x12, green 0x34, blue 0x56. 565 keeps red 2, green 13, blue 10; 555 red 2,
// green 6, blue 10; read back each channel sits at the top of its byte.
const Conversion kConversions[] = {
    {SurfaceFormat::RGB565, 0xFF123456, (2u << 11) | (13u << 5) | 10u, 0xFF103450},
    {SurfaceFormat::RGB555, 0xFF123456, (2u << 10) | (6u << 5) | 10u, 0xFF103050},
    {SurfaceFormat::XRGB8888, 0xFF123456, 0x123456, 0xFF123456},
    {SurfaceFormat::ARGB8888, 0xFF123456, 0xFF123456, 0xFF123456},
    {SurfaceFormat::RGB565, 0xFFFFFFFF, 0xFFFF, 0xFFF8FCF8},
    {SurfaceFormat::RGB555, 0xFFFFFFFF, 0x7FFF, 0xFFF8F8F8},
};

}  // namespace

TEST(SurfaceImage, PixelsGoOntoTheSurfaceAndComeBack) {
  for (const Conversion& c : kConversions) {
    TestDisplay display(c.format);
    DDImage image(&display);
    const std::vector<uint32_t> px = {c.argb, 0xFF000000};
    image.SetBits(px.data(), 2, 1, true);
    ASSERT_TRUE(image.GenerateDDSurface());
    EXPECT_EQ(SurfacePixel(image, 0, 0), c.surface) << int(c.format);
    // Opaque black: the alpha-keeping format keeps its alpha byte.
    EXPECT_EQ(SurfacePixel(image, 1, 0), c.format == SurfaceFormat::ARGB8888 ? 0xFF000000u : 0u);
    // Both pixels are opaque, so no value has to be set aside as a key.
    EXPECT_FALSE(image.mSurface->HasColorKey());
    // Without this GetBits could hand back the original pixels, and the precision lost in the
    // 16-bit formats would not show.
    image.DropMemoryCopies();
    ASSERT_NE(image.GetBits(), nullptr);
    EXPECT_EQ(image.GetBits()[0], c.readBack) << int(c.format);
    // Index 2 is the word just past the 2 x 1 picture; the rebuilt pixel buffer must end with its
    // guard word too.
    EXPECT_EQ(image.GetBits()[2], MemoryImage::kGuardWord);
  }
}

TEST(SurfaceImage, RowsArePitchApart) {
  // Three 16-bit pixels fill 6 bytes; rows are 8 apart.
  TestDisplay display(SurfaceFormat::RGB565);
  DDImage image(&display);
  // The second row is the first one mirrored, so a wrong row step puts a wrong colour at either
  // end.
  const std::vector<uint32_t> px = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFF0000FF, 0xFF00FF00, 0xFFFF0000};
  image.SetBits(px.data(), 3, 2, true);
  ASSERT_TRUE(image.GenerateDDSurface());
  EXPECT_EQ(image.mSurface->Pitch(), 8);
  // Row 1 starts at byte 8. Stepping by the 6 bytes in use would land on the padding instead of on
  // blue.
  EXPECT_EQ(SurfacePixel(image, 0, 1), 0x001Fu);
  EXPECT_EQ(SurfacePixel(image, 2, 1), 0xF800u);
  image.DropMemoryCopies();
  // The memory pixels have no padding: index 3 is column 0 of row 1 at width 3. Blue 31 comes back
  // as 0xF8.
  EXPECT_EQ(image.GetBits()[3], 0xFF0000F8u);
  EXPECT_EQ(image.GetBits()[5], 0xFFF80000u);
}

TEST(SurfaceImage, TransparentPixelsTakeTheFirstTransparentColourAsKey) {
  TestDisplay display(SurfaceFormat::RGB565);
  DDImage image(&display);
  // The first transparent pixel is 0x123456 (565: 0x11AA); no opaque pixel converts to it.
  const std::vector<uint32_t> px = {0xFF00FF00, 0x00123456, 0x00000000};
  image.SetBits(px.data(), 3, 1, true);
  ASSERT_TRUE(image.GenerateDDSurface());
  ASSERT_TRUE(image.mSurface->HasColorKey());
  // (2 << 11) | (13 << 5) | 10 = 0x11AA.
  EXPECT_EQ(image.mSurface->ColorKey(), 0x11AAu);
  EXPECT_EQ(SurfacePixel(image, 0, 0), 0x07E0u);
  EXPECT_EQ(SurfacePixel(image, 1, 0), 0x11AAu);
  // This pixel's own colour would convert to 0. It takes the key as well, since a surface has one
  // key for all its transparent pixels.
  EXPECT_EQ(SurfacePixel(image, 2, 0), 0x11AAu);
  EXPECT_TRUE(image.mKeepOnSurface);
}

TEST(SurfaceImage, ACollidingKeyBecomesTheLowestUnusedValue) {
  // Transparent red converts like the opaque red: the key becomes the lowest value no visible
  // pixel has (0 is black's, so 1).
  const std::vector<uint32_t> px = {0x00FF0000, 0xFFFF0000, 0xFF000000};
  for (SurfaceFormat f : {SurfaceFormat::RGB565, SurfaceFormat::XRGB8888}) {
    TestDisplay display(f);
    DDImage image(&display);
    image.SetBits(px.data(), 3, 1, true);
    ASSERT_TRUE(image.GenerateDDSurface());
    EXPECT_EQ(image.mSurface->ColorKey(), 1u);
    // The transparent pixel is written as the replacement key and not as its own red; sharing a
    // value with the opaque red beside it would make that one transparent too.
    EXPECT_EQ(SurfacePixel(image, 0, 0), 1u);
    EXPECT_EQ(SurfacePixel(image, 1, 0), f == SurfaceFormat::RGB565 ? 0xF800u : 0xFF0000u);
    EXPECT_EQ(SurfacePixel(image, 2, 0), 0u);
  }
}

TEST(SurfaceImage, KeyedPixelsReadBackTransparent) {
  TestDisplay display(SurfaceFormat::RGB565);
  DDImage image(&display);
  const std::vector<uint32_t> px = {0x00FF0000, 0xFFFF0000, 0xFF000000};
  image.SetBits(px.data(), 3, 1, true);
  image.mKeepOnSurface = true;
  // No surface exists yet. With mKeepOnSurface set, the purge itself moves the picture onto a new
  // surface before it gives up the memory pixels.
  image.PurgeBits();
  EXPECT_EQ(image.mBits, nullptr);
  ASSERT_NE(image.mSurface, nullptr);
  const uint32_t* back = image.GetBits();
  ASSERT_NE(back, nullptr);
  // The key is 1 here, as black uses 0. Converted like a colour it would come back as the dark
  // blue 0xFF000008.
  EXPECT_EQ(back[0], 0u);  // transparent, not the key's colour
  EXPECT_EQ(back[1], 0xFFF80000u);
  EXPECT_EQ(back[2], 0xFF000000u);
}

// A colour key can only say visible or invisible, so an alpha such as 0x80 has no form on the
// surface.
TEST(SurfaceImage, TranslucentImagesGetNoSurface) {
  TestDisplay display(SurfaceFormat::XRGB8888);
  DDImage image(&display);
  const std::vector<uint32_t> px = {0xFF000000, 0x80FFFFFF};
  image.SetBits(px.data(), 2, 1, true);
  EXPECT_FALSE(image.GenerateDDSurface());
  EXPECT_EQ(image.mSurface, nullptr);
  // The pixels are judged before a surface is requested, so the refusal costs no creation.
  EXPECT_EQ(display.mSurfacesCreated, 0);
}

TEST(SurfaceImage, NestedLocksLockTheSurfaceOnce) {
  TestDisplay display(SurfaceFormat::RGB565);
  DDImage image(&display);
  swtest::MakeSurfaceImage(image, 4, 4, 0);
  // Setting up the image may already have locked the surface, so the count is compared with this
  // starting value.
  const int before = image.mSurface->TimesLocked();
  ASSERT_TRUE(image.LockSurface());
  ASSERT_TRUE(image.LockSurface());
  EXPECT_EQ(image.mLockDepth, 2);
  // Only the outermost lock reaches the surface; the nested one just raises mLockDepth.
  EXPECT_EQ(image.mSurface->TimesLocked(), before + 1);
  EXPECT_EQ(image.mLockedDescription.dwSize, 108u);
  EXPECT_EQ(image.mLockedDescription.dwGBitMask, 0x07E0u);
  EXPECT_TRUE(image.UnlockSurface());
  // The first unlock takes the depth from 2 to 1 and must leave the surface locked for the outer
  // caller.
  EXPECT_EQ(image.mSurface->LockCount(), 1);
  EXPECT_TRUE(image.UnlockSurface());
  EXPECT_EQ(image.mSurface->LockCount(), 0);
  EXPECT_FALSE(image.UnlockSurface());  // nothing left to unlock
}

TEST(SurfaceImage, ALostSurfaceFailsTheLockAndTheReadBack) {
  TestDisplay display(SurfaceFormat::XRGB8888);
  DDImage image(&display);
  swtest::MakeSurfaceImage(image, 2, 2, 0x102030);
  image.mSurface->SetLost(true);
  EXPECT_FALSE(image.LockSurface());
  // A failed lock must not be counted, or the next attempt would look nested and skip locking the
  // surface.
  EXPECT_EQ(image.mLockDepth, 0);
  // The picture is only on the surface, so there is nothing to fall back on; callers have to
  // expect null.
  EXPECT_EQ(image.GetBits(), nullptr);
  // Drawing on it is skipped and the picture on it stays.
  image.FillRect(Rect(0, 0, 2, 2), Color(255, 0, 0), 0);
  image.mSurface->SetLost(false);
  EXPECT_EQ(SurfacePixel(image, 1, 1), 0x102030u);
}

TEST(SurfaceImage, ForbiddenLockReadsNothing) {
  TestDisplay display(SurfaceFormat::XRGB8888);
  DDImage image(&display);
  swtest::MakeSurfaceImage(image, 2, 2, 0x102030);
  // The surface itself is intact here; the flag alone is enough to make the read-back fail.
  image.mLockForbidden = true;
  EXPECT_EQ(image.GetBits(), nullptr);
}

TEST(SurfaceImage, AFailedCreationLeavesThePixelsInMemory) {
  TestDisplay display(SurfaceFormat::XRGB8888);
  DDImage image(&display);
  const std::vector<uint32_t> px = {0xFF112233};
  image.SetBits(px.data(), 1, 1, true);
  platform::FailNextSurfaceCreations(1);
  EXPECT_FALSE(image.GenerateDDSurface());
  EXPECT_EQ(image.mSurface, nullptr);
  // A blit finds no surface to draw on; the picture in memory is kept, not dropped.
  MemoryImage source(&display);
  const std::vector<uint32_t> red = {0xFFFF0000};
  source.SetBits(red.data(), 1, 1, true);
  // The first request used up the earlier failure. Blt tries again to make a surface for its
  // destination, so another one is set.
  platform::FailNextSurfaceCreations(1);
  image.Blt(&source, 0, 0, Rect(0, 0, 1, 1), Color::White, 0);
  ASSERT_NE(image.mBits, nullptr);
  EXPECT_EQ(image.GetBits()[0], 0xFF112233u);
}

TEST(SurfaceImage, ASurfaceOfAnotherDepthIsReleased) {
  TestDisplay display(SurfaceFormat::RGB888);
  DDImage image(&display);
  const std::vector<uint32_t> px = {0xFF112233};
  image.SetBits(px.data(), 1, 1, true);
  EXPECT_FALSE(image.GenerateDDSurface());
  EXPECT_EQ(image.mSurface, nullptr);
  // Unlike the translucent case, a surface was created here: its layout is known only afterwards,
  // and it is then released while the pixels stay in memory.
  EXPECT_EQ(display.mSurfacesCreated, 1);
  EXPECT_EQ(image.GetBits()[0], 0xFF112233u);
}

TEST(SurfaceImage, NewSurfacesAreZeroFilled) {
  TestDisplay display(SurfaceFormat::XRGB8888);
  DDImage image(&display);
  image.Create(3, 2);  // no pixels: counts as transparent, key 0
  ASSERT_TRUE(image.GenerateDDSurface());
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) EXPECT_EQ(SurfacePixel(image, x, y), 0u);
  // Index 4 is column 1 of row 1 (1 * 3 + 1). The result is transparent 0, not the opaque black
  // 0xFF000000.
  EXPECT_EQ(image.GetBits()[4], 0u);
}

TEST(SurfaceImage, CreateDropsTheSurface) {
  TestDisplay display(SurfaceFormat::RGB565);
  DDImage image(&display);
  swtest::MakeSurfaceImage(image, 2, 2, 0xF800);
  // The 2 x 2 surface no longer fits the new size, so keeping it would leave the image and its
  // surface disagreeing.
  image.Create(4, 4);
  EXPECT_EQ(image.mSurface, nullptr);
  EXPECT_EQ(image.mWidth, 4);
}

TEST(SurfaceImage, PurgeInThreeDModeKeepsThePixelsAndDropsTheSurface) {
  TestDisplay display(SurfaceFormat::XRGB8888);
  DDImage image(&display);
  swtest::MakeSurfaceImage(image, 2, 1, 0x00ABCDEF);
  display.Switch(true, nullptr);
  // In 3-D mode a purge does not leave the picture on a surface as it can in 2-D mode; the request
  // is left noted in mPurgeWanted.
  image.PurgeBits();
  EXPECT_EQ(image.mSurface, nullptr);
  EXPECT_TRUE(image.mPurgeWanted);
}

TEST(SurfaceImage, AdoptedSurfacesStayAndTakeChanges) {
  TestDisplay display(SurfaceFormat::XRGB8888);
  platform::DDSurface* surface = platform::CreateDDSurface(4, 3, SurfaceFormat::XRGB8888, 0);
  DDImage image(&display);
  image.SetSurface(surface);
  // One reference belongs to this test, from the creation, and one to the image, taken by
  // SetSurface.
  EXPECT_EQ(surface->References(), 2u);
  EXPECT_EQ(image.mWidth, 4);
  EXPECT_EQ(image.mHeight, 3);
  image.PurgeBits();
  image.DeleteExtraBuffers();
  EXPECT_EQ(image.mSurface, surface);
  // Pixels written in memory go onto the adopted surface rather than dropping it.
  image.GetBits()[5] = 0xFF0A0B0C;
  // Writing through GetBits does not reach the surface by itself; this call carries it over. Index
  // 5 is column 1 of row 1 (1 * 4 + 1).
  image.BitsChanged();
  EXPECT_EQ(image.mSurface, surface);
  EXPECT_EQ(SurfacePixel(image, 1, 1), 0x0A0B0Cu);
  surface->Release();
  // The image's own reference keeps the surface alive after the test gives up its share.
  EXPECT_EQ(surface->References(), 1u);
}

TEST(SurfaceImage, ImagesRegisterWithTheirDisplay) {
  TestDisplay display(SurfaceFormat::XRGB8888);
  {
    DDImage image;  // the published display
    EXPECT_EQ(display.mImages.count(&image), 1u);
    EXPECT_EQ(image.mDisplayInterface, &display);
  }
  // The image takes itself out of the set when destroyed, otherwise the display would hold a
  // dangling pointer. The display must therefore outlive its images.
  EXPECT_TRUE(display.mImages.empty());
}

TEST(SurfaceImage, OnlyTheScreenInThreeDModeGoesToTheDevice) {
  TestDisplay display(SurfaceFormat::XRGB8888);
  DDImage screen(&display), other(&display);
  display.Switch(false, &screen);
  EXPECT_FALSE(DDImage::Check3D(&screen));
  display.Switch(true, &screen);
  // Three things must hold together: the image is a DDImage, it is the display's current screen,
  // and 3-D mode is on. The checks around this one each break one of them.
  EXPECT_TRUE(DDImage::Check3D(&screen));
  EXPECT_FALSE(DDImage::Check3D(&other));
  MemoryImage plain(&display);
  EXPECT_FALSE(DDImage::Check3D(&plain));
  // The device draws the screen in this mode, so its surface cannot be locked for software
  // drawing.
  EXPECT_FALSE(screen.LockSurface());
}

TEST(SurfaceImage, OrderedDisplayFollowsTheMasks) {
  for (SurfaceFormat f : {SurfaceFormat::RGB565, SurfaceFormat::RGB555, SurfaceFormat::XRGB8888}) {
    TestDisplay display(f);
    // The flag is global and would still be true from the previous format, hiding a pass that
    // failed to set it.
    gRGBOrderedDisplay = false;
    DDImage image(&display);
    swtest::MakeSurfaceImage(image, 1, 1, 0);
    EXPECT_TRUE(gRGBOrderedDisplay);
  }
}
