// Image textures, render-target images, triangle walkers and the device-object registers, on a
// recording device.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "FakeDevice3D.h"
#include "GfxTestUtil.h"
#include "RecordingImage.h"
#include "engine/gfx/D3DCheck.h"
#include "engine/gfx/D3DImage.h"
#include "engine/gfx/D3DInterface.h"
#include "engine/gfx/Graphics.h"
#include "engine/gfx/MemoryImage.h"
#include "engine/gfx/RTImage.h"
#include "engine/gfx/TextureData.h"
#include "engine/gfx/TextureReady.h"
#include "engine/gfx/TextureSizes.h"
#include "engine/gfx/VertexBuffer.h"

namespace {

using namespace Nimb;
using gfxtest::FakeDevice3D;
using gfxtest::FakeDirect3D;
using gfxtest::FakeTexture3D;
namespace p = platform;

class Objects : public ::testing::Test {
 protected:
  void SetUp() override {
    d3d = std::make_unique<D3DInterface>(std::make_unique<FakeDirect3D>(&device));
    host.d3d = d3d.get();
    ASSERT_TRUE(d3d->Init(0, 800, 600, true));
    device->target = std::make_shared<gfxtest::FakeSurface3D>(
        std::make_shared<FakeTexture3D>(800, 600, p::kUsageRenderTarget, p::Format3D::A8R8G8B8, p::Pool3D::Default));
  }
  void TearDown() override {
    images.clear();
    d3d.reset();
    ResetTextureLimits();
    ClearD3DErrorText();
  }
  MemoryImage* Add(std::unique_ptr<MemoryImage> image) {
    images.push_back(std::move(image));
    return images.back().get();
  }
  MemoryImage* Image(int w, int h, uint32_t word, int flags = 8) {
    auto image = gfxtest::Filled(w, h, word);
    image->mTextureFlags = flags;
    return Add(std::move(image));
  }
  // An image of the pixels whose source makes them again, counting its calls in *asked.
  MemoryImage* Sourced(int w, int h, const std::vector<uint32_t>& px, int* asked) {
    MemoryImage* image = Add(gfxtest::MakeImage(w, h, px));
    image->SetPixelSource([px, asked](uint32_t* bits, int width, int height) {
      ++*asked;
      std::copy(px.begin(), px.begin() + width * height, bits);
      return true;
    });
    return image;
  }
  FakeTexture3D* Piece(MemoryImage* image, size_t i = 0) {
    return static_cast<FakeTexture3D*>(image->mTextureData->mTextures[i].mTexture.get());
  }
  static TriVertex V(float x, float y, float u, float v, uint32_t c = 0) {
    TriVertex t;
    t.x = x, t.y = y, t.tu = u, t.tv = v, t.color = c;
    return t;
  }

  gfxtest::D3DTestHost host;
  FakeDevice3D* device = nullptr;
  std::unique_ptr<D3DInterface> d3d;
  std::vector<std::unique_ptr<MemoryImage>> images;
};

TEST_F(Objects, UploadPadsTheLastColumnAndRow) {
  std::vector<uint32_t> px(100 * 100);
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 100; ++x) px[size_t(y) * 100 + x] = 0xFF000000u | uint32_t(y << 8) | uint32_t(x);
  MemoryImage* image = Add(gfxtest::MakeImage(100, 100, px));
  ASSERT_TRUE(d3d->CreateImageTexture(image));
  TextureData* td = image->mTextureData;
  EXPECT_EQ(td->mPixelFormat, kTextureFormatA8R8G8B8);  // default flags keep opaque images 32-bit
  EXPECT_EQ(td->mTexMemSize, 128 * 128 * 4);
  FakeTexture3D* t = Piece(image);
  EXPECT_EQ(t->width, 128u);
  EXPECT_EQ(t->pool, p::Pool3D::Managed);
  EXPECT_EQ(t->Texel32(99, 99), 0xFF006363u);
  EXPECT_EQ(t->Texel32(100, 5), t->Texel32(99, 5));  // pad column
  EXPECT_EQ(t->Texel32(7, 100), t->Texel32(7, 99));  // pad row
  EXPECT_EQ(t->Texel32(101, 5), 0u);                 // beyond the pad: untouched
  EXPECT_EQ(d3d->GetImageSet().count(image), 1u);
}

TEST_F(Objects, FormatFollowsAlphaAndFlags) {
  MemoryImage* opaque = Image(4, 4, 0xFFFF8040, 0);
  MemoryImage* alpha = Image(4, 4, 0x80FF8040, 4);
  MemoryImage* plain = Image(4, 4, 0x80FF8040, 8);
  ASSERT_TRUE(d3d->CreateImageTexture(opaque));
  ASSERT_TRUE(d3d->CreateImageTexture(alpha));
  ASSERT_TRUE(d3d->CreateImageTexture(plain));
  EXPECT_EQ(opaque->mTextureData->mPixelFormat, kTextureFormatR5G6B5);
  EXPECT_EQ(Piece(opaque)->format, p::Format3D::R5G6B5);
  EXPECT_EQ(Piece(opaque)->Texel16(0, 0), 0xFC08);
  EXPECT_EQ(alpha->mTextureData->mPixelFormat, kTextureFormatA4R4G4B4);
  EXPECT_EQ(Piece(alpha)->Texel16(3, 3), 0x8F84);
  EXPECT_EQ(plain->mTextureData->mPixelFormat, kTextureFormatA8R8G8B8);
}

