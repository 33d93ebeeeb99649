/*
 * Exercises what the Image base class does by itself and how AnimInfo turns a cel count and delays
 * into a frame table. An image may link to a rectangle of another, so reads and locks walk the
 * chain, adding offsets, until they reach the image that owns the pixels. Copies share that link
 * but own their animation data, and a counting host shows when references to the texture are taken
 * and given back.
 */
#include <gtest/gtest.h>

#include "CountingHost.h"
#include "GfxTestUtil.h"
#include "RecordingImage.h"
#include "engine/gfx/AnimInfo.h"
#include "engine/gfx/Image.h"

using gfxtest::RecordingImage;
using Nimb::AnimInfo;
using Nimb::Color;
using Nimb::Image;
using Nimb::Rect;
using Strings = std::vector<std::string>;

namespace {

// An image whose lock always fails; counts unlocks.
struct NoPixels : Image {
  int unlocks = 0;
  void do_unlock(Lock&) override { ++unlocks; }
};

}  // namespace

TEST(Image, GetPixelFollowsTheTextureLink) {
  auto texture = gfxtest::Filled(32, 32, 0xFF000000);
  // Pixel (2,3) of the link lies at (12,23) in the texture, and rows are 32 pixels long. The value
  // is packed alpha first, so 0x80 is the alpha.
  texture->GetBits()[(20 + 3) * 32 + 10 + 2] = 0x80112233;
  Image linked;
  linked.link_to_texture(texture.get(), Rect(10, 20, 8, 8));
  EXPECT_EQ(linked.GetWidth(), 8);
  EXPECT_EQ(linked.GetHeight(), 8);
  EXPECT_EQ(linked.get_pixel(2, 3), Color(0x11, 0x22, 0x33, 0x80));
}

TEST(Image, LockThroughTheLinkChain) {
  auto texture = gfxtest::Filled(16, 16, 0xFF000000);
  Image middle, leaf;
  middle.link_to_texture(texture.get(), Rect(4, 4, 8, 8));
  leaf.link_to_texture(&middle, Rect(1, 2, 3, 3));
  {
    // The offsets add up along the chain, 4 + 1 = 5 and 4 + 2 = 6. The pitch is that of the
    // texture, in bytes, because its memory is what the caller steps through, while mImage still
    // names the leaf. The block releases the lock before the pixel is read back.
    Image::Lock lock(&leaf, Rect(0, 0, 2, 2), Image::kLockWrite);
    ASSERT_NE(lock.mPixels, nullptr);
    EXPECT_EQ(lock.mImage, &leaf);
    EXPECT_EQ(lock.mRect, Rect(5, 6, 2, 2));
    EXPECT_EQ(lock.mPitch, 16 * 4);
    lock.mPixels[0] = 0xFFABCDEF;
  }
  EXPECT_EQ(gfxtest::PixelAt(*texture, 5, 6), 0xFFABCDEFu);
}

TEST(Image, FailedLockIsNotUnlockedAndReadsTransparentBlack) {
  NoPixels image;
  {
    // The block makes the lock's destructor run before unlocks is read. A lock that got no pixels
    // must not call do_unlock.
    Image::Lock lock(&image, Rect(0, 0, 1, 1), Image::kLockRead);
    EXPECT_EQ(lock.mPixels, nullptr);
  }
  EXPECT_EQ(image.unlocks, 0);
  EXPECT_EQ(image.do_get_pixel(0, 0), Color(0, 0, 0, 0));
  EXPECT_EQ(image.get_pixel(3, 3), Color(0, 0, 0, 0));
}

TEST(Image, DefaultRectOutlineAndSpans) {
  RecordingImage probe(10, 10);
  // The qualified name runs the base version in place of the recorder's override; its FillRect
  // calls are virtual and so are still recorded. Width and height give the distance to the far
  // sides, so a zero rectangle covers one pixel and its sides get a height of 0 - 1 = -1.
  probe.Image::DrawRect(Rect(0, 0, 0, 0), Color::White, 0);
  EXPECT_EQ(probe.calls, Strings({"FillRect(0,0,1,1) m0", "FillRect(0,0,1,1) m0",
                                  "FillRect(0,1,1,-1) m0", "FillRect(0,1,1,-1) m0"}));
  probe.calls.clear();
  probe.Image::DrawRect(Rect(2, 3, 4, 5), Color::White, 1);
  EXPECT_EQ(probe.calls, Strings({"FillRect(2,3,5,1) m1", "FillRect(2,8,5,1) m1",
                                  "FillRect(2,4,1,4) m1", "FillRect(6,4,1,4) m1"}));
  probe.calls.clear();
  // A span is row, start column and width: {1, 2, 3} fills from x 2 on row 1, 3 pixels wide.
  const Nimb::Span spans[] = {{1, 2, 3}, {4, 0, 7}};
  probe.FillScanLines(spans, 2, Color::White, 0);
  EXPECT_EQ(probe.calls, Strings({"FillRect(2,1,3,1) m0", "FillRect(0,4,7,1) m0"}));
}

