#include <gtest/gtest.h>

#include <functional>

#include "CountingHost.h"
#include "GfxTestUtil.h"
#include "engine/gfx/ExactPalette.h"
#include "engine/gfx/MemoryImage.h"
#include "engine/gfx/NativeDisplay.h"

using gfxtest::MakeImage;
using Nimb::MemoryImage;
using Nimb::Rect;

namespace {

std::vector<uint8_t> Bytes(const uint8_t* p, size_t n) { return std::vector<uint8_t>(p, p + n); }

std::vector<uint32_t> Alphas(std::initializer_list<uint32_t> alphas) {
  std::vector<uint32_t> v;
  for (uint32_t a : alphas) v.push_back(a << 24 | 0x123456);
  return v;
}

}  // namespace

TEST(MemoryImageStorage, CreateThenGetBitsGivesZerosAndTheGuardWord) {
  MemoryImage image;
  image.Create(4, 3);
  EXPECT_TRUE(image.mHasTrans);
  EXPECT_TRUE(image.mHasAlpha);
  const uint32_t* bits = image.GetBits();
  for (int i = 0; i < 12; ++i) EXPECT_EQ(bits[i], 0u);
  EXPECT_EQ(bits[12], 0x4BEEFADEu);
}

TEST(MemoryImageStorage, RunLengthAlphaBytes) {
  auto row = MakeImage(6, 1, Alphas({0, 0, 255, 128, 128, 128}));
  EXPECT_EQ(Bytes(row->GetRLAlphaData(), 6), std::vector<uint8_t>({2, 1, 1, 3, 2, 1}));

  auto two = MakeImage(3, 2, Alphas({255, 255, 255, 255, 255, 255}));  // runs never cross rows
  EXPECT_EQ(Bytes(two->GetRLAlphaData(), 6), std::vector<uint8_t>({3, 2, 1, 3, 2, 1}));

  auto narrow = MakeImage(1, 4, Alphas({0, 0, 255, 7}));
  EXPECT_EQ(Bytes(narrow->GetRLAlphaData(), 4), std::vector<uint8_t>({1, 1, 1, 1}));

  auto wide = MakeImage(300, 1, std::vector<uint32_t>(300, 0xFFFFFFFF));
  std::vector<uint8_t> expected(46, 255);
  for (int v = 254; v >= 1; --v) expected.push_back(uint8_t(v));
  EXPECT_EQ(Bytes(wide->GetRLAlphaData(), 300), expected);
}

TEST(MemoryImageStorage, RunLengthAdditiveBytesSplitBlackFromColour) {
  // Native colour is premultiplied by (A + 1) / 256: alpha 0 makes any colour black, and so does
  // green 1 at alpha 128 ((0x100 x 129) >> 8 >> 8 = 0). Classes: black black colour black black.
  auto row = MakeImage(5, 1, {0xFF000000, 0x00FFFFFF, 0xFF010000, 0x80000100, 0xFF000000});
  EXPECT_EQ(Bytes(row->GetRLAdditiveData(Nimb::MakeNativeDisplay32()), 5),
            std::vector<uint8_t>({2, 1, 1, 2, 1}));
}

TEST(MemoryImageStorage, CommitBitsFlags) {
  struct Case {
    std::vector<uint32_t> alphas;
    bool trans, alpha, opaque;
  } cases[] = {
      {{255, 255, 255}, false, false, true}, {{255, 0, 255}, true, false, false}, {{255, 7, 255}, false, true, false},
      {{255, 254, 255}, false, true, false}, {{0, 254, 1}, true, true, false},
  };
  for (const Case& c : cases) {
    std::vector<uint32_t> px;
    for (uint32_t a : c.alphas) px.push_back(a << 24);
    auto image = MakeImage(3, 1, px);
    EXPECT_EQ(image->mHasTrans, c.trans);
    EXPECT_EQ(image->mHasAlpha, c.alpha);
    EXPECT_FALSE(image->mNeedsCommit);
    EXPECT_EQ(image->IsOpaque(), c.opaque);
  }
}

// Whether a picture is opaque follows its pixels as they change, and a mode set holds.
TEST(MemoryImageStorage, IsOpaqueFollowsChangedPixelsAndASetMode) {
  auto image = gfxtest::Filled(2, 2, 0xFF102030);
  EXPECT_TRUE(image->IsOpaque());
  image->GetBits()[3] = 0x00102030;
  image->BitsChanged();
  EXPECT_FALSE(image->IsOpaque());
  image->SetImageMode(false, false);
  EXPECT_TRUE(image->IsOpaque());
}

