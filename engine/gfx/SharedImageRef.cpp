/*
 * Keeps the count of a shared image balanced while handles are created, copied, reassigned and
 * destroyed. Taking a shared image adds a reference, and the destructor and the assignments give
 * up what was held through Release.
 */
#include "engine/gfx/SharedImageRef.h"

#include "engine/gfx/ImageHost.h"
#include "engine/gfx/MemoryImage.h"
#include "engine/gfx/SharedImage.h"

namespace Nimb {

SharedImageRef::SharedImageRef(SharedImage* shared) : mSharedImage(shared) {
  if (mSharedImage) mSharedImage->mRefCount++;
}

// mOwnsUnshared keeps its default of false here, so destroying the copy does not delete the
// private image.
SharedImageRef::SharedImageRef(const SharedImageRef& other)
    : mSharedImage(other.mSharedImage), mUnsharedImage(other.mUnsharedImage) {
  if (mSharedImage) mSharedImage->mRefCount++;
}

SharedImageRef::~SharedImageRef() { Release(); }

SharedImageRef& SharedImageRef::operator=(const SharedImageRef& other) {
  if (this == &other) return *this;
  SharedImage* shared = other.mSharedImage;
  // Counted before the release so that re-assigning the same shared image cannot drop it to 0.
  if (shared) shared->mRefCount++;
  Release();
  mSharedImage = shared;
  return *this;
}

SharedImageRef& SharedImageRef::operator=(SharedImage* shared) {
  if (shared) shared->mRefCount++;
  Release();
  mSharedImage = shared;
  return *this;
}

SharedImageRef& SharedImageRef::operator=(MemoryImage* unshared) {
  Release();
  mUnsharedImage = unshared;
  return *this;
}

void SharedImageRef::Release() {
  if (mOwnsUnshared && mUnsharedImage) delete mUnsharedImage;
  mUnsharedImage = nullptr;
  if (mSharedImage) {
    // Reaching 0 only notifies the host; the shared image is not deleted here. The atomic
    // decrement yields the new value, so one thread alone sees the last reference go.
    if (--mSharedImage->mRefCount == 0) GetImageHost()->SetSharedImagesNeedCleanup();
  }
  mSharedImage = nullptr;
}

Image* SharedImageRef::GetImage() const {
  if (mUnsharedImage) return mUnsharedImage;
  if (mSharedImage) return mSharedImage->mImage;
  return nullptr;
}

// Ignores a private image, whereas GetImage prefers it.
MemoryImage* SharedImageRef::GetDDImage() const {
  return mSharedImage ? mSharedImage->mImage : nullptr;
}

}  // namespace Nimb