TEST_F(Objects, RefreshUploadsOnlyWhenThePixelsChanged) {
  MemoryImage* image = Image(8, 8, 0xFFFFFFFF);
  ASSERT_TRUE(d3d->CreateImageTexture(image));
  FakeTexture3D* t = Piece(image);
  const int uploads = t->lockCount;
  ASSERT_TRUE(d3d->CreateImageTexture(image));
  EXPECT_EQ(t->lockCount, uploads);
  // The pixels come back from the texture (the memory copy went with the first upload).
  image->GetBits()[0] = 0xFF000000;
  const int read_back = t->lockCount;
  image->BitsChanged();
  ASSERT_TRUE(d3d->CreateImageTexture(image));
  EXPECT_EQ(Piece(image), t);  // same texture, refilled
  EXPECT_EQ(t->lockCount, read_back + 1);
  EXPECT_EQ(t->Texel32(0, 0), 0xFF000000u);
  image->SetBits(nullptr, 16, 8);  // a new size: a new grid and new textures
  ASSERT_TRUE(d3d->CreateImageTexture(image));
  EXPECT_EQ(Piece(image)->width, 16u);
}

TEST_F(Objects, AFailedTextureDrawsNothingAndIsTriedAgain) {
  MemoryImage* image = Image(8, 8, 0xFFFFFFFF);
  device->failTextures = true;
  EXPECT_FALSE(d3d->CreateImageTexture(image));
  EXPECT_EQ(image->mTextureData->mPixelFormat, kTextureFormatNone);
  d3d->Blt(image, 0, 0, Rect(0, 0, 8, 8), Color::White, 0, nullptr, false);
  EXPECT_TRUE(device->draws.empty());
  device->failTextures = false;
  EXPECT_TRUE(d3d->CreateImageTexture(image));
}

TEST_F(Objects, PurgedImagesKeepTheirPictureWhenTheTexturesGo) {
  std::vector<uint32_t> px = {0xFF010203, 0xFF040506, 0x80070809, 0x000A0B0C};
  MemoryImage* image = Add(gfxtest::MakeImage(2, 2, px));
  image->mPurgeWanted = true;
  host.d3d = d3d.get();
  ASSERT_TRUE(d3d->CreateImageTexture(image));
  EXPECT_EQ(image->mBits, nullptr);  // given up after the first upload
  ASSERT_TRUE(d3d->CreateImageTexture(image));
  // A reset releases every texture; the picture must survive it.
  d3d->ReleaseDeviceObjects();
  EXPECT_EQ(image->mTextureData, nullptr);
  ASSERT_NE(image->mBits, nullptr);
  EXPECT_EQ(gfxtest::Pixels(*image), px);
  // The same when only this image's textures are dropped.
  ASSERT_TRUE(d3d->CreateImageTexture(image));
  image->PurgeBits();
  EXPECT_EQ(image->mBits, nullptr);
  image->Delete3DBuffers();
  EXPECT_EQ(gfxtest::Pixels(*image), px);
}