TEST(Image, BaseDefaults) {
  Image image;
  EXPECT_EQ(image.mNumRows, 1);
  EXPECT_EQ(image.mNumCols, 1);
  EXPECT_TRUE(image.HasRenderTarget());
  EXPECT_EQ(image.GetRenderTexture(), nullptr);
  EXPECT_FALSE(image.PolyFill3D(nullptr, 0, nullptr, Color::White, 0, 0, 0));
  image.SetPremultipliedAlpha(true);
  EXPECT_TRUE(image.IsPremultipliedAlpha());
}

TEST(Image, CopyKeepsTheLinkRectangleAndTakesATextureReference) {
  gfxtest::CountingHost host;
  RecordingImage texture(64, 64);
  auto original = std::make_unique<Image>();
  original->link_to_texture(&texture, Rect(32, 16, 8, 8));
  original->mHoldsLinkRef = true;  // as the image-link cache does
  // The count is set by hand to match mHoldsLinkRef. The copy raises it to 2, and each destructor
  // lowers it by one, down to 0. The host and the texture are declared first so that they outlive
  // both images.
  host.textureRefs[&texture] = 1;
  original->mAnimInfo = std::make_unique<AnimInfo>();
  original->mAnimInfo->mFrameDelay = 70;
  {
    Image copy(*original);
    EXPECT_EQ(copy.mTextureLink, &texture);
    EXPECT_EQ(copy.mLinkRect, Rect(32, 16, 8, 8));
    EXPECT_TRUE(copy.mHoldsLinkRef);
    EXPECT_EQ(host.textureRefs[&texture], 2);
    ASSERT_NE(copy.mAnimInfo, nullptr);
    EXPECT_NE(copy.mAnimInfo.get(), original->mAnimInfo.get());
    EXPECT_EQ(copy.mAnimInfo->mFrameDelay, 70);
  }
  EXPECT_EQ(host.textureRefs[&texture], 1);
  original.reset();
  EXPECT_EQ(host.textureRefs[&texture], 0);

  // A link set by hand holds no reference, and neither does its copy.
  Image manual;
  manual.link_to_texture(&texture, Rect(0, 0, 4, 4));
  { Image copy(manual); EXPECT_FALSE(copy.mHoldsLinkRef); }
  EXPECT_EQ(host.textureRefs[&texture], 0);
}

TEST(Image, CopyAttributes) {
  Image a, b;
  a.mNumRows = 3;
  a.mNumCols = 4;
  b.mAnimInfo = std::make_unique<AnimInfo>();
  // Attributes are replaced and not merged: the source has no animation, so the target loses the
  // one it had.
  b.CopyAttributes(&a);
  EXPECT_EQ(b.mNumRows, 3);
  EXPECT_EQ(b.mNumCols, 4);
  EXPECT_EQ(b.mAnimInfo, nullptr);
}

TEST(AnimInfo, PingPongFrameMap) {
  AnimInfo info;
  info.mAnimType = AnimInfo::AnimType_PingPong;
  info.mFrameDelay = 100;
  // The cels run forward and back without repeating either end, so 4 cels make 4 + 2 = 6 frames,
  // and 6 * 100 is 600.
  info.Compute(4);
  EXPECT_EQ(info.mFrameMap, std::vector<int>({0, 1, 2, 3, 2, 1}));
  EXPECT_EQ(info.mNumCels, 6);
  EXPECT_EQ(info.mTotalAnimTime, 600);
}

TEST(AnimInfo, BeginDelayFillsTheOthersWithTheFrameDelay) {
  AnimInfo info;
  info.mAnimType = AnimInfo::AnimType_Loop;
  info.mFrameDelay = 50;
  // A begin or end delay of 0 means none is given. Here the first frame takes 300 and the other
  // four 50 each, 500 in all.
  info.Compute(5, 300, 0);
  EXPECT_EQ(info.mPerFrameDelay, std::vector<int>({300, 50, 50, 50, 50}));
  EXPECT_EQ(info.mTotalAnimTime, 500);
}

TEST(AnimInfo, EdgeValues) {
  AnimInfo info;
  info.mFrameDelay = 0;  // becomes 1
  info.Compute(0);       // one cel
  EXPECT_EQ(info.mNumCels, 1);
  EXPECT_EQ(info.mFrameDelay, 1);
  EXPECT_EQ(info.mTotalAnimTime, 1);

  AnimInfo ends;
  ends.mFrameDelay = 10;
  ends.Compute(3, 0, 40);
  EXPECT_EQ(ends.mPerFrameDelay, std::vector<int>({10, 10, 40}));
  EXPECT_EQ(ends.mTotalAnimTime, 60);

  AnimInfo sparse;
  // Setting an entry past the end grows the list to reach it, and the entries skipped are zero.
  sparse.SetPerFrameDelay(2, 7);
  EXPECT_EQ(sparse.mPerFrameDelay, std::vector<int>({0, 0, 7}));
}
