// The device objects the interface keeps track of: image textures, render-target images,
// resources and the vertex-buffer pool, and their release before a reset or at shut-down.
#include <algorithm>
#include <mutex>
#include <typeinfo>

#include "engine/gfx/D3DCheck.h"
#include "engine/gfx/D3DHost.h"
#include "engine/gfx/D3DInterface.h"
#include "engine/gfx/D3DResource.h"
#include "engine/gfx/MemoryImage.h"
#include "engine/gfx/RTImage.h"
#include "engine/gfx/TextureData.h"
#include "engine/gfx/TextureSizes.h"
#include "engine/gfx/VertexBuffer.h"

namespace Nimb {

bool D3DInterface::CreateImageTexture(MemoryImage* image) {
  if (!image || !mD3DDevice) return false;
  platform::Texture3D* render = static_cast<platform::Texture3D*>(image->GetRenderTexture());
  if (render && IsPowerOfTwo(image->mWidth) && IsPowerOfTwo(image->mHeight)) {
    if (!image->mTextureData) {
      RTImage* rt = dynamic_cast<RTImage*>(image);
      TextureData* td = new TextureData;
      td->mWidth = image->mWidth;
      td->mHeight = image->mHeight;
      td->mPixelFormat = kTextureFormatA8R8G8B8;
      td->mTexVecWidth = td->mTexVecHeight = 1;
      td->mTexPieceWidth = image->mWidth;
      td->mTexPieceHeight = image->mHeight;
      td->mMaxTotalU = td->mMaxTotalV = 1.0f;
      TexturePiece piece;
      piece.mTexture = rt ? rt->GetRenderTextureRef() : nullptr;
      piece.mWidth = image->mWidth;
      piece.mHeight = image->mHeight;
      td->mTextures.push_back(piece);
      image->mTextureData = td;
    }
    return true;
  }
  bool purge = false, first = false;
  if (!image->mTextureData) {
    image->mTextureData = new TextureData;
    purge = image->mPurgeWanted;
    first = true;
    std::lock_guard<std::recursive_mutex> lock(GetD3DHost()->DisplayLock());
    mImageSet.insert(image);
  }
  image->mTextureData->Refresh(image, mD3DDevice.get());
  image->mTextureData->mDrawnInRound = mDrawingRound;
  if (purge) image->PurgeBits();
  // A picture's first texture of 32-bit texels is the picture itself, and one whose source can
  // make its pixels again needs no copy beside its texture: its memory copy goes. One changed
  // later keeps its copy, so a picture drawn into again and again is not read back from the
  // device each time. Only plain memory images: a surface keeps its own.
  else if (typeid(*image) == typeid(MemoryImage)) {
    if (first) image->DropBitsHeldByTexture();
    else image->DropBitsReadBack();
  }
  return image->mTextureData->mPixelFormat != kTextureFormatNone;
}

void D3DInterface::KeepPixels(MemoryImage* image) {
  // A picture its source can make again is left to it (exact, where a 16-bit texture is not).
  if (image->mBits || image->HasPaletteForm() || image->mNativeAlphaData || image->HasPixelSource() ||
      !image->mTextureData)
    return;
  const size_t n = size_t(std::max(image->mWidth, 0)) * size_t(std::max(image->mHeight, 0));
  image->mBits.reset(new uint32_t[n + 1]);
  image->mBits[n] = MemoryImage::kGuardWord;
  if (!CopyTextureToBits(image)) std::fill(image->mBits.get(), image->mBits.get() + n, 0u);
}

void D3DInterface::RemoveImageTexture(MemoryImage* image) {
  if (!image || !image->mTextureData) return;
  KeepPixels(image);
  delete image->mTextureData;
  image->mTextureData = nullptr;
  std::lock_guard<std::recursive_mutex> lock(GetD3DHost()->DisplayLock());
  mImageSet.erase(image);
}

size_t D3DInterface::EndDrawingRound() {
  size_t freed = 0;
  std::lock_guard<std::recursive_mutex> lock(GetD3DHost()->DisplayLock());
  for (auto it = mImageSet.begin(); it != mImageSet.end();) {
    MemoryImage* image = *it;
    TextureData* td = image->mTextureData;
    // Only a picture its source makes again exactly: any other would need its texels read back.
    if (mDrawingRound - td->mDrawnInRound < kRoundsKeptUndrawn || typeid(*image) != typeid(MemoryImage) ||
        !image->HasPixelSource()) {
      ++it;
      continue;
    }
    freed += size_t(td->mTexMemSize);
    delete td;
    image->mTextureData = nullptr;
    it = mImageSet.erase(it);
  }
  ++mDrawingRound;
  return freed;
}

void D3DInterface::ForgetImage(MemoryImage* image) {
  if (!image) return;
  delete image->mTextureData;
  image->mTextureData = nullptr;
  std::lock_guard<std::recursive_mutex> lock(GetD3DHost()->DisplayLock());
  mImageSet.erase(image);
}

bool D3DInterface::CopyTextureToBits(MemoryImage* image) {
  TextureData* td = image ? image->mTextureData : nullptr;
  if (!td || td->mChangeCount != image->mChangeCount || !image->mBits) return false;
  uint32_t* bits = image->mBits.get();
  for (int i = 0; i < td->mTexVecHeight; ++i) {
    for (int j = 0; j < td->mTexVecWidth; ++j) {
      const TexturePiece& piece = td->mTextures[size_t(i) * size_t(td->mTexVecWidth) + size_t(j)];
      if (!piece.mTexture) return false;
      platform::LockedRect3D locked;
      // Read only: the texels come back from the device and nothing goes up again.
      if (D3DCheckError(piece.mTexture->LockRect(0, &locked, nullptr, platform::kLockReadOnly), "Lock Texture"))
        return false;
      const int x0 = j * td->mTexPieceWidth, y0 = i * td->mTexPieceHeight;
      const int w = std::min(piece.mWidth, image->mWidth - x0), h = std::min(piece.mHeight, image->mHeight - y0);
      for (int row = 0; row < h; ++row) {
        const uint8_t* src = static_cast<const uint8_t*>(locked.bits) + size_t(row) * size_t(locked.pitch);
        uint32_t* dest = bits + size_t(y0 + row) * size_t(image->mWidth) + size_t(x0);
        for (int col = 0; col < w; ++col) {
          switch (td->mPixelFormat) {
            case kTextureFormatA8R8G8B8: dest[col] = reinterpret_cast<const uint32_t*>(src)[col]; break;
            case kTextureFormatA4R4G4B4: dest[col] = FromA4R4G4B4(reinterpret_cast<const uint16_t*>(src)[col]); break;
            case kTextureFormatR5G6B5: dest[col] = FromR5G6B5(reinterpret_cast<const uint16_t*>(src)[col]); break;
            default: break;
          }
        }
      }
      D3DCheckError(piece.mTexture->UnlockRect(0), "Texture Unlock");
    }
  }
  return true;
}

void D3DInterface::AddRTImage(RTImage* image) { mRTImageSet.insert(image); }

void D3DInterface::RemoveRTImage(RTImage* image) { mRTImageSet.erase(image); }

void D3DInterface::AddResource(Resource* resource) { mResources.push_back(resource); }

void D3DInterface::RemoveResource(Resource* resource) { mResources.remove(resource); }

void D3DInterface::ReleaseDeviceObjects() {
  const std::set<MemoryImage*> images = mImageSet;
  for (MemoryImage* image : images) {
    // Pixels given up for the textures come back before the textures go.
    KeepPixels(image);
    delete image->mTextureData;
    image->mTextureData = nullptr;
  }
  mImageSet.clear();
  const std::set<RTImage*> targets = mRTImageSet;
  for (RTImage* image : targets) {
    delete image->mTextureData;
    image->mTextureData = nullptr;
    image->cleanup();
  }
  mRTImageSet.clear();
  for (Resource* resource : std::list<Resource*>(mResources)) resource->InvalidateDeviceObjects();
  mVertexBufferPool.clear();
}

void D3DInterface::Cleanup() {
  ReleaseDeviceObjects();
  if (mD3DDevice) mD3DDevice.reset();
  mSceneBegun = false;
  mSceneDepth = 0;
}

}  // namespace Nimb