// A picture's first texture of 32-bit texels holds its pixels exactly, opaque or not: the
// memory copy (and a palette form) goes, hit tests need no pixels, the pixels read back from
// the texture are the picture's, and a device that goes keeps them first. A 16-bit texture
// would give back other pixels: that picture keeps its copy.
TEST_F(Objects, AThirtyTwoBitTextureStandsInForThePicturesMemoryCopy) {
  const std::vector<uint32_t> opaque = {0xFF010203, 0xFF040506, 0xFF070809, 0xFF0A0B0C, 0xFFFFFFFF, 0xFF000000};
  const std::vector<uint32_t> alpha = {0xFF010203, 0x01040506, 0x80070809, 0x000A0B0C, 0xFE0000FF, 0x00FFFFFF};
  const struct {
    const char* name;
    const std::vector<uint32_t>* px;
    bool palette;
  } cases[] = {{"opaque", &opaque, false}, {"alpha", &alpha, false}, {"palette form", &alpha, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MemoryImage* image = Add(gfxtest::MakeImage(3, 2, *c.px));
    if (c.palette) {
      ASSERT_TRUE(image->Palletize());
    }
    ASSERT_TRUE(d3d->CreateImageTexture(image));
    ASSERT_EQ(image->mTextureData->mPixelFormat, kTextureFormatA8R8G8B8);
    EXPECT_EQ(image->mBits, nullptr);
    EXPECT_FALSE(image->HasPaletteForm());
    for (int i = 0; i < 6; ++i) EXPECT_EQ(image->HitsAt(i % 3, i / 3), ((*c.px)[size_t(i)] >> 24) != 0) << i;
    EXPECT_EQ(image->mBits, nullptr) << "the hit tests brought the pixels back";
    EXPECT_EQ(gfxtest::Pixels(*image), *c.px);
    // Dropped again on a first texture only: the device goes, the pixels stay.
    MemoryImage* kept = Add(gfxtest::MakeImage(3, 2, *c.px));
    ASSERT_TRUE(d3d->CreateImageTexture(kept));
    ASSERT_EQ(kept->mBits, nullptr);
    d3d->ReleaseDeviceObjects();
    EXPECT_EQ(kept->mTextureData, nullptr);
    ASSERT_NE(kept->mBits, nullptr);
    EXPECT_EQ(gfxtest::Pixels(*kept), *c.px);
  }
  MemoryImage* sixteen = Image(3, 2, 0xFF123456, 0);
  ASSERT_TRUE(d3d->CreateImageTexture(sixteen));
  ASSERT_EQ(sixteen->mTextureData->mPixelFormat, kTextureFormatR5G6B5);
  ASSERT_NE(sixteen->mBits, nullptr);
  EXPECT_EQ(gfxtest::Pixels(*sixteen), std::vector<uint32_t>(6, 0xFF123456));
}

// A picture drawn into after its first upload keeps its memory copy: it is not read back from
// the device each time it changes.
TEST_F(Objects, APictureChangedAfterItsFirstUploadKeepsItsCopy) {
  MemoryImage* image = Image(2, 1, 0xFF000000);
  ASSERT_TRUE(d3d->CreateImageTexture(image));
  ASSERT_EQ(image->mBits, nullptr);
  image->GetBits()[1] = 0xFF00FF00;
  image->BitsChanged();
  ASSERT_TRUE(d3d->CreateImageTexture(image));
  EXPECT_EQ(Piece(image)->Texel32(1, 0), 0xFF00FF00u);
  ASSERT_NE(image->mBits, nullptr);
  EXPECT_EQ(gfxtest::Pixels(*image), (std::vector<uint32_t>{0xFF000000, 0xFF00FF00}));
}

// A picture read in software after its memory copy went (drawn into a screen capture or a text
// label) gets its pixels back from the texture; that copy goes again with the picture's next
// draw on the device, with nothing uploaded again. A picture read back on every use keeps its
// copy from its fourth read-back on, so that it is not read from the device each time.
TEST_F(Objects, PixelsReadBackForASoftwareReadGoAgainWithTheNextDraw) {
  const std::vector<uint32_t> px = {0xFF010203, 0x80040506, 0x00070809};
  MemoryImage* image = Add(gfxtest::MakeImage(3, 1, px));
  ASSERT_TRUE(d3d->CreateImageTexture(image));
  ASSERT_EQ(image->mBits, nullptr);
  FakeTexture3D* t = Piece(image);
  for (int read = 1; read <= 4; ++read) {
    SCOPED_TRACE(read);
    const int locks = t->lockCount;
    EXPECT_EQ(gfxtest::Pixels(*image), px);
    EXPECT_EQ(t->lockCount, locks + 1);  // one read of the texels
    ASSERT_TRUE(d3d->CreateImageTexture(image));
    EXPECT_EQ(t->lockCount, locks + 1) << "nothing is uploaded again";
    EXPECT_EQ(image->mBits == nullptr, read <= MemoryImage::kReadBacksBeforeKeeping);
  }
  const int locks = t->lockCount;
  EXPECT_EQ(gfxtest::Pixels(*image), px);
  EXPECT_EQ(t->lockCount, locks) << "a kept copy is not read again";
}

// Pixels read back and then drawn into are the picture itself: they stay, and the next draw
// uploads them.
TEST_F(Objects, PixelsReadBackAndThenChangedStay) {
  MemoryImage* image = Image(2, 1, 0xFF000000);
  ASSERT_TRUE(d3d->CreateImageTexture(image));
  image->GetBits()[0] = 0xFF00FF00;
  image->BitsChanged();
  image->DropBitsReadBack();
  ASSERT_NE(image->mBits, nullptr);
  ASSERT_TRUE(d3d->CreateImageTexture(image));
  ASSERT_NE(image->mBits, nullptr);
  EXPECT_EQ(Piece(image)->Texel32(0, 0), 0xFF00FF00u);
  EXPECT_EQ(gfxtest::Pixels(*image), (std::vector<uint32_t>{0xFF00FF00, 0xFF000000}));
}

// A picture whose source makes its pixels again keeps no memory copy beside a 16-bit texture
// either: its pixels come from the source exactly (0xFF123456, where the R5G6B5 texel reads back
// as 0xFF103454), hit tests need neither, and a device that goes reads nothing back.
TEST_F(Objects, APictureWithASourceKeepsNoCopyBesideAnyTexture) {
  const std::vector<uint32_t> px(6, 0xFF123456);
  int asked = 0;
  MemoryImage* image = Add(gfxtest::MakeImage(3, 2, px));
  image->mTextureFlags = 0;
  image->SetPixelSource([&](uint32_t* bits, int w, int h) {
    ++asked;
    std::fill(bits, bits + w * h, 0xFF123456u);
    return true;
  });
  ASSERT_TRUE(d3d->CreateImageTexture(image));
  ASSERT_EQ(image->mTextureData->mPixelFormat, kTextureFormatR5G6B5);
  EXPECT_EQ(image->mBits, nullptr);
  EXPECT_TRUE(image->HitsAt(2, 1));
  EXPECT_FALSE(image->HitsAt(3, 1));
  d3d->ReleaseDeviceObjects();
  EXPECT_EQ(image->mTextureData, nullptr);
  EXPECT_EQ(image->mBits, nullptr);
  EXPECT_EQ(asked, 0);
  EXPECT_EQ(gfxtest::Pixels(*image), px);
  EXPECT_EQ(asked, 1);
  // The next device gets the same texels, and the copy goes again.
  ASSERT_TRUE(d3d->CreateImageTexture(image));
  EXPECT_EQ(Piece(image)->Texel16(2, 1), 0x11AAu);
  EXPECT_EQ(image->mBits, nullptr);
}

// A picture that gave up its memory copy before it was ever drawn makes its first texture from
// what its source makes, and keeps no copy beside it.
TEST_F(Objects, APictureNotDrawnYetMakesItsFirstTextureFromItsSource) {
  const std::vector<uint32_t> px = {0xFF010203, 0x80040506};
  int asked = 0;
  MemoryImage* image = Sourced(2, 1, px, &asked);
  image->DropBitsNotDrawn();
  ASSERT_EQ(image->mBits, nullptr);
  ASSERT_TRUE(d3d->CreateImageTexture(image));
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(Piece(image)->Texel32(0, 0), 0xFF010203u);
  EXPECT_EQ(Piece(image)->Texel32(1, 0), 0x80040506u);
  EXPECT_EQ(image->mBits, nullptr);
}

// A picture whose source makes its pixels again gives its texture back once two rounds of
// drawing ended without a draw from it (one round undrawn: a screen visited in between), still
// answers hit tests, and its next draw makes the same texels again from the source.
TEST_F(Objects, ATextureUndrawnForTwoRoundsIsGivenBackAndMadeAgainOnItsNextDraw) {
  const std::vector<uint32_t> px = {0xFF010203, 0x80040506, 0x00070809, 0xFFFFFFFF};
  for (int undrawn : {0, 1, 2, 3}) {
    SCOPED_TRACE(undrawn);
    int asked = 0;
    MemoryImage* image = Sourced(2, 2, px, &asked);
    ASSERT_TRUE(d3d->CreateImageTexture(image));
    const size_t texels = size_t(image->mTextureData->mTexMemSize);
    size_t given = 0;
    // The round it was drawn in, then the rounds without a draw.
    for (int i = 0; i <= undrawn; ++i) given += d3d->EndDrawingRound();
    const bool kept = undrawn < 2;
    EXPECT_EQ(image->mTextureData != nullptr, kept);
    EXPECT_EQ(d3d->GetImageSet().count(image), kept ? 1u : 0u);
    EXPECT_EQ(given, kept ? 0 : texels);
    EXPECT_EQ(image->mBits, nullptr);
    EXPECT_TRUE(image->HitsAt(1, 0));
    EXPECT_FALSE(image->HitsAt(0, 1));
    EXPECT_EQ(asked, 0);
    ASSERT_TRUE(d3d->CreateImageTexture(image));
    EXPECT_EQ(asked, kept ? 0 : 1);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(Piece(image)->Texel32(i % 2, i / 2), px[size_t(i)]) << i;
    EXPECT_EQ(image->mBits, nullptr);
    d3d->ForgetImage(image);  // out of the next case's rounds
  }
}

// A texture made ready before play as the picture's first draw would make it: one given back
// is made again from the source with the same texels, counts as drawn in the round, and a
// current one is left as it is.
TEST_F(Objects, MakeTextureReadyMakesAGivenBackTextureAgainOnce) {
  const std::vector<uint32_t> px = {0xFF010203, 0x01040506, 0x80070809, 0x000A0B0C};
  int asked = 0;
  MemoryImage* image = Sourced(2, 2, px, &asked);
  ASSERT_TRUE(d3d->CreateImageTexture(image));
  for (int i = 0; i <= D3DInterface::kRoundsKeptUndrawn; ++i) d3d->EndDrawingRound();
  ASSERT_EQ(image->mTextureData, nullptr);
  const size_t made = device->created.size();
  MakeTextureReady(image);
  ASSERT_NE(image->mTextureData, nullptr);
  EXPECT_EQ(device->created.size(), made + 1);
  EXPECT_EQ(asked, 1);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(Piece(image)->Texel32(i % 2, i / 2), px[size_t(i)]) << i;
  EXPECT_EQ(image->mBits, nullptr);
  EXPECT_EQ(d3d->GetImageSet().count(image), 1u);
  FakeTexture3D* texture = Piece(image);
  const int locks = texture->lockCount;
  MakeTextureReady(image);
  EXPECT_EQ(device->created.size(), made + 1);
  EXPECT_EQ(Piece(image), texture);
  EXPECT_EQ(texture->lockCount, locks);
  EXPECT_EQ(asked, 1);
  d3d->EndDrawingRound();
  EXPECT_NE(image->mTextureData, nullptr) << "made ready in the round, it goes like one drawn in it";
}

// Null, an image of another kind and any picture of a software display: no texture is made,
// no pixels are made again.
TEST_F(Objects, MakeTextureReadyLeavesNullOtherImagesAndSoftwareAlone) {
  const size_t made = device->created.size();
  gfxtest::RecordingImage other(4, 4);
  MakeTextureReady(nullptr);
  MakeTextureReady(&other);
  EXPECT_TRUE(other.calls.empty());
  host.software = true;
  int asked = 0;
  MemoryImage* image = Sourced(2, 2, std::vector<uint32_t>(4, 0xFF102030), &asked);
  image->DropBitsNotDrawn();
  ASSERT_EQ(image->mBits, nullptr);
  MakeTextureReady(image);
  EXPECT_EQ(image->mTextureData, nullptr);
  EXPECT_EQ(asked, 0);
  EXPECT_EQ(device->created.size(), made);
  EXPECT_TRUE(d3d->GetImageSet().empty());
}

// Textures stay while drawn in every round, and those of pictures no source makes again (drawn
// into, or of another kind of image) stay undrawn: giving them back would mean reading them back.
TEST_F(Objects, TexturesDrawnEachRoundOrWithoutASourceStay) {
  int asked = 0;
  MemoryImage* drawn = Sourced(4, 4, std::vector<uint32_t>(16, 0xFF102030), &asked);
  MemoryImage* painted = Image(4, 4, 0xFF405060);
  D3DImage* surface = static_cast<D3DImage*>(Add(std::make_unique<D3DImage>(nullptr, d3d.get())));
  surface->Create(4, 4);
  surface->SetPixelSource([](uint32_t*, int, int) { return true; });
  for (MemoryImage* image : {drawn, painted, static_cast<MemoryImage*>(surface)})
    ASSERT_TRUE(d3d->CreateImageTexture(image));
  for (int round = 0; round < 4; ++round) {
    d3d->Blt(drawn, 0, 0, Rect(0, 0, 4, 4), Color::White, 0, nullptr, false);
    EXPECT_EQ(d3d->EndDrawingRound(), 0u) << round;
  }
  EXPECT_EQ(d3d->GetImageSet().size(), 3u);
  EXPECT_EQ(asked, 0);
  EXPECT_NE(painted->mTextureData, nullptr);
  EXPECT_EQ(gfxtest::Pixels(*painted), std::vector<uint32_t>(16, 0xFF405060));
}

// Once its pixels are dropped beside the texture, an image still answers hit tests, pixel for
// pixel as its alpha said (0 misses, 1 to 255 hits), without bringing the pixels back.
TEST_F(Objects, APurgedImageAnswersHitTestsWithoutItsPixels) {
  const std::vector<uint32_t> px = {0xFF102030, 0x01000000, 0x00FFFFFF,   // row 0
                                    0x80405060, 0x00000000, 0xFE0000FF};  // row 1
  const bool hits[2][3] = {{true, true, false}, {true, false, true}};
  for (const bool palette : {false, true}) {
    SCOPED_TRACE(palette ? "palette form" : "pixels");
    MemoryImage* image = Add(gfxtest::MakeImage(3, 2, px));
    if (palette) {
      ASSERT_TRUE(image->Palletize());
    }
    image->mPurgeWanted = true;
    ASSERT_TRUE(d3d->CreateImageTexture(image));
    ASSERT_EQ(image->mBits, nullptr);
    ASSERT_FALSE(image->HasPaletteForm());
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 3; ++x) EXPECT_EQ(image->HitsAt(x, y), hits[y][x]) << x << "," << y;
    // Just outside each edge: no hit, and no read past the mask.
    for (const auto& p : {std::make_pair(-1, 0), std::make_pair(3, 0), std::make_pair(0, -1), std::make_pair(0, 2)})
      EXPECT_FALSE(image->HitsAt(p.first, p.second)) << p.first << "," << p.second;
    EXPECT_EQ(image->mBits, nullptr) << "the hit tests brought the pixels back";
  }
}