TEST(MemoryImageStorage, ForcedModeSurvivesCommits) {
  auto image = gfxtest::Filled(2, 2, 0xFFFFFFFF);
  image->SetImageMode(false, false);
  image->GetBits()[0] = 0;
  image->BitsChanged();
  image->CommitBits();
  EXPECT_FALSE(image->mHasTrans);
  EXPECT_FALSE(image->mHasAlpha);
  EXPECT_TRUE(image->mNeedsCommit);
}

TEST(MemoryImageStorage, PalletizeUpTo256Colours) {
  std::vector<uint32_t> px(257);
  for (uint32_t i = 0; i < 257; ++i) px[i] = 0xFF000000 | i * 977;
  auto many = MakeImage(257, 1, px);
  EXPECT_FALSE(many->Palletize());
  EXPECT_FALSE(many->mPalletized);
  EXPECT_NE(many->mBits, nullptr);
  EXPECT_FALSE(many->HasPaletteForm());

  px.pop_back();
  auto image = MakeImage(16, 16, px);
  ASSERT_TRUE(image->Palletize());
  EXPECT_TRUE(image->mPalletized);
  EXPECT_EQ(image->mBits, nullptr);
  EXPECT_TRUE(image->HasPaletteForm());
  EXPECT_EQ(gfxtest::Pixels(*image), px);
  EXPECT_FALSE(image->HasPaletteForm());
  EXPECT_EQ(image->GetBits()[256], 0x4BEEFADEu);
}

TEST(MemoryImageStorage, CommitOnThePaletteFormLooksOnlyAtUsedEntries) {
  auto image = MakeImage(2, 1, {0xFF102030, 0xFF405060});
  ASSERT_TRUE(image->Palletize());
  image->BitsChanged();
  image->CommitBits();
  EXPECT_FALSE(image->mHasTrans);
  EXPECT_FALSE(image->mHasAlpha);
}

TEST(MemoryImageStorage, CreateDropsAnOldPaletteForm) {
  auto image = MakeImage(2, 1, {0xFF102030, 0xFF405060});
  ASSERT_TRUE(image->Palletize());
  image->Create(8, 8);
  EXPECT_FALSE(image->HasPaletteForm());
  EXPECT_EQ(gfxtest::Pixels(*image), std::vector<uint32_t>(64, 0));
}

TEST(MemoryImageStorage, NativeCopyRoundTrip) {
  // Channels written as (alpha, red, green, blue).
  auto image = MakeImage(3, 1, {0x80FF0000, 0x80808080, 0xFFFFFFFF});
  const uint32_t* native = image->GetNativeAlphaData(Nimb::MakeNativeDisplay32());
  EXPECT_EQ(native[0], 0x80800000u);
  EXPECT_EQ(native[1], 0x80404040u);
  EXPECT_EQ(native[2], 0xFFFFFFFFu);
  image->PurgeBits();  // software display: the native copy replaces the pixels
  EXPECT_TRUE(image->mPurgeWanted);
  EXPECT_EQ(image->mBits, nullptr);
  EXPECT_EQ(gfxtest::Pixels(*image), std::vector<uint32_t>({0x80FE0000, 0x807F7F7F, 0xFFFFFFFF}));
  EXPECT_NE(image->mNativeAlphaData, nullptr);  // converting back keeps it
}

TEST(MemoryImageStorage, NativeCopyFor565) {
  Nimb::NativeDisplay d;
  d.mRGBBits = 16;
  d.mRedMask = 0xF800, d.mGreenMask = 0x07E0, d.mBlueMask = 0x001F;
  d.mRedBits = 5, d.mGreenBits = 6, d.mBlueBits = 5;
  d.mRedShift = 11, d.mGreenShift = 5, d.mBlueShift = 0;
  auto image = MakeImage(1, 1, {0xFFFFFFFF});
  // Each channel 255 x 256 / 256 cut to its top bits; alpha stays in the top byte.
  EXPECT_EQ(image->GetNativeAlphaData(d)[0], 0xFF00FFFFu);
}

TEST(MemoryImageStorage, SetBitsWithItsOwnPixelsChangesNothing) {
  auto image = gfxtest::Filled(2, 2, 0xFF000000);
  const int count = image->mChangeCount;
  image->SetBits(image->GetBits(), 2, 2, true);
  EXPECT_EQ(image->mChangeCount, count);
  const uint32_t other[] = {1, 2, 3, 4, 5, 6};
  image->SetBits(other, 3, 2, false);
  EXPECT_EQ(image->mWidth, 3);
  EXPECT_EQ(image->mChangeCount, count + 1);
  EXPECT_TRUE(image->mNeedsCommit);
  EXPECT_EQ(image->GetBits()[6], 0x4BEEFADEu);
}

