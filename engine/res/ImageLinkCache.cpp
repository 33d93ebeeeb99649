/*
 * Hands out pictures that show a rectangle of a shared texture. A request goes from the picture's
 * name to its link, from the link to a resolved path, and from there to a texture that is decoded
 * on first use. Every picture handed out adds one to the texture's count, and ReleaseLink takes it
 * off again. The texture table and the count table must change together under the lock, since one
 * is keyed by path and the other by pointer.
 */
#include "engine/res/ImageLinkCache.h"

#include "engine/base/FolderIndex.h"
#include "engine/base/PakInterfaceBase.h"
#include "engine/gfx/MemoryImage.h"
#include "engine/res/ImageLib.h"

namespace Nimb {

namespace {
constexpr int kMaxImageLinkBytes = 1024;
}

ImageLinkCache& ImageLinkCache::Get() {
  static ImageLinkCache cache;
  return cache;
}

MemoryImage* ImageLinkCache::GetLinkedImage(const std::string& imageName, bool commitBits) {
  return GetLinkedImage(imageName, commitBits, FolderIndex::Of(imageName));
}

MemoryImage* ImageLinkCache::GetLinkedImage(const std::string& imageName, bool commitBits, const FolderIndex& folder) {
  const std::string linkName = GetImageLinkFileName(imageName);
  // Held through file reading and decoding too, so two threads asking for the same texture cannot
  // both decode it; other requests wait meanwhile.
  std::lock_guard<std::mutex> hold(mLock);
  auto link = mLinks.find(linkName);
  if (link == mLinks.end()) {
    // A missing link is not remembered, so the folder index is asked again next time.
    if (!folder.Has(linkName)) return nullptr;
    PFILE* f = p_fopen(linkName.c_str(), "rb");
    if (!f) return nullptr;
    char buffer[kMaxImageLinkBytes];
    size_t n = p_fread(buffer, 1, kMaxImageLinkBytes, f);
    p_fclose(f);
    link = mLinks.emplace(linkName, ImageLink()).first;
    ParseImageLink(std::string(buffer, n), &link->second);
  }
  std::string path;
  // A link without a texture line is kept as well; its empty path fails here on each request.
  if (!ResolveImageLinkTexture(imageName, link->second.mTexturePath, &path)) return nullptr;

  MemoryImage* texture;
  auto found = mTextures.find(path);
  if (found != mTextures.end()) {
    texture = found->second.get();
    // The texture stays as its first request made it, so commitBits has no effect on this path.
    ++mTextureUses[texture].second;
  } else {
    std::unique_ptr<ImageLib::Image> decoded(ImageLib::GetImage(path, true));
    if (!decoded) return nullptr;
    auto made = std::make_shared<MemoryImage>();
    made->SetBits(decoded->mBits, decoded->mWidth, decoded->mHeight, commitBits);
    made->mFilePath = path;
    texture = made.get();
    mTextures[path] = std::move(made);
    // The count starts at one for the picture made below. Earlier failures return before either
    // table has an entry for this texture.
    mTextureUses[texture] = {path, 1};
  }
  auto* picture = new MemoryImage();
  const ImageLink& l = link->second;
  picture->link_to_texture(texture, Rect(l.mX, l.mY, l.mWidth, l.mHeight));
  picture->mHoldsLinkRef = true;
  return picture;
}

void ImageLinkCache::ReleaseLink(Image* texture) {
  // The mutex is not recursive, so a destructor that came back into this cache while it was held
  // would deadlock.
  std::shared_ptr<MemoryImage> freed;  // destroyed after the lock is let go
  {
    std::lock_guard<std::mutex> hold(mLock);
    auto it = mTextureUses.find(texture);
    // A texture the cache does not know, including one forgotten by Clear, is ignored.
    if (it == mTextureUses.end()) return;
    if (--it->second.second > 0) return;
    auto tex = mTextures.find(it->second.first);
    if (tex != mTextures.end()) {
      freed = std::move(tex->second);
      mTextures.erase(tex);
    }
    mTextureUses.erase(it);
  }
}

void ImageLinkCache::AddLinkReference(Image* texture) {
  std::lock_guard<std::mutex> hold(mLock);
  auto it = mTextureUses.find(texture);
  if (it != mTextureUses.end()) ++it->second.second;
}

int ImageLinkCache::GetUseCount(const std::string& texturePath) {
  std::lock_guard<std::mutex> hold(mLock);
  auto tex = mTextures.find(texturePath);
  if (tex == mTextures.end()) return 0;
  auto it = mTextureUses.find(tex->second.get());
  return it == mTextureUses.end() ? 0 : it->second.second;
}

void ImageLinkCache::Clear() {
  // Swapped out for the same reason as in ReleaseLink: the textures are destroyed when the
  // function ends, after the lock is released.
  std::map<std::string, std::shared_ptr<MemoryImage>> textures;
  {
    std::lock_guard<std::mutex> hold(mLock);
    mLinks.clear();
    textures.swap(mTextures);
    mTextureUses.clear();
  }
}

}  // namespace Nimb