// A picture changed after the purge is hit-tested as it is now, not as the mask remembers it.
TEST_F(Objects, AChangedPurgedImageIsHitTestedByItsNewPixels) {
  MemoryImage* image = Add(gfxtest::MakeImage(2, 1, {0xFF000000, 0x00000000}));
  image->mPurgeWanted = true;
  ASSERT_TRUE(d3d->CreateImageTexture(image));
  ASSERT_EQ(image->mBits, nullptr);
  uint32_t* bits = image->GetBits();
  bits[0] = 0x00000000;
  bits[1] = 0x40000000;
  image->BitsChanged();
  EXPECT_FALSE(image->HitsAt(0, 0));
  EXPECT_TRUE(image->HitsAt(1, 0));
}

TEST_F(Objects, ReadBackConvertsSixteenBitTexels) {
  MemoryImage* image = Image(2, 1, 0x80FF00AA, 4);  // A4R4G4B4
  ASSERT_TRUE(d3d->CreateImageTexture(image));
  *reinterpret_cast<uint16_t*>(Piece(image)->bytes.data()) = 0x8F0A;
  image->mBits[0] = 0;
  ASSERT_TRUE(d3d->CopyTextureToBits(image));
  EXPECT_EQ(image->mBits[0], 0x80F000A0u);
  MemoryImage* opaque = Image(1, 1, 0xFFFFFFFF, 0);  // R5G6B5
  ASSERT_TRUE(d3d->CreateImageTexture(opaque));
  ASSERT_TRUE(d3d->CopyTextureToBits(opaque));
  EXPECT_EQ(opaque->mBits[0], 0xFFF8FCF8u);
  // Changed since the upload: nothing is copied.
  opaque->BitsChanged();
  opaque->mBits[0] = 0x12345678;
  EXPECT_FALSE(d3d->CopyTextureToBits(opaque));
  EXPECT_EQ(opaque->mBits[0], 0x12345678u);
}

