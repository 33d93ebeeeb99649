// Pixel storage of the memory image: the pixels, the palette form, the native copy, the
// run-length tables, and the rules that keep them consistent.
#include "engine/gfx/MemoryImage.h"

#include <algorithm>
#include <cstring>

#include "engine/gfx/ExactPalette.h"
#include "engine/gfx/ImageHost.h"
#include "engine/gfx/NativeDisplay.h"
#include "engine/gfx/NativePixels.h"
#include "engine/gfx/TextureData.h"
#include "engine/gfx/TextureSizes.h"

namespace Nimb {

namespace {

// A null source stays null, so the copy holds the same forms as the original. The count must not
// exceed what the source array was allocated with.
template <typename T>
std::unique_ptr<T[]> CopyArray(const std::unique_ptr<T[]>& from, size_t count) {
  if (!from) return nullptr;
  std::unique_ptr<T[]> to(new T[count]);
  std::copy(from.get(), from.get() + count, to.get());
  return to;
}

// Undoes the premultiplied colour of one channel without moving it first, then brings it down to 8
// bits. With mask 0xFF0000, 8 bits, shift 16 and alpha 127, a stored 0x40 becomes 0x40000000 / 128
// = 0x800000, then 0x80. Dividing by a + 1 keeps alpha 0 from dividing by zero and leaves the
// channel unchanged at alpha 255.
uint32_t FromNativeChannel(uint32_t t, uint32_t a, uint32_t mask, int bits, int shift) {
  return (((((t & mask) << 8) / (a + 1)) & mask) << 8) >> (shift + bits);
}

uint32_t FromNative(uint32_t t, const NativeDisplay& d) {
  const uint32_t a = t >> 24;
  return (FromNativeChannel(t, a, d.mRedMask, d.mRedBits, d.mRedShift) << 16) |
         (FromNativeChannel(t, a, d.mGreenMask, d.mGreenBits, d.mGreenShift) << 8) |
         FromNativeChannel(t, a, d.mBlueMask, d.mBlueBits, d.mBlueShift) | (a << 24);
}

}  // namespace

MemoryImage::MemoryImage() : mApp(GetImageHost()) { Init(); }

// A null app falls back to the global host. mApp must be set before Init, which registers the
// image through it.
MemoryImage::MemoryImage(ImageHost* app) : mApp(app ? app : GetImageHost()) { Init(); }

void MemoryImage::Init() { mApp->AddMemoryImage(this); }

// The texture pointer, hit mask, kept additive colours and read-back state are not copied. They
// start at their defaults, so the copy gets its own texture and caches when needed.
MemoryImage::MemoryImage(const MemoryImage& other)
    : Image(other),
      mChangeCount(other.mChangeCount),
      mTextureFlags(other.mTextureFlags),
      mColorCount(other.mColorCount),
      mModeForced(other.mModeForced),
      mHasTrans(other.mHasTrans),
      mHasAlpha(other.mHasAlpha),
      mIsVolatile(other.mIsVolatile),
      mPurgeWanted(other.mPurgeWanted),
      mPalletized(other.mPalletized),
      mPixelSource(other.mPixelSource),
      mNeedsCommit(other.mNeedsCommit),
      mApp(other.mApp) {
  MemoryImage& src = const_cast<MemoryImage&>(other);
  const size_t n = PixelCount();
  // A source kept only as its native copy or texture is expanded for the copy, then dropped again.
  const bool temporary = !src.mBits && !src.HasPaletteForm();
  if (temporary) src.GetBits();
  // One word more than the picture, so that the guard word comes along.
  mBits = CopyArray(src.mBits, n + 1);
  mColorTable = CopyArray(src.mColorTable, 256);
  mColorIndices = CopyArray(src.mColorIndices, n);
  // The native copy has one word per palette entry beside the palette form and one per pixel
  // otherwise, so the count has to follow the source's form.
  mNativeAlphaData = CopyArray(src.mNativeAlphaData, src.mColorTable ? 256 : n);
  mRLAlphaData = CopyArray(src.mRLAlphaData, n);
  mRLAdditiveData = CopyArray(src.mRLAdditiveData, n);
  if (temporary) src.mBits.reset();
  mApp->AddMemoryImage(this);
}

MemoryImage::~MemoryImage() { mApp->RemoveMemoryImage(this); }

// Memory pixels take precedence, and the other forms are consulted only without them. In the mask,
// pixel (3, 2) of a picture 10 wide is index 23, which is bit 7 of byte 2.
bool MemoryImage::HitsAt(int x, int y) {
  if (x < 0 || y < 0 || x >= mWidth || y >= mHeight) return false;
  const size_t i = size_t(y) * size_t(mWidth) + size_t(x);
  if (!mBits && mHitMask) return ((mHitMask[i >> 3] >> (i & 7)) & 1) != 0;
  // Tested before the native copy, because beside a palette form that copy has 256 entries indexed
  // by colour, not by pixel.
  if (!mBits && HasPaletteForm()) return (mColorTable[mColorIndices[i]] >> 24) != 0;
  // The native copy keeps each pixel's alpha byte as it stands.
  if (!mBits && mNativeAlphaData) return (mNativeAlphaData[i] >> 24) != 0;
  // A surface image may refuse its pixels (locking forbidden): no hit then.
  const uint32_t* bits = GetBits();
  return bits != nullptr && (bits[i] >> 24) != 0;
}

// Needs the pixels or the palette form, so it must run before they are released. The size rounds
// up to whole bytes (10 pixels take 2), and the array starts zeroed because the loop only sets
// bits.
void MemoryImage::MakeHitMask() {
  const size_t n = PixelCount();
  mHitMask.reset(new uint8_t[(n + 7) / 8]());
  for (size_t i = 0; i < n; ++i) {
    const uint32_t pixel = mBits ? mBits[i] : mColorTable[mColorIndices[i]];
    if (pixel >> 24) mHitMask[i >> 3] |= uint8_t(1u << (i & 7));
  }
}

// mPalletized stays set, which lets ReInit and DropBitsReadBack build the palette form again
// later.
void MemoryImage::FreePaletteForm() {
  mColorTable.reset();
  mColorIndices.reset();
  mColorCount = 0;
}

// Allocates no pixels: they are made by the next GetBits. Both flags start out true, and
// BitsChanged leaves a commit pending that replaces them with scanned values unless the mode is
// forced.
void MemoryImage::Create(int width, int height) {
  mBits.reset();
  // An old palette form describes the old size: expanding it later would read past it.
  if (HasPaletteForm()) {
    FreePaletteForm();
    mNativeAlphaData.reset();
  }
  mWidth = width;
  mHeight = height;
  mHasTrans = true;
  mHasAlpha = true;
  BitsChanged();
}

// Tries the forms in order: existing pixels, palette, current 32-bit texture, pixel source, native
// copy, any other texture, and finally transparent black. A source that fails falls through to the
// next form. The palette form is given up on expansion, so writes through the returned pointer
// cannot leave outdated indices behind.
uint32_t* MemoryImage::GetBits() {
  if (mBits) return mBits.get();
  const size_t n = PixelCount();
  mBits.reset(new uint32_t[n + 1]);
  mBits[n] = kGuardWord;
  uint32_t* bits = mBits.get();

  const bool besideTexture = HasCurrentTexture();
  if (HasPaletteForm()) {
    const uint32_t* table = mColorTable.get();
    const uint8_t* indices = mColorIndices.get();
    for (size_t i = 0; i < n; ++i) bits[i] = table[indices[i]];
    FreePaletteForm();
    // This copy may hold one word per palette colour. With the indices gone it would be read as
    // one word per pixel, past its end.
    mNativeAlphaData.reset();
    if (mPalletized) NoteBitsReadBack();
  } else if (besideTexture && mTextureData->mPixelFormat == kTextureFormatA8R8G8B8 && mApp->CopyTextureToBits(this)) {
    // 32-bit texels are the pixels exactly, and reading them back costs less than decoding.
    NoteBitsReadBack();
  } else if (mPixelSource && mPixelSource(bits, mWidth, mHeight)) {
    // Exact, where the native copy rounds translucent colours and a 16-bit texture cuts bits.
    if (mNativeAlphaData) mBitsWantedBack = true;
    if (besideTexture) NoteBitsReadBack();
  } else if (mNativeAlphaData) {
    const NativeDisplay& display = mApp->GetNativeDisplay();
    const uint32_t* native = mNativeAlphaData.get();
    for (size_t i = 0; i < n; ++i) bits[i] = FromNative(native[i], display);
  } else if (!mTextureData || !mApp->CopyTextureToBits(this)) {
    std::fill(bits, bits + n, 0u);
  }
  return bits;
}

// The first three read-backs leave the pixels droppable; the fourth marks them to be kept.
// BitsChanged clears the flag but not the count.
void MemoryImage::NoteBitsReadBack() {
  mBitsReadBack = true;
  if (++mReadBacks > kReadBacksBeforeKeeping) mBitsWantedBack = true;
}

// Passing the image's own buffer returns at once, without BitsChanged, so a caller that wrote in
// place must call that itself. With null pixels only the size is set: a new buffer is left
// unfilled for the caller to write. Negative sizes become 0, leaving just the guard word.
void MemoryImage::SetBits(const uint32_t* pixels, int width, int height, bool commit) {
  if (pixels && pixels == mBits.get()) return;
  FreePaletteForm();
  if (width < 0) width = 0;
  if (height < 0) height = 0;
  if (!mBits || width != mWidth || height != mHeight) {
    mWidth = width;
    mHeight = height;
    mBits.reset(new uint32_t[PixelCount() + 1]);
  }
  const size_t n = PixelCount();
  if (pixels) std::copy(pixels, pixels + n, mBits.get());
  mBits[n] = kGuardWord;
  // Must precede CommitBits, which does nothing unless a change is pending.
  BitsChanged();
  if (commit) CommitBits();
}

// Raising the change count makes the texture and the kept additive colours outdated without
// freeing them. The palette form is not dropped here, so code that changes pixels has to go
// through GetBits or free it first.
void MemoryImage::BitsChanged() {
  mNeedsCommit = true;
  mChangeCount++;
  mPixelSource = nullptr;  // the pixels are no longer the ones it makes
  mBitsReadBack = false;    // they are the picture itself now
  mHitMask.reset();
  mNativeAlphaData.reset();
  mRLAlphaData.reset();
  mRLAdditiveData.reset();
}

// Alpha 0 sets only the transparent flag, 1 to 254 only the translucent one, and 255 neither. A
// forced mode is never overwritten.
void MemoryImage::CommitBits() {
  if (!mNeedsCommit || mModeForced) return;
  bool hasTrans = false, hasAlpha = false;
  auto scan = [&](const uint32_t* p, size_t n) {
    for (size_t i = 0; i < n; ++i) {
      const uint32_t a = p[i] >> 24;
      if (a == 0) hasTrans = true;
      else if (a != 255) hasAlpha = true;
    }
  };
  if (mBits) {
    scan(mBits.get(), PixelCount());
  } else if (HasPaletteForm()) {
    // Only the entries the palette builder filled describe the picture.
    scan(mColorTable.get(), size_t(mColorCount));
  } else {
    // With neither pixels nor palette the picture counts as transparent; no pixels are made just
    // to work out the flags.
    hasTrans = true;
  }
  mHasTrans = hasTrans;
  mHasAlpha = hasAlpha;
  mNeedsCommit = false;
}

bool MemoryImage::IsOpaque() {
  CommitBits();
  return !mHasTrans && !mHasAlpha;
}

// From here on CommitBits returns early, so later pixel changes do not alter these flags.
void MemoryImage::SetImageMode(bool hasTrans, bool hasAlpha) {
  mModeForced = true;
  mHasTrans = hasTrans;
  mHasAlpha = hasAlpha;
}

void MemoryImage::SetVolatile(bool isVolatile) { mIsVolatile = isVolatile; }

void MemoryImage::Clear() {
  // Besides supplying the buffer, this removes a palette form, which BitsChanged would leave in
  // place with the old picture.
  uint32_t* bits = GetBits();
  if (!bits) return;
  std::fill(bits, bits + PixelCount(), 0u);
  BitsChanged();
}

// Works in local arrays until the palette is complete, so a failure leaves the pixels untouched.
// The colours stay the same, so the change count does not move and a current texture or run table
// remains valid.
bool MemoryImage::Palletize() {
  CommitBits();
  if (HasPaletteForm()) return true;
  const uint32_t* bits = GetBits();
  if (!bits) return false;
  const size_t n = PixelCount();
  std::unique_ptr<uint8_t[]> indices(new uint8_t[n]);
  // Zeroed, because GetNativeAlphaData converts all 256 entries, including the unused ones.
  std::unique_ptr<uint32_t[]> table(new uint32_t[256]());
  int count = 0;
  if (!BuildExactPalette(bits, mWidth, mHeight, indices.get(), table.get(), &count)) {
    mPalletized = false;
    return false;
  }
  mColorIndices = std::move(indices);
  mColorTable = std::move(table);
  mColorCount = count;
  mBits.reset();
  // It may hold one word per pixel, while beside a palette form it must hold one per colour.
  mNativeAlphaData.reset();
  mPalletized = true;
  return true;
}

// A cached copy is returned without comparing the display, so after a change of display format
// DeleteNativeData or DeleteSWBuffers must run first.
uint32_t* MemoryImage::GetNativeAlphaData(const NativeDisplay& display) {
  if (mNativeAlphaData) return mNativeAlphaData.get();
  CommitBits();
  if (HasPaletteForm()) {
    mNativeAlphaData.reset(new uint32_t[256]);
    for (int i = 0; i < 256; ++i) mNativeAlphaData[i] = ToNative(mColorTable[i], display);
  } else {
    const uint32_t* bits = GetBits();
    const size_t n = PixelCount();
    mNativeAlphaData.reset(new uint32_t[n]);
    ToNativeRow(bits, mNativeAlphaData.get(), n, display);
  }
  return mNativeAlphaData.get();
}

// Reads alpha from the palette or the native copy where there is one, which avoids making the
// pixels again.
uint8_t* MemoryImage::GetRLAlphaData() {
  CommitBits();
  if (mRLAlphaData) return mRLAlphaData.get();
  mRLAlphaData.reset(new uint8_t[PixelCount()]);
  if (HasPaletteForm()) {
    const uint32_t* table = mColorTable.get();
    const uint8_t* indices = mColorIndices.get();
    BuildRunTable(mRLAlphaData.get(), mWidth, mHeight,
                  [&](size_t i) { return AlphaClass(table[indices[i]] >> 24); });
  } else if (mNativeAlphaData) {
    const uint32_t* native = mNativeAlphaData.get();
    BuildRunTable(mRLAlphaData.get(), mWidth, mHeight,
                  [&](size_t i) { return AlphaClass(native[i] >> 24); });
  } else {
    const uint32_t* bits = GetBits();
    BuildRunTable(mRLAlphaData.get(), mWidth, mHeight,
                  [&](size_t i) { return AlphaClass(bits[i] >> 24); });
  }
  return mRLAlphaData.get();
}

// Marks the pixels whose premultiplied native colour is not zero, since the others add nothing.
// With a palette form the native words are looked up by colour index, while the table itself still
// has one byte per pixel.
uint8_t* MemoryImage::GetRLAdditiveData(const NativeDisplay& display) {
  if (mRLAdditiveData) return mRLAdditiveData.get();
  const uint32_t* native = GetNativeAlphaData(display);
  mRLAdditiveData.reset(new uint8_t[PixelCount()]);
  if (HasPaletteForm()) {
    const uint8_t* indices = mColorIndices.get();
    BuildRunTable(mRLAdditiveData.get(), mWidth, mHeight,
                  [&](size_t i) { return (native[indices[i]] & 0xFFFFFF) != 0 ? 1 : 0; });
  } else {
    BuildRunTable(mRLAdditiveData.get(), mWidth, mHeight,
                  [&](size_t i) { return (native[i] & 0xFFFFFF) != 0 ? 1 : 0; });
  }
  return mRLAdditiveData.get();
}

// The wish is remembered even when nothing can be dropped yet, so that ReInit can repeat it.
void MemoryImage::PurgeBits() {
  mPurgeWanted = true;
  if (mApp->Is3DAccelerated()) {
    // The pixels are still needed to make the texture.
    if (!mTextureData) return;
    if (mBits || HasPaletteForm()) MakeHitMask();
    mBits.reset();
    FreePaletteForm();
    return;
  }
  if (!mBits && !mColorIndices) return;
  // Made before the pixels go, since software drawing then depends on it.
  GetNativeAlphaData(mApp->GetNativeDisplay());
  mBits.reset();
  if (mTextureData) FreePaletteForm();
}

void MemoryImage::DropBitsHeldByTexture() {
  if (!mTextureData || mTextureData->mChangeCount != mChangeCount || (!mBits && !HasPaletteForm())) return;
  if (mTextureData->mPixelFormat != kTextureFormatA8R8G8B8 && (!mPixelSource || mBitsWantedBack)) return;
  MakeHitMask();
  mBits.reset();
  FreePaletteForm();
}

void MemoryImage::DropBitsReadBack() {
  if (!mBitsReadBack || mBitsWantedBack || !mBits) return;
  if (HasCurrentTexture()) DropBitsHeldByTexture();
  else if (mPalletized) Palletize();  // the same colours, a byte a pixel
  // Either attempt may decline or fail; the flag then stays set so that a later call tries again.
  if (!mBits) mBitsReadBack = false;
}

void MemoryImage::DropBitsNotDrawn() {
  if (mTextureData || mNativeAlphaData || !mPixelSource || mBitsWantedBack || HasPaletteForm()) return;
  mBits.reset();
}

bool MemoryImage::HasCurrentTexture() const {
  return mTextureData && mTextureData->mPixelFormat != kTextureFormatNone && mTextureData->mChangeCount == mChangeCount;
}

void MemoryImage::DropBitsBesideNative() {
  if (mBits && mNativeAlphaData && mPixelSource && !mBitsWantedBack && !HasPaletteForm()) mBits.reset();
}

// The limit is 16384 pixels and the test is strict: a 128 x 128 picture keeps its pixels, while
// one of 129 x 128 may lose them.
void MemoryImage::DrewFromNative() {
  if (PixelCount() > kKeptBitsMaxPixels) DropBitsBesideNative();
}

void MemoryImage::DeleteSWBuffers() {
  // The picture must outlive its native copy: made now unless the source can make it later.
  if (!mBits && !mColorIndices && !mPixelSource) GetBits();
  mNativeAlphaData.reset();
  mRLAdditiveData.reset();
  mRLAlphaData.reset();
}

// Unlike DeleteSWBuffers this keeps the alpha run table, which depends only on alpha and not on
// the display's colour format.
void MemoryImage::DeleteNativeData() {
  if (!mBits && !mColorIndices && !mPixelSource) GetBits();
  mNativeAlphaData.reset();
  mRLAdditiveData.reset();
}

void MemoryImage::Delete3DBuffers() { mApp->RemoveImageFromDisplay(this); }

void MemoryImage::DeleteExtraBuffers() {
  // Goes first, because a picture held only by its texture is read back here before the display
  // lets go of it.
  DeleteSWBuffers();
  Delete3DBuffers();
}

// The palette comes first: it needs the pixels that PurgeBits may drop, and a software purge then
// converts 256 colours instead of every pixel.
void MemoryImage::ReInit() {
  if (mPalletized) Palletize();
  if (mPurgeWanted) PurgeBits();
}

void MemoryImage::do_lock(Lock& lock, const Rect& rect, int /*mode*/) {
  // A rectangle reaching outside the picture fails the lock instead of handing out stray memory.
  if (rect.x < 0 || rect.y < 0 || rect.width < 0 || rect.height < 0 ||
      int64_t(rect.x) + rect.width > mWidth || int64_t(rect.y) + rect.height > mHeight)
    return;
  uint32_t* bits = GetBits();
  // The offset counts words, while the pitch passed on is in bytes.
  lock.Set(rect, bits + int64_t(rect.y) * mWidth + rect.x, mWidth * 4);
}

void MemoryImage::do_unlock(Lock& lock) {
  // A write through the lock changes the picture like any drawing: the caches and the texture
  // made from the old pixels must go.
  if (lock.mMode == kLockRead) return;
  // The flags are rescanned straight after, as CommitBits acts only once BitsChanged has marked
  // the change.
  BitsChanged();
  CommitBits();
}

Color MemoryImage::do_get_pixel(int x, int y) {
  // Outside the picture reads as a failed lock does: transparent black.
  if (x < 0 || y < 0 || x >= mWidth || y >= mHeight) return Color(0, 0, 0, 0);
  // Unlike HitsAt, this brings the whole picture's pixels back when only another form is held.
  const uint32_t* bits = GetBits();
  return Color(static_cast<int>(bits[int64_t(y) * mWidth + x]));
}

}  // namespace Nimb
