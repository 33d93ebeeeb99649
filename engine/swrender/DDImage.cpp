// The image over a display surface: its surface's life, the counted lock, and the conversions
// between the memory pixels and the surface.
#include "engine/swrender/DDImage.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include "engine/gfx/D3DForward.h"
#include "engine/gfx/ImageHost.h"
#include "engine/swrender/DDImageHost.h"
#include "engine/swrender/SurfaceBlitters.h"
#include "engine/swrender/SurfacePixels.h"

namespace Nimb {

namespace {

// The display that images made with the default constructor attach to. Each image stores the
// pointer it was built with, so publishing another display later does not move existing images.
DDImageHost* gDDImageHost = nullptr;

// Runs while the base class is being initialised, so a null display must yield a null application
// here.
ImageHost* ApplicationOf(DDImageHost* host) { return host ? host->GetApplicationHost() : nullptr; }

// The lowest value below limit that no entry of used marks, or false when every one is taken.
bool LowestUnused(const std::vector<bool>& used, uint32_t& value) {
  for (uint32_t v = 0; v < used.size(); ++v) {
    if (!used[v]) {
      value = v;
      return true;
    }
  }
  return false;
}

}  // namespace

DDImageHost* GetDDImageHost() { return gDDImageHost; }

void SetDDImageHost(DDImageHost* host) { gDDImageHost = host; }

// The screen pointer is kept only in 3-D mode, so the single comparison in DDImage::Check3D
// settles both the mode and the image. Images read the route on each call, and a switch therefore
// takes effect at once.
void DDImageHost::ChooseRoute(bool threeD, const DDImage* screen, const NativeDisplay& format) {
  mRoute.threeD = threeD;
  mRoute.screen = threeD ? screen : nullptr;
  mRoute.blitters = &sw::BlittersFor(format);
}

DDImage::DDImage() : DDImage(GetDDImageHost()) {}

DDImage::DDImage(DDImageHost* theInterface)
    : MemoryImage(ApplicationOf(theInterface)), mDisplayInterface(theInterface) {
  Init();
}

void DDImage::Init() {
  mSurface = nullptr;
  if (mDisplayInterface) mDisplayInterface->AddDDImage(this);
  mSurfaceAdopted = mLockForbidden = mUseVideoMemory = mKeepOnSurface = false;
  mLockDepth = 0;
}

// An adopted surface is released too, because SetSurface took a reference of its own.
DDImage::~DDImage() {
  if (mSurface) mSurface->Release();
  if (mDisplayInterface) mDisplayInterface->RemoveDDImage(this);
}

bool DDImage::Check3D(Image* theImage) {
  const DDImage* image = dynamic_cast<DDImage*>(theImage);
  return image && image->Check3D();
}

bool DDImage::Check3D() const { return mDisplayInterface && mDisplayInterface->Route().screen == this; }

bool DDImage::NeedsMemoryRoute() const {
  return mHasAlpha || mHasTrans || (mDisplayInterface && mDisplayInterface->Route().threeD);
}

// The image must have a display. Until ChooseRoute has picked a table, the one for no layout
// stands in.
const sw::Blitters& DDImage::SurfaceBlitters() const {
  const DisplayRoute& route = mDisplayInterface->Route();
  return route.blitters ? *route.blitters : sw::BlittersFor(sw::kLayoutNone, false);
}

platform::DDSurface* DDImage::GetSurface() {
  if (!mSurface) GenerateDDSurface();
  return mSurface;
}

void DDImage::ValidateSurface() { GenerateDDSurface(); }

// Example: an opaque pixel and a later transparent one both convert to 0. The first candidate, 0,
// collides, value 0 is marked as used, and the lowest free value, 1, becomes the key.
bool DDImage::ChooseColorKey(const sw::SurfaceView& view, uint32_t& key) const {
  // Keys are compared with a surface pixel's colour bits, so they are chosen among them.
  const uint32_t* bits = mBits.get();
  const size_t n = size_t(mWidth) * size_t(mHeight);
  auto colour = [&](uint32_t p) { return sw::FromARGB(p, view); };
  size_t first = 0;
  while (first < n && (bits[first] >> 24) == 255) ++first;
  key = first < n ? colour(bits[first]) : 0;
  bool collides = false;
  for (size_t i = 0; i < n && !collides; ++i) collides = (bits[i] >> 24) == 255 && colour(bits[i]) == key;
  if (!collides) return true;
  // One flag per colour value, so a mask of 0xFFFF needs 65,536 of them. The table is built only
  // after the cheap first candidate has failed.
  std::vector<bool> used(size_t(view.ColourMask()) + 1, false);
  for (size_t i = 0; i < n; ++i)
    if ((bits[i] >> 24) != 0) used[colour(bits[i])] = true;
  // Every value taken: no key can stand for the transparent pixels.
  return LowestUnused(used, key);
}

// Does nothing when a surface exists. On every failure mSurface is left null, so callers can go on
// using the memory pixels.
bool DDImage::GenerateDDSurface() {
  if (mSurface) return true;
  if (!mDisplayInterface) return false;
  CommitBits();
  if (mHasAlpha) return false;
  // Set before the surface is created and not cleared on failure, so a later PurgeBits will try
  // again to keep the image on a surface.
  mKeepOnSurface = true;
  // The rows below are copied from mBits alone, so a palette image is expanded first.
  if (HasPaletteForm()) GetBits();

  platform::SurfaceDesc desc;
  desc.dwSize = 124;
  desc.dwFlags = platform::kDescCaps | platform::kDescHeight | platform::kDescWidth;
  desc.dwWidth = uint32_t(std::max(mWidth, 0));
  desc.dwHeight = uint32_t(std::max(mHeight, 0));
  desc.dwCaps = mUseVideoMemory ? platform::kCapsVideoMemory : platform::kCapsSystemMemory;

  std::lock_guard<std::recursive_mutex> hold(mDisplayInterface->DisplayLock());
  platform::DDSurface* made = nullptr;
  if (mDisplayInterface->CreateSurface(desc, &made) < 0 || !made) return false;
  // Must be set before LockSurface, which calls GetSurface: with mSurface still null that would
  // enter this function again.
  mSurface = made;
  if (!LockSurface()) {
    // A surface that cannot be filled would show garbage: it goes, and the image stays in memory.
    mSurface->Release();
    mSurface = nullptr;
    return false;
  }
  const sw::SurfaceView view = sw::MakeView(mLockedDescription, mDisplayInterface);
  const sw::Blitters& table = SurfaceBlitters();
  bool filled = table.Draws();
  uint32_t key = 0;
  if (filled && mBits) {
    filled = !mHasTrans || ChooseColorKey(view, key);
    for (int y = 0; y < mHeight && filled; ++y)
      table.writeRow(view, 0, y, mWidth, mBits.get() + size_t(y) * size_t(mWidth), mHasTrans ? &key : nullptr);
  }
  // Both ends of the key range are the same, so exactly one colour is transparent. ReadPixels
  // later uses this key to turn those pixels back into transparent ones.
  if (filled && mHasTrans) mSurface->SetColorKey(platform::kColorKeySrcBlt, key, key);
  UnlockSurface();
  if (!filled) {
    mSurface->Release();
    mSurface = nullptr;
    return false;
  }
  return true;
}

// When neither pixels, palette nor texture data remain in memory, the surface holds the last copy
// and is read back before it goes. Any lock count dies with the surface.
void DDImage::DeleteDDSurface() {
  if (!mSurface) return;
  if (!mBits && !mColorTable && !mTextureData) GetBits();
  mSurface->Release();
  mSurface = nullptr;
  mLockDepth = 0;
}

// Pixels are fetched while the old surface still exists. The next GenerateDDSurface then creates
// one in the newly chosen kind of memory.
void DDImage::SetVideoMemory(bool wantVideoMemory) {
  if (wantVideoMemory == mUseVideoMemory) return;
  mUseVideoMemory = wantVideoMemory;
  GetBits();
  DeleteDDSurface();
}

// Ignored when the image already has a surface. The caller keeps its own reference, since another
// is added here.
void DDImage::SetSurface(platform::DDSurface* theSurface) {
  if (!theSurface || mSurface) return;
  mSurfaceAdopted = true;
  mSurface = theSurface;
  mSurface->AddRef();
  platform::SurfaceDesc desc;
  desc.dwSize = 124;
  desc.dwFlags = platform::kDescHeight | platform::kDescWidth;
  mSurface->GetSurfaceDesc(&desc);
  mWidth = int(desc.dwWidth);
  mHeight = int(desc.dwHeight);
  mLockForbidden = false;
}

void DDImage::DropMemoryCopies() {
  mBits.reset();
  mNativeAlphaData.reset();
  mRLAdditiveData.reset();
  mRLAlphaData.reset();
  mColorTable.reset();
  mColorIndices.reset();
  mColorCount = 0;
}

// Only the outermost call locks the surface; nested calls share mLockedDescription. Two successful
// locks need two UnlockSurface calls, and only the second really unlocks. May create the surface
// first.
bool DDImage::LockSurface() {
  if (Check3D()) return false;
  if (mLockDepth == 0) {
    mLockedDescription = platform::SurfaceDesc();
    mLockedDescription.dwSize = 108;
    platform::DDSurface* surface = GetSurface();
    if (!surface || surface->Lock(&mLockedDescription, platform::kLockWait) != platform::kSurfaceOk) return false;
  }
  ++mLockDepth;
  return true;
}

bool DDImage::UnlockSurface() {
  if (Check3D()) return false;
  if (mLockDepth <= 0) return false;
  if (--mLockDepth == 0 && mSurface) mSurface->Unlock();
  return true;
}

// Leaves mLockDepth alone: this renews the lock behind an existing count and does not add a nested
// one.
bool DDImage::Relock() {
  mLockedDescription = platform::SurfaceDesc();
  mLockedDescription.dwSize = 108;
  if (mSurface && mSurface->Lock(&mLockedDescription, platform::kLockWait) == platform::kSurfaceOk) return true;
  // The pixel pointer of the old lock is stale: the caller must not write through it.
  mLockedDescription = platform::SurfaceDesc();
  return false;
}

// Memory pixels win over the surface, so whoever draws on the surface must drop them or this
// returns old content. A 4 x 2 image gets 9 words, the last being the guard word. mBits is set
// only after a successful read.
uint32_t* DDImage::GetBits() {
  if (mBits) return mBits.get();
  if (!mSurface) return MemoryImage::GetBits();
  if (mLockForbidden) return nullptr;
  const size_t n = size_t(mWidth) * size_t(mHeight);
  std::unique_ptr<uint32_t[]> bits(new uint32_t[n + 1]);
  bits[n] = kGuardWord;
  if (!ReadPixels(Rect(0, 0, mWidth, mHeight), bits.get(), mWidth)) return nullptr;
  mBits = std::move(bits);
  return mBits.get();
}

// out corresponds to the corner of the uncut area. With area.x = -2 the first pixel read goes to
// out[2], and cells outside the image stay untouched.
bool DDImage::ReadPixels(const Rect& area, uint32_t* out, int outStride) {
  const Rect r = area.Intersection(Rect(0, 0, mWidth, mHeight));
  if (mLockForbidden || !LockSurface()) return false;
  const sw::SurfaceView view = sw::MakeView(mLockedDescription, mDisplayInterface);
  const sw::RowReader read = SurfaceBlitters().readRow;
  const uint32_t key = mSurface->ColorKey();
  const uint32_t* keyed = mSurface->HasColorKey() ? &key : nullptr;
  for (int y = 0; y < r.height && view.pixels; ++y)
    read(view, r.x, r.y + y, r.width, out + size_t(r.y - area.y + y) * size_t(outStride) + size_t(r.x - area.x),
         keyed);
  UnlockSurface();
  return true;
}

// No key is passed to the writer, unlike in GenerateDDSurface. The memory copies are not updated
// here.
bool DDImage::WritePixels(const Rect& area, const uint32_t* in, int inStride) {
  const Rect r = area.Intersection(Rect(0, 0, mWidth, mHeight));
  if (mLockForbidden || !LockSurface()) return false;
  const sw::SurfaceView view = sw::MakeView(mLockedDescription, mDisplayInterface);
  const sw::RowWriter write = SurfaceBlitters().writeRow;
  for (int y = 0; y < r.height && view.pixels; ++y)
    write(view, r.x, r.y + y, r.width, in + size_t(r.y - area.y + y) * size_t(inStride) + size_t(r.x - area.x),
          nullptr);
  UnlockSurface();
  return true;
}

// Changed pixels still get committed: BitsChanged drops the image's own surface, and
// GenerateDDSurface commits before making the next.
void DDImage::CommitBits() {
  if (!mSurface) MemoryImage::CommitBits();
}

// The memory pixels are the newer copy here, so the image's own surface is released without the
// read-back that DeleteDDSurface may do.
void DDImage::BitsChanged() {
  MemoryImage::BitsChanged();
  if (!mSurface) return;
  if (mSurfaceAdopted) {
    // An adopted surface (the screen) cannot be remade from the pixels: they go onto it instead.
    if (mBits) WritePixels(Rect(0, 0, mWidth, mHeight), mBits.get(), mWidth);
    return;
  }
  mSurface->Release();
  mSurface = nullptr;
  mLockDepth = 0;
}

// An adopted surface has to go before BitsChanged, which would otherwise keep it at its old size.
// The image's own surface is left for BitsChanged to release.
void DDImage::Create(int width, int height) {
  if (mSurfaceAdopted && mSurface) {
    // A surface made elsewhere keeps its own size: the image leaves it rather than outgrow it.
    mSurface->Release();
    mSurface = nullptr;
    mSurfaceAdopted = false;
    mLockDepth = 0;
  }
  mBits.reset();
  mWidth = width;
  mHeight = height;
  BitsChanged();
}

void DDImage::PurgeBits() {
  if (mSurfaceAdopted) return;
  mPurgeWanted = true;
  CommitBits();
  // In 3-D mode pixels are brought back to memory and the surface dropped before the memory image
  // purges.
  if (mApp->Is3DAccelerated()) {
    if (mSurface) {
      GetBits();
      DeleteDDSurface();
    }
    MemoryImage::PurgeBits();
    return;
  }
  // The memory copies are freed only once a surface is certain to exist, as it then holds the only
  // copy.
  if (mKeepOnSurface && GenerateDDSurface()) {
    mBits.reset();
    mColorIndices.reset();
    mColorTable.reset();
    mColorCount = 0;
    return;
  }
  MemoryImage::PurgeBits();
}

// An adopted surface stays, since it cannot be remade from the pixels. The image's own is read
// back first if it holds the last copy.
void DDImage::DeleteNativeData() {
  if (mSurfaceAdopted) return;
  MemoryImage::DeleteNativeData();
  DeleteDDSurface();
}

void DDImage::DeleteExtraBuffers() {
  if (mSurfaceAdopted) return;
  MemoryImage::DeleteExtraBuffers();
  DeleteDDSurface();
}

void DDImage::ReInit() { MemoryImage::ReInit(); }

// Drawing that has no software form here: the 3-D device for the screen in 3-D mode, else the
// memory pixels (whose change drops the stale surface).

bool DDImage::PolyFill3D(const Point* points, int count, const Rect* clip, const Color& color, int drawMode, int tx,
                         int ty) {
  // False means nothing was drawn. True means only that this is the 3-D screen, even if the
  // display has no device to draw with.
  if (!Check3D()) return false;
  if (D3DInterface* d3d = mDisplayInterface->GetD3DInterface())
    d3dforward::PolyFill3D(d3d, GetDrawGraphics(), points, count, clip, color, drawMode, tx, ty);
  return true;
}

}  // namespace Nimb