TEST_F(Objects, ReleaseDeviceObjectsEmptiesTheRegisters) {
  MemoryImage* image = Image(8, 8, 0xFFFFFFFF);
  d3d->CreateImageTexture(image);
  RTImage* rt = static_cast<RTImage*>(Add(std::make_unique<RTImage>()));
  rt->Create(64, 64);
  d3d->CreateImageTexture(rt);
  VertexBuffer vb(d3d.get());
  vb.Init(64, 0, p::Pool3D::Default);
  vb.RestoreDeviceObjects();
  d3d->GetVertexBuffer(kTLVertexFVF, 40, 10, 0);
  const size_t resources = d3d->GetResources().size();
  d3d->ReleaseDeviceObjects();
  EXPECT_TRUE(d3d->GetImageSet().empty());
  EXPECT_TRUE(d3d->GetRTImageSet().empty());
  EXPECT_EQ(image->mTextureData, nullptr);
  EXPECT_EQ(rt->mTextureData, nullptr);
  EXPECT_FALSE(rt->HasRenderTarget());
  EXPECT_FALSE(vb.HasDeviceBuffer());
  EXPECT_EQ(d3d->GetResources().size(), resources - 1);  // the pooled buffer went with the pool
  EXPECT_TRUE(d3d->GetVertexBufferPool().empty());
}