TEST(MemoryImageStorage, BitsChangedDropsTheCaches) {
  auto image = gfxtest::Filled(2, 2, 0xFF000000);
  image->GetRLAlphaData();
  image->GetRLAdditiveData(Nimb::MakeNativeDisplay32());
  ASSERT_NE(image->mNativeAlphaData, nullptr);
  image->BitsChanged();
  EXPECT_EQ(image->mNativeAlphaData, nullptr);
  EXPECT_EQ(image->mRLAlphaData, nullptr);
  EXPECT_EQ(image->mRLAdditiveData, nullptr);
}

TEST(MemoryImageStorage, WritingThroughALockDropsTheCaches) {
  auto image = MakeImage(2, 1, {0xFF000000, 0xFF000000});
  EXPECT_EQ(image->GetRLAlphaData()[0], 2);
  const int count = image->mChangeCount;
  {
    Nimb::Image::Lock lock(image.get(), Rect(1, 0, 1, 1), Nimb::Image::kLockWrite);
    lock.mPixels[0] = 0x00000000;
  }
  EXPECT_EQ(image->mChangeCount, count + 1);
  EXPECT_TRUE(image->mHasTrans);
  EXPECT_EQ(Bytes(image->GetRLAlphaData(), 2), std::vector<uint8_t>({1, 1}));
  {
    Nimb::Image::Lock lock(image.get(), Rect(0, 0, 1, 1), Nimb::Image::kLockRead);
  }
  EXPECT_EQ(image->mChangeCount, count + 1);
}

TEST(MemoryImageStorage, LockAndPixelReadsOutsideThePictureFail) {
  auto image = gfxtest::Filled(2, 2, 0xFF112233);
  Nimb::Image::Lock lock(image.get(), Rect(1, 1, 2, 1), Nimb::Image::kLockRead);
  EXPECT_EQ(lock.mPixels, nullptr);
  EXPECT_EQ(image->get_pixel(1, 1), Nimb::Color(0x11, 0x22, 0x33, 0xFF));
  EXPECT_EQ(image->get_pixel(2, 0), Nimb::Color(0, 0, 0, 0));
  EXPECT_EQ(image->get_pixel(0, -1), Nimb::Color(0, 0, 0, 0));
}

TEST(MemoryImageStorage, CopiesAreDeepAndRegistered) {
  gfxtest::CountingHost host;
  auto image = MakeImage(2, 1, {0xFF000000, 0x00000000});
  image->GetRLAlphaData();
  image->mTextureFlags = 4;
  {
    MemoryImage copy(*image);
    EXPECT_EQ(host.registered.count(&copy), 1u);
    EXPECT_NE(copy.mBits.get(), image->mBits.get());
    EXPECT_EQ(gfxtest::Pixels(copy), gfxtest::Pixels(*image));
    EXPECT_EQ(copy.GetBits()[2], 0x4BEEFADEu);
    EXPECT_EQ(Bytes(copy.mRLAlphaData.get(), 2), std::vector<uint8_t>({1, 1}));
    EXPECT_EQ(copy.mTextureFlags, 4);
    EXPECT_TRUE(copy.mHasTrans);
    EXPECT_EQ(copy.mTextureData, nullptr);
  }
  EXPECT_EQ(host.registered.size(), 1u);  // only the original is left
}

TEST(MemoryImageStorage, CopyOfAPurgedImageLeavesTheSourcePurged) {
  auto image = MakeImage(1, 1, {0xFF204060});
  image->PurgeBits();
  ASSERT_EQ(image->mBits, nullptr);
  MemoryImage copy(*image);
  EXPECT_EQ(image->mBits, nullptr);
  EXPECT_EQ(gfxtest::PixelAt(copy, 0, 0), 0xFF204060u);
}

TEST(MemoryImageStorage, PurgeIn3DKeepsPixelsUntilATextureExists) {
  gfxtest::CountingHost host;
  host.threeD = true;
  auto image = gfxtest::Filled(2, 2, 0xFF000000);
  image->PurgeBits();
  EXPECT_NE(image->mBits, nullptr);
  EXPECT_TRUE(image->mPurgeWanted);
}

