// The texture record of a memory image: planning the piece grid, making the textures and
// uploading the pixels.
#include "engine/gfx/TextureData.h"

#include <algorithm>
#include <cstring>

#include "engine/gfx/D3DCheck.h"
#include "engine/gfx/MemoryImage.h"
#include "engine/gfx/TextureSizes.h"

namespace Nimb {

// Any code other than the two 16-bit ones gets the 32-bit format.
platform::Format3D FormatCodeToD3D(int formatCode) {
  switch (formatCode) {
    case kTextureFormatA4R4G4B4: return platform::Format3D::A4R4G4B4;
    case kTextureFormatR5G6B5: return platform::Format3D::R5G6B5;
    default: return platform::Format3D::A8R8G8B8;
  }
}

TextureData::~TextureData() { ReleaseTextures(); }

// Empties the piece list as well as the textures, so PlanPieces has to run before pieces can be
// used again.
void TextureData::ReleaseTextures() {
  mTextures.clear();
  mTexMemSize = 0;
}

// Cuts the image into a grid of equal pieces, with separately fitted sizes for the right column,
// the bottom row and the corner where they meet. If the fit gives pieces 256 wide, an image 300
// wide takes two columns, the second covering the remaining 44 pixels.
void TextureData::PlanPieces(MemoryImage* image) {
  const int W = image->mWidth, H = image->mHeight, flags = image->mTextureFlags;
  int pw = W, ph = H;
  FitTextureSize(pw, ph, false, flags);
  int rw = pw, rh = ph;
  if (W % pw > 0) {
    rw = W % pw;
    FitTextureSize(rw, rh, true, flags);
  }
  int bw = pw, bh = ph;
  if (H % ph > 0) {
    bh = H % ph;
    FitTextureSize(bw, bh, true, flags);
  }
  // The corner starts from the right column's width and the bottom row's height, as it has to
  // cover the remainder both ways.
  int cw = rw, ch = bh;
  FitTextureSize(cw, ch, true, flags);

  mTexPieceWidth = pw;
  mTexPieceHeight = ph;
  mTexVecWidth = W > 0 ? (W + pw - 1) / pw : 0;
  mTexVecHeight = H > 0 ? (H + ph - 1) / ph : 0;
  // The new pieces hold no textures yet; CreateTextures fills them in.
  mTextures.assign(size_t(mTexVecWidth) * size_t(mTexVecHeight), TexturePiece());
  for (TexturePiece& p : mTextures) p.mWidth = pw, p.mHeight = ph;
  if (mTextures.empty()) {
    mMaxTotalU = mMaxTotalV = 0;
    return;
  }
  // The order matters: the bottom row overwrites the size the right column gave the corner, and
  // the corner's own size is set last.
  for (int r = 0; r < mTexVecHeight; ++r) {
    TexturePiece& p = mTextures[size_t(r) * mTexVecWidth + (mTexVecWidth - 1)];
    p.mWidth = rw, p.mHeight = rh;
  }
  for (int c = 0; c < mTexVecWidth; ++c) {
    TexturePiece& p = mTextures[size_t(mTexVecHeight - 1) * mTexVecWidth + c];
    p.mWidth = bw, p.mHeight = bh;
  }
  mTextures.back().mWidth = cw;
  mTextures.back().mHeight = ch;
  // The image's extent in whole pieces, which can exceed 1: 300 pixels over pieces of 256 give
  // about 1.17.
  mMaxTotalU = float(W) / float(pw);
  mMaxTotalV = float(H) / float(ph);
}

void TextureData::CreateTextures(MemoryImage* image, platform::Device3D* device) {
  image->DeleteSWBuffers();
  image->CommitBits();

  const int supported = GetTextureLimits().supportedFormats;
  // R5G6B5 has no alpha bits, so only an image with neither alpha nor transparency may take it.
  // A4R4G4B4 is considered only if that was not chosen and the image's flags allow it.
  int format = kTextureFormatA8R8G8B8;
  if (!image->mHasAlpha && !image->mHasTrans && (supported & kTextureFormatR5G6B5) &&
      !(image->mTextureFlags & kTextureFlagNoR5G6B5))
    format = kTextureFormatR5G6B5;
  if (format == kTextureFormatA8R8G8B8 && (image->mTextureFlags & kTextureFlagAllowA4R4G4B4) &&
      (supported & kTextureFormatA4R4G4B4))
    format = kTextureFormatA4R4G4B4;

  // While size, format and flags stay the same, the existing textures are kept and only their
  // pixels are copied again.
  bool makeNew = false;
  if (mWidth != image->mWidth || mHeight != image->mHeight || mPixelFormat != format ||
      mImageFlags != image->mTextureFlags) {
    ReleaseTextures();
    mPixelFormat = format;
    mImageFlags = image->mTextureFlags;
    PlanPieces(image);
    makeNew = true;
  }
  // A record left without textures by an earlier failure makes them now.
  for (const TexturePiece& p : mTextures)
    if (!p.mTexture) makeNew = true;

  const int bytesPerTexel = format == kTextureFormatA8R8G8B8 ? 4 : 2;
  // Walks the image row by row, the order in which PlanPieces lays out the pieces, so index and
  // position stay in step.
  size_t index = 0;
  for (int y = 0; y < image->mHeight; y += mTexPieceHeight) {
    for (int x = 0; x < image->mWidth; x += mTexPieceWidth, ++index) {
      if (index >= mTextures.size()) break;
      TexturePiece& piece = mTextures[index];
      if (makeNew && !piece.mTexture) {
        piece.mTexture = CreateTexture(device, piece.mWidth, piece.mHeight, format);
        if (!piece.mTexture) {
          // Marks the record as unfinished: the next Refresh comes back here, finds the format
          // different and starts over with a new grid.
          mPixelFormat = kTextureFormatNone;
          return;
        }
        mTexMemSize += piece.mWidth * piece.mHeight * bytesPerTexel;
      }
      CopyImageToTexture(piece.mTexture.get(), image, x, y, piece.mWidth, piece.mHeight, format);
    }
  }
  // Recorded only after the loop, so a return on failure does not make the record look current.
  // mChangeCount tells Refresh which state of the pixels was uploaded.
  mWidth = image->mWidth;
  mHeight = image->mHeight;
  mChangeCount = image->mChangeCount;
  mPixelFormat = format;
}

// Costs only a few comparisons when nothing has changed, so it can be called before each use.
void TextureData::Refresh(MemoryImage* image, platform::Device3D* device) {
  if (mPixelFormat == kTextureFormatNone || mWidth != image->mWidth || mHeight != image->mHeight ||
      mChangeCount != image->mChangeCount || mImageFlags != image->mTextureFlags)
    CreateTextures(image, device);
}

// Finds the piece that holds image point (x, y). On entry width and height are the size wanted; on
// return they are the part this piece covers, so a caller can step on by them to the next piece.
// The grid must have been planned, since the piece size is a divisor.
platform::Texture3D* TextureData::GetPieceTexture(int x, int y, int& width, int& height, float& u1, float& v1,
                                                  float& u2, float& v2) const {
  const int column = x / mTexPieceWidth, row = y / mTexPieceHeight;
  const size_t index = size_t(row) * size_t(mTexVecWidth) + size_t(column);
  // The sign needs its own test, because division rounds towards zero: x = -5 would land in column
  // 0.
  if (x < 0 || y < 0 || column >= mTexVecWidth || row >= mTexVecHeight || index >= mTextures.size()) {
    width = height = 0;
    u1 = v1 = u2 = v2 = 0;
    return nullptr;
  }
  const TexturePiece& piece = mTextures[index];
  const int lx = x % mTexPieceWidth, ly = y % mTexPieceHeight;
  // A point past a short edge piece lies outside the image.
  if (lx >= piece.mWidth || ly >= piece.mHeight) {
    width = height = 0;
    u1 = v1 = u2 = v2 = 0;
    return nullptr;
  }
  // With pieces 256 wide, x = 300 and a width of 300, the point is 44 into the second piece; the
  // width is cut to 212, and u runs from 44/256 to 1.
  const int right = std::min(lx + width, piece.mWidth);
  const int bottom = std::min(ly + height, piece.mHeight);
  width = right - lx;
  height = bottom - ly;
  // Divided by this piece's own size, because edge pieces can be smaller than the grid's step.
  u1 = float(lx) / float(piece.mWidth);
  v1 = float(ly) / float(piece.mHeight);
  u2 = float(right) / float(piece.mWidth);
  v2 = float(bottom) / float(piece.mHeight);
  return piece.mTexture.get();
}

// Returns null without a device, when stage 0 cannot be unbound, or when creation fails. The
// texture has a single level, the one CopyImageToTexture fills.
std::shared_ptr<platform::Texture3D> CreateTexture(platform::Device3D* device, int width, int height,
                                                   int formatCode) {
  if (!device) return nullptr;
  if (D3DCheckError(device->SetTexture(0, nullptr), "SetTexture NULL")) return nullptr;
  std::shared_ptr<platform::Texture3D> texture;
  const platform::Result3D r = device->CreateTexture(uint32_t(width), uint32_t(height), 1, 0,
                                                     FormatCodeToD3D(formatCode), platform::Pool3D::Managed, &texture);
  if (platform::Failed3D(r)) return nullptr;
  return texture;
}

void CopyImageToTexture(platform::Texture3D* texture, MemoryImage* image, int x, int y, int tw, int th,
                        int formatCode) {
  if (!texture) return;
  platform::LockedRect3D locked;
  if (D3DCheckError(texture->LockRect(0, &locked, nullptr, 0), "Lock Texture")) return;
  // The piece may reach past the image's edge, so only the part inside the image is copied.
  const int w = std::min(image->mWidth - x, tw), h = std::min(image->mHeight - y, th);
  // Where the texture is larger than the copied part, the last column and row are repeated once,
  // so that filtering at the image's edge blends with the same colour rather than with unset
  // texels. With 44 columns copied into 64, column 44 repeats column 43.
  const bool padRight = w < tw, padBottom = h < th;
  if (w > 0 && h > 0) {
    const bool palette = image->HasPaletteForm();
    const uint32_t* bits = palette ? nullptr : image->GetBits();
    const uint32_t* table = image->mColorTable.get();
    const uint8_t* indices = image->mColorIndices.get();
    uint8_t* base = static_cast<uint8_t*>(locked.bits);
    for (int row = 0; row < h; ++row) {
      const size_t src = size_t(y + row) * size_t(image->mWidth) + size_t(x);
      // Texture rows lie pitch bytes apart, which can be more than their texels take up.
      uint8_t* dest = base + size_t(row) * size_t(locked.pitch);
      auto pixel = [&](int col) { return palette ? table[indices[src + size_t(col)]] : bits[src + size_t(col)]; };
      if (formatCode == kTextureFormatA8R8G8B8) {
        uint32_t* d = reinterpret_cast<uint32_t*>(dest);
        for (int col = 0; col < w; ++col) d[col] = pixel(col);
        if (padRight) d[w] = d[w - 1];
      } else {
        uint16_t* d = reinterpret_cast<uint16_t*>(dest);
        for (int col = 0; col < w; ++col)
          d[col] = formatCode == kTextureFormatA4R4G4B4 ? ToA4R4G4B4(pixel(col)) : ToR5G6B5(pixel(col));
        if (padRight) d[w] = d[w - 1];
      }
    }
    // Copies the whole pitch, so the padded texel at the right end is repeated too and the corner
    // is filled.
    if (padBottom) std::memcpy(base + size_t(h) * size_t(locked.pitch), base + size_t(h - 1) * size_t(locked.pitch),
                               size_t(locked.pitch));
  }
  // Reached even when nothing was copied, because the lock has been taken by then.
  D3DCheckError(texture->UnlockRect(0), "Texture Unlock");
}

}  // namespace Nimb