TEST_F(Objects, PowerOfTwoRenderTargetsDrawStraightFromTheirTexture) {
  RTImage* square = static_cast<RTImage*>(Add(std::make_unique<RTImage>()));
  square->Create(256, 128);
  ASSERT_TRUE(d3d->CreateImageTexture(square));
  ASSERT_EQ(square->mTextureData->mTextures.size(), 1u);
  EXPECT_EQ(square->mTextureData->mTextures[0].mTexture, square->GetRenderTextureRef());
  EXPECT_FLOAT_EQ(square->mTextureData->mMaxTotalU, 1.0f);
  EXPECT_EQ(d3d->GetImageSet().count(square), 0u);
  RTImage* odd = static_cast<RTImage*>(Add(std::make_unique<RTImage>()));
  odd->Create(200, 100);
  const int readBacks = device->readBacks;
  ASSERT_TRUE(d3d->CreateImageTexture(odd));
  EXPECT_EQ(d3d->GetImageSet().count(odd), 1u);
  EXPECT_GT(device->readBacks, readBacks);  // its pixels came from the target
}

TEST_F(Objects, RenderTargetBracket) {
  RTImage* rt = static_cast<RTImage*>(Add(std::make_unique<RTImage>()));
  rt->mWidth = rt->mHeight = 512;
  EXPECT_FALSE(rt->HasRenderTarget());
  Graphics g(rt);
  const int changes = rt->mChangeCount;
  g.begin_draw();
  ASSERT_TRUE(rt->HasRenderTarget());
  EXPECT_EQ(d3d->GetRTImageSet().size(), 1u);
  auto* target = static_cast<FakeTexture3D*>(rt->GetRenderTextureRef().get());
  EXPECT_EQ(target->usage, p::kUsageRenderTarget);
  EXPECT_EQ(device->clears.back().argb, 0u);  // transparent black
  EXPECT_EQ(device->RS(p::kRsSeparateAlphaBlendEnable), 1u);
  EXPECT_EQ(device->RS(p::kRsBlendOpAlpha), p::kBlendOpMax);
  g.FillRect(0, 0, 10, 10);
  g.end_draw();
  EXPECT_EQ(device->RS(p::kRsSeparateAlphaBlendEnable), 0u);
  EXPECT_EQ(device->RS(p::kRsBlendOpAlpha), 0u);
  EXPECT_EQ(rt->mChangeCount, changes + 2);  // Create's and end_draw's
  // A second bracket starts from a transparent target again; no second registration.
  g.begin_draw();
  g.end_draw();
  EXPECT_EQ(d3d->GetRTImageSet().size(), 1u);
  EXPECT_EQ(device->clears.back().argb, 0u);
  rt->cleanup();
  EXPECT_FALSE(rt->HasRenderTarget());
}

TEST_F(Objects, RecreatingARenderTargetReleasesTheOldOne) {
  RTImage* rt = static_cast<RTImage*>(Add(std::make_unique<RTImage>()));
  rt->Create(64, 64);
  std::weak_ptr<p::Texture3D> old = rt->GetRenderTextureRef();
  rt->Create(32, 32);
  EXPECT_TRUE(old.expired());
  EXPECT_EQ(d3d->GetRTImageSet().size(), 1u);
  EXPECT_EQ(rt->GetRenderTextureRef()->GetWidth(), 32u);
}

TEST_F(Objects, RenderTargetPixelsAreReadBack) {
  RTImage* rt = static_cast<RTImage*>(Add(std::make_unique<RTImage>()));
  rt->Create(2, 2);
  auto* target = static_cast<FakeTexture3D*>(rt->GetRenderTextureRef().get());
  const uint32_t words[4] = {1, 2, 3, 4};
  std::memcpy(target->bytes.data(), words, sizeof words);
  EXPECT_EQ(rt->GetBits()[3], 4u);
  EXPECT_EQ(rt->get_pixel(1, 0).ToInt(), 2);
}

TEST_F(Objects, D3DImageBlitIsClippedToItself) {
  D3DImage* dest = static_cast<D3DImage*>(Add(std::make_unique<D3DImage>(nullptr, d3d.get())));
  dest->mWidth = 100;
  dest->mHeight = 100;
  MemoryImage* src = Image(40, 40, 0xFFFFFFFF, 2);
  dest->Blt(src, -10, -10, Rect(0, 0, 40, 40), Color::White, 0);
  ASSERT_EQ(device->draws.size(), 1u);
  EXPECT_FLOAT_EQ(device->draws[0].tl[0].x, -0.5f);
  EXPECT_FLOAT_EQ(device->draws[0].tl[0].tu1, 10.0f / 64);
  EXPECT_FLOAT_EQ(device->draws[0].tl[3].x, 29.5f);
  dest->Blt(src, 200, 0, Rect(0, 0, 40, 40), Color::White, 0);
  EXPECT_EQ(device->draws.size(), 1u);
}