TEST(MemoryImageStorage, ReInitPalettisesAndPurgesAgain) {
  auto image = MakeImage(2, 1, {0xFF000000, 0xFFFFFFFF});
  ASSERT_TRUE(image->Palletize());
  image->GetBits();  // expanding drops the palette form
  EXPECT_FALSE(image->HasPaletteForm());
  image->ReInit();
  EXPECT_TRUE(image->HasPaletteForm());
}

TEST(MemoryImageStorage, DeleteBuffersKeepThePicture) {
  gfxtest::CountingHost host;
  auto image = MakeImage(2, 1, {0x80FF0000, 0xFF00FF00});
  image->PurgeBits();
  image->DeleteNativeData();  // the pixels come back from the native copy first
  EXPECT_EQ(image->mNativeAlphaData, nullptr);
  EXPECT_EQ(gfxtest::Pixels(*image), std::vector<uint32_t>({0x80FE0000, 0xFF00FF00}));
  image->GetRLAlphaData();
  image->DeleteExtraBuffers();
  EXPECT_EQ(image->mRLAlphaData, nullptr);
  EXPECT_EQ(host.removedFromDisplay, 1);
}

TEST(MemoryImageStorage, ClearMakesEveryPixelTransparentBlack) {
  auto image = gfxtest::Filled(3, 2, 0xFFFFFFFF);
  image->Clear();
  EXPECT_EQ(gfxtest::Pixels(*image), std::vector<uint32_t>(6, 0));
}

TEST(ExactPalette, OrderOfFirstAppearanceAndLimits) {
  const uint32_t px[] = {0xFF00FF00, 0x10000000, 0xFF00FF00, 0x00000000, 0x11000000, 0x10000000};
  uint8_t idx[6];
  uint32_t pal[256];
  int count = 0;
  ASSERT_TRUE(Nimb::BuildExactPalette(px, 3, 2, idx, pal, &count));
  EXPECT_EQ(count, 4);
  EXPECT_EQ(std::vector<uint8_t>(idx, idx + 6), std::vector<uint8_t>({0, 1, 0, 2, 3, 1}));
  EXPECT_EQ(std::vector<uint32_t>(pal, pal + 4),
            std::vector<uint32_t>({0xFF00FF00, 0x10000000, 0x00000000, 0x11000000}));

  EXPECT_TRUE(Nimb::BuildExactPalette(nullptr, 0, 0, idx, pal, &count));
  EXPECT_EQ(count, 0);

  std::vector<uint32_t> many(257);
  for (uint32_t i = 0; i < 257; ++i) many[i] = (i * 2654435761u);  // distinct, unsorted
  std::vector<uint8_t> many_idx(257);
  EXPECT_TRUE(Nimb::BuildExactPalette(many.data(), 256, 1, many_idx.data(), pal, &count));
  EXPECT_EQ(count, 256);
  for (int i = 0; i < 256; ++i) ASSERT_EQ(pal[many_idx[i]], many[i]);
  EXPECT_FALSE(Nimb::BuildExactPalette(many.data(), 257, 1, many_idx.data(), pal, &count));
}

namespace {

// A picture as a loader gives it: its pixels and a source that makes them again, counting how
// often it is asked.
struct SourcedPicture {
  std::vector<uint32_t> px;
  int asked = 0;
  bool works = true;
  std::unique_ptr<MemoryImage> image;
  SourcedPicture(int w, int h, std::vector<uint32_t> pixels) : px(std::move(pixels)), image(MakeImage(w, h, px)) {
    image->SetPixelSource([this](uint32_t* bits, int width, int height) {
      ++asked;
      if (!works || size_t(width) * size_t(height) != px.size()) return false;
      std::copy(px.begin(), px.end(), bits);
      return true;
    });
  }
};

}  // namespace

