#pragma once
// Pictures that are rectangles of shared textures: each texture is decoded once, shared by
// every picture linking into it, counted, and freed with the last such picture. Link files
// are read once and kept for the run. Any thread may ask; one lock guards the tables.
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>

#include "engine/res/ImageLink.h"

namespace Nimb {

class FolderIndex;
class Image;
class MemoryImage;

class ImageLinkCache {
 public:
  // The process-wide cache.
  static ImageLinkCache& Get();

  // A new picture linked into its texture, owned by the caller; null when the image has
  // no readable link file, the link leaves the working folder, or the texture cannot be
  // decoded. The picture gives its texture use back when it is destroyed (through the
  // image host's ReleaseTexture, which the application routes to ReleaseLink).
  MemoryImage* GetLinkedImage(const std::string& imageName, bool commitBits);
  // The same with the index of the image's folder already taken (see FolderIndex::Of).
  MemoryImage* GetLinkedImage(const std::string& imageName, bool commitBits, const FolderIndex& folder);
  // Gives one use of the texture back; the last one frees it.
  void ReleaseLink(Image* texture);
  // One more use, for a copy of a linked picture.
  void AddLinkReference(Image* texture);

  // The number of pictures using the texture at that resolved path (0 when not loaded).
  int GetUseCount(const std::string& texturePath);
  // Forgets everything (tests; at exit the cache goes with the process).
  void Clear();

 private:
  std::mutex mLock;
  std::map<std::string, ImageLink> mLinks;  // by link file name
  std::map<std::string, std::shared_ptr<MemoryImage>> mTextures;  // by resolved path
  std::map<Image*, std::pair<std::string, int>> mTextureUses;      // path and use count
};

}  // namespace Nimb