TEST_F(Objects, D3DImageFractionalBlitFiltersOrClips) {
  D3DImage* dest = static_cast<D3DImage*>(Add(std::make_unique<D3DImage>(nullptr, d3d.get())));
  dest->mWidth = dest->mHeight = 100;
  MemoryImage* src = Image(10, 10, 0xFFFFFFFF);
  dest->BltF(src, 5.5f, 5.5f, Rect(0, 0, 10, 10), Rect(0, 0, 100, 100), Color::White, 0);
  EXPECT_EQ(device->draws.back().type, p::Primitive3D::TriangleStrip);
  EXPECT_FLOAT_EQ(device->draws.back().tl[0].x, 5.0f);
  EXPECT_EQ(D3DInterface::GetTextureFilterCache(), 1);
  dest->BltF(src, 5.5f, 5.5f, Rect(0, 0, 10, 10), Rect(0, 0, 10, 10), Color::White, 0);
  EXPECT_EQ(device->draws.back().type, p::Primitive3D::TriangleFan);
  const size_t n = device->draws.size();
  dest->BltF(src, 50.5f, 5.5f, Rect(0, 0, 10, 10), Rect(0, 0, 10, 10), Color::White, 0);
  EXPECT_EQ(device->draws.size(), n);
}

TEST_F(Objects, TrianglesOnOnePieceGoInBatches) {
  MemoryImage* tex = Image(16, 16, 0xFFFFFFFF);
  Graphics g;
  std::vector<TriVertex> tris;
  for (int i = 0; i < 250; ++i) {
    tris.push_back(V(0, 0, 0, 0));
    tris.push_back(V(10, 0, 1, 0));
    tris.push_back(V(0, 10, 0, 1));
  }
  const auto* t3 = reinterpret_cast<const TriVertex(*)[3]>(tris.data());
  d3d->DrawTrianglesTex(t3, 250, Color::White, 0, tex, &g, 0, 0, false, TexCoordMapping());
  ASSERT_EQ(device->draws.size(), 3u);
  EXPECT_EQ(device->draws[0].primitives, 100u);
  EXPECT_EQ(device->draws[2].primitives, 50u);
  EXPECT_EQ(host.triangles, 250);
  EXPECT_EQ(host.drawCalls, 3);
  device->draws.clear();
  Graphics g3;
  d3d->DrawTrianglesTex3D(t3, 250, Color::White, 0, tex, &g3, 0, 0, false, TexCoordMapping());
  ASSERT_EQ(device->draws.size(), 3u);
  EXPECT_TRUE(device->draws[0].userPointer);
  EXPECT_EQ(device->draws[0].fvf, kVertex3DFVF);
  EXPECT_EQ(device->draws[1].primitives, 100u);
  EXPECT_EQ(device->draws[2].primitives, 50u);
  // Matrices in the order world, projection, view, texture 0, texture 1; coordinates transformed
  // only while the draw lasts.
  const std::vector<uint32_t> order = {p::kTsWorld, p::kTsProjection, p::kTsView, p::kTsTexture0, p::kTsTexture1};
  EXPECT_EQ(device->transformOrder, order);
  EXPECT_EQ(device->stageStates[0][p::kTssTextureTransformFlags], p::kTtffDisable);
}

TEST_F(Objects, VertexColourZeroTakesTheCallsColour) {
  MemoryImage* tex = Image(16, 16, 0xFFFFFFFF);
  Graphics g;
  const TriVertex tri[1][3] = {{V(0, 0, 0, 0, 0), V(10, 0, 1, 0, 0x00123456), V(0, 10, 0, 1, 0xFF00FF00)}};
  d3d->DrawTrianglesTex(tri, 1, Color(1, 2, 3, 4), 0, tex, &g, 2, 3, false, TexCoordMapping());
  ASSERT_EQ(device->draws.size(), 1u);
  const auto& v = device->draws[0].tl;
  EXPECT_EQ(v[0].diffuse, 0x04010203u);
  EXPECT_EQ(v[1].diffuse, 0x00123456u);
  EXPECT_EQ(v[2].diffuse, 0xFF00FF00u);
  EXPECT_FLOAT_EQ(v[1].x, 12.0f);
  EXPECT_FLOAT_EQ(v[1].y, 3.0f);
  EXPECT_FLOAT_EQ(v[1].tu1, 1.0f * 16 / 16);  // one piece of 16: maximum u 1
}