// Drawn in software from its native copy, a picture whose source can make its pixels again
// keeps no 32-bit copy: hit tests read the native copy's alpha, and the pixels come back
// exactly, translucent ones too, where the native copy alone rounds them (0x80FF0000 comes back
// from it as 0x80FE0000).
TEST(MemoryImageStorage, APictureWithASourceKeepsOnlyItsNativeCopy) {
  SourcedPicture p(2, 2, {0x80FF0000, 0x00FFFFFF, 0xFF204060, 0x01000000});
  MemoryImage& image = *p.image;
  image.GetNativeAlphaData(Nimb::MakeNativeDisplay32());
  image.DropBitsBesideNative();
  EXPECT_EQ(image.mBits, nullptr);
  const bool hits[] = {true, false, true, true};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(image.HitsAt(i % 2, i / 2), hits[i]) << i;
  EXPECT_FALSE(image.HitsAt(2, 0));
  EXPECT_EQ(image.mBits, nullptr) << "the hit tests brought the pixels back";
  EXPECT_EQ(p.asked, 0);
  EXPECT_EQ(gfxtest::Pixels(image), p.px);
  EXPECT_EQ(p.asked, 1);
  EXPECT_NE(image.mNativeAlphaData, nullptr);  // still current
  // Asked for again beside the native copy (a rotated draw, a pixel read), the pixels stay
  // rather than be made by the source on every such use.
  image.DropBitsBesideNative();
  EXPECT_NE(image.mBits, nullptr);
  EXPECT_EQ(gfxtest::Pixels(image), p.px);
  EXPECT_EQ(p.asked, 1);
  MemoryImage copy(image);
  EXPECT_EQ(gfxtest::Pixels(copy), p.px);
  EXPECT_TRUE(copy.HasPixelSource());
}

// Drawn from its native copy, a picture with a source keeps its memory copy while it holds at
// most 128 x 128 pixels, so that a later rotated draw or pixel read asks nothing of the file; a
// larger one gives it up. One-row pictures: exactly at the limit, one short and one past.
TEST(MemoryImageStorage, OnlyALargePictureGivesUpItsMemoryCopyWhenDrawnFromItsNativeCopy) {
  static_assert(MemoryImage::kKeptBitsMaxPixels == 16384, "the widths below are worked out for 16384");
  const struct {
    int width, height;
    bool kept;
  } cases[] = {{16383, 1, true}, {16384, 1, true}, {128, 128, true}, {16385, 1, false}, {129, 128, false}};
  for (const auto& c : cases) {
    std::vector<uint32_t> px(size_t(c.width) * size_t(c.height));
    for (size_t i = 0; i < px.size(); ++i) px[i] = 0x80000000u | uint32_t(i & 0xFFFFFF);
    SourcedPicture p(c.width, c.height, px);
    p.image->GetNativeAlphaData(Nimb::MakeNativeDisplay32());
    p.image->DrewFromNative();
    EXPECT_EQ(p.image->mBits != nullptr, c.kept) << c.width << "x" << c.height;
    EXPECT_EQ(gfxtest::Pixels(*p.image), px) << c.width << "x" << c.height;
    EXPECT_EQ(p.asked, c.kept ? 0 : 1) << c.width << "x" << c.height;
  }
}

// Without a source, or once the pixels changed (the source makes the old ones), the memory copy
// stays; a source that fails falls back on the native copy, as near as it keeps the pixels.
TEST(MemoryImageStorage, TheMemoryCopyStaysUnlessTheSourceMakesTheSamePixels) {
  auto plain = MakeImage(1, 1, {0x80FF0000});
  plain->GetNativeAlphaData(Nimb::MakeNativeDisplay32());
  plain->DropBitsBesideNative();
  EXPECT_NE(plain->mBits, nullptr);

  SourcedPicture changed(1, 1, {0x80FF0000});
  changed.image->GetBits()[0] = 0xFF00FF00;
  changed.image->BitsChanged();
  EXPECT_FALSE(changed.image->HasPixelSource());
  changed.image->GetNativeAlphaData(Nimb::MakeNativeDisplay32());
  changed.image->DropBitsBesideNative();
  ASSERT_NE(changed.image->mBits, nullptr);
  EXPECT_EQ(gfxtest::PixelAt(*changed.image, 0, 0), 0xFF00FF00u);

  SourcedPicture palette(2, 1, {0x80FF0000, 0xFF000000});
  ASSERT_TRUE(palette.image->Palletize());
  palette.image->GetNativeAlphaData(Nimb::MakeNativeDisplay32());
  palette.image->DropBitsBesideNative();  // the palette form is the picture: nothing to drop
  EXPECT_TRUE(palette.image->HasPaletteForm());
  EXPECT_EQ(gfxtest::Pixels(*palette.image), palette.px);
  EXPECT_EQ(palette.asked, 0);

  SourcedPicture gone(1, 1, {0x80FF0000});
  gone.image->GetNativeAlphaData(Nimb::MakeNativeDisplay32());
  gone.image->DropBitsBesideNative();
  ASSERT_EQ(gone.image->mBits, nullptr);
  gone.works = false;
  EXPECT_EQ(gfxtest::PixelAt(*gone.image, 0, 0), 0x80FE0000u);
  EXPECT_EQ(gone.asked, 1);
}