TEST_F(Objects, TrianglesAcrossPiecesAreCutPerPiece) {
  MemoryImage* tex = Image(128, 64, 0xFFFFFFFF, 2);  // two 64 x 64 pieces side by side
  Graphics g;
  // Maximum u is 2: u 0..1 of the image spans both pieces.
  const TriVertex across[1][3] = {{V(0, 0, 0.25f, 0.1f), V(10, 0, 0.75f, 0.1f), V(0, 10, 0.25f, 0.9f)}};
  d3d->DrawTrianglesTex(across, 1, Color::White, 0, tex, &g, 0, 0, false, TexCoordMapping());
  ASSERT_EQ(device->draws.size(), 2u);
  EXPECT_EQ(device->draws[0].texture, Piece(tex, 0));
  EXPECT_EQ(device->draws[1].texture, Piece(tex, 1));
  for (const auto& d : device->draws)
    for (const auto& v : d.tl) {
      EXPECT_GE(v.tu1, 0.0f);
      EXPECT_LE(v.tu1, 1.0f);
    }
  device->draws.clear();
  const TriVertex inside[1][3] = {{V(0, 0, 0.6f, 0.1f), V(10, 0, 0.9f, 0.1f), V(0, 10, 0.6f, 0.9f)}};
  d3d->DrawTrianglesTex(inside, 1, Color::White, 0, tex, &g, 0, 0, false, TexCoordMapping());
  ASSERT_EQ(device->draws.size(), 1u);
  EXPECT_EQ(device->draws[0].primitives, 1u);
  EXPECT_EQ(device->draws[0].texture, Piece(tex, 1));
  EXPECT_NEAR(device->draws[0].tl[0].tu1, 0.2f, 1e-5);
}

TEST_F(Objects, NarrowLastColumnRescalesItsCoordinates) {
  MemoryImage* tex = Image(96, 64, 0xFFFFFFFF, 2);  // 64 + 32: the last piece is 64 wide too
  tex->mTextureFlags = 8;
  // With preferred sizes: 96 -> 128 one piece; force a grid with a narrow edge instead.
  TextureLimits& l = GetTextureLimits();
  l.maxWidth = 64;
  Graphics g;
  const TriVertex tri[1][3] = {{V(0, 0, 0.8f, 0.1f), V(10, 0, 0.9f, 0.1f), V(0, 10, 0.8f, 0.9f)}};
  d3d->DrawTrianglesTex(tri, 1, Color::White, 0, tex, &g, 0, 0, false, TexCoordMapping());
  ASSERT_EQ(tex->mTextureData->mTexVecWidth, 2);
  ASSERT_EQ(tex->mTextureData->mTextures[1].mWidth, 32);
  ASSERT_EQ(device->draws.size(), 1u);
  // u 0.8 of the image is pixel 76.8: 12.8 into the 32-wide last piece, 0.4 of it.
  EXPECT_NEAR(device->draws[0].tl[0].tu1, 0.4f, 1e-5);
}

TEST_F(Objects, WithoutATextureTrianglesDrawTheirColours) {
  Graphics g;
  const TriVertex tri[1][3] = {{V(0, 0, 0, 0, 0xFFFF0000), V(10, 0, 1, 0, 0xFFFF0000), V(0, 10, 0, 1, 0xFFFF0000)}};
  d3d->DrawTrianglesTex(tri, 1, Color::White, 0, nullptr, &g, 0, 0, false, TexCoordMapping());
  ASSERT_EQ(device->draws.size(), 1u);
  EXPECT_EQ(device->draws[0].texture, nullptr);
  d3d->DrawTrianglesTex3D(tri, 1, Color::White, 0, nullptr, &g, 0, 0, false, TexCoordMapping());
  EXPECT_EQ(device->draws.size(), 2u);
}

TEST_F(Objects, WireframeLastsUntilTheNextScene) {
  MemoryImage* tex = Image(16, 16, 0xFFFFFFFF);
  Graphics g;
  host.wireframe = true;
  const TriVertex tri[1][3] = {{V(0, 0, 0, 0), V(10, 0, 1, 0), V(0, 10, 0, 1)}};
  d3d->DrawTrianglesTex(tri, 1, Color::White, 0, tex, &g, 0, 0, false, TexCoordMapping());
  d3d->Blt(tex, 0, 0, Rect(0, 0, 16, 16), Color::White, 0, &g, false);
  EXPECT_EQ(device->draws.back().fillMode, p::kFillWireframe);
  host.wireframe = false;
  d3d->Flush();
  d3d->Blt(tex, 0, 0, Rect(0, 0, 16, 16), Color::White, 0, &g, false);
  EXPECT_EQ(device->draws.back().fillMode, p::kFillSolid);
}

TEST_F(Objects, LinkedTexturesMapIntoTheirSharedImage) {
  D3DImage* dest = static_cast<D3DImage*>(Add(std::make_unique<D3DImage>(nullptr, d3d.get())));
  dest->mWidth = dest->mHeight = 100;
  MemoryImage* sheet = Image(64, 64, 0xFFFFFFFF);
  MemoryImage* part = Add(std::make_unique<MemoryImage>());
  part->link_to_texture(sheet, Rect(16, 32, 16, 16));
  Graphics g(dest);
  const TriVertex tri[1][3] = {{V(0, 0, 0, 0), V(10, 0, 1, 0), V(0, 10, 0, 1)}};
  g.DrawTrianglesTex(part, tri, 1);
  ASSERT_EQ(device->draws.size(), 1u);
  EXPECT_EQ(device->draws[0].texture, Piece(sheet));
  EXPECT_FLOAT_EQ(device->draws[0].tl[0].tu1, 0.25f);
  EXPECT_FLOAT_EQ(device->draws[0].tl[0].tv1, 0.5f);
  EXPECT_FLOAT_EQ(device->draws[0].tl[1].tu1, 0.5f);
}

}  // namespace