// Dropping the display's caches (a display switch) leaves a picture with a source as it is, the
// source making the pixels when next wanted, exactly.
TEST(MemoryImageStorage, ADisplaySwitchLeavesThePictureToItsSource) {
  SourcedPicture p(2, 1, {0x80FF0000, 0x40102030});
  p.image->GetNativeAlphaData(Nimb::MakeNativeDisplay32());
  p.image->DropBitsBesideNative();
  p.image->DeleteNativeData();
  EXPECT_EQ(p.image->mNativeAlphaData, nullptr);
  EXPECT_EQ(p.asked, 0);
  p.image->GetRLAlphaData();
  p.image->DeleteExtraBuffers();
  EXPECT_EQ(gfxtest::Pixels(*p.image), p.px);
  EXPECT_EQ(p.asked, 1);
}

// A picture not drawn yet whose source makes its pixels again gives up its memory copy when
// spare memory is released, and its next use gets the same pixels from the source. One already
// drawn (it has a native copy), one whose pixels were made here (no source), one whose pixels
// are wanted beside its drawn form and one in its palette form keep what they have.
TEST(MemoryImageStorage, APictureNotDrawnYetLeavesItsPixelsToItsSource) {
  const std::vector<uint32_t> px = {0x80FF0000, 0x00FFFFFF, 0xFF204060, 0x01000000};
  SourcedPicture p(2, 2, px);
  p.image->DropBitsNotDrawn();
  EXPECT_EQ(p.image->mBits, nullptr);
  EXPECT_EQ(p.asked, 0);
  EXPECT_TRUE(p.image->HitsAt(0, 0));
  EXPECT_FALSE(p.image->HitsAt(1, 0));
  EXPECT_EQ(gfxtest::Pixels(*p.image), px);
  EXPECT_EQ(p.asked, 1);
  p.image->DropBitsNotDrawn();
  EXPECT_EQ(p.image->mBits, nullptr) << "made again by the source, the copy goes again";

  const struct {
    const char* name;
    std::function<void(SourcedPicture&)> make;
  } keeps[] = {
      {"drawn from its native copy", [](SourcedPicture& q) { q.image->GetNativeAlphaData(Nimb::MakeNativeDisplay32()); }},
      {"pixels made here", [](SourcedPicture& q) { q.image->BitsChanged(); }},
      {"pixels wanted back", [](SourcedPicture& q) { q.image->mBitsWantedBack = true; }},
      {"palette form", [](SourcedPicture& q) { ASSERT_TRUE(q.image->Palletize()); }},
  };
  for (const auto& c : keeps) {
    SCOPED_TRACE(c.name);
    SourcedPicture q(2, 2, px);
    c.make(q);
    const bool hadBits = q.image->mBits != nullptr;
    q.image->DropBitsNotDrawn();
    EXPECT_EQ(q.image->mBits != nullptr, hadBits);
    EXPECT_EQ(q.asked, 0);
    EXPECT_EQ(gfxtest::Pixels(*q.image), px);
  }
}

// A palettised picture whose pixels were made for a software read (a text label drawn from a
// font's glyphs) goes back to its palette form, a byte a pixel, when it is asked to give up
// that copy; the same pixels come back next time. One drawn into keeps its pixels.
TEST(MemoryImageStorage, PixelsMadeFromThePaletteFormGoBackIntoIt) {
  const std::vector<uint32_t> px = {0xFF102030, 0x80405060, 0x00000000, 0xFF102030};
  auto image = MakeImage(2, 2, px);
  ASSERT_TRUE(image->Palletize());
  ASSERT_EQ(image->mBits, nullptr);
  EXPECT_EQ(gfxtest::Pixels(*image), px);
  ASSERT_NE(image->mBits, nullptr);
  image->DropBitsReadBack();
  EXPECT_EQ(image->mBits, nullptr);
  EXPECT_TRUE(image->HasPaletteForm());
  EXPECT_EQ(gfxtest::Pixels(*image), px);

  image->GetBits()[1] = 0xFFFFFFFF;
  image->BitsChanged();
  image->DropBitsReadBack();
  ASSERT_NE(image->mBits, nullptr);
  EXPECT_FALSE(image->HasPaletteForm());
  EXPECT_EQ(gfxtest::Pixels(*image), (std::vector<uint32_t>{0xFF102030, 0xFFFFFFFF, 0x00000000, 0xFF102030}));
}
