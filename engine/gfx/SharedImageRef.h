#pragma once
// A handle on an image: either a counted reference to a shared image of the application, or a
// private memory image that the handle may own. Copies share the shared image but never own the
// private one.
namespace Nimb {

class Image;
class MemoryImage;
struct SharedImage;

class SharedImageRef {
 public:
  SharedImage* mSharedImage = nullptr;
  MemoryImage* mUnsharedImage = nullptr;
  bool mOwnsUnshared = false;  // the handle deletes the private image on release

  SharedImageRef() = default;
  explicit SharedImageRef(SharedImage* shared);
  SharedImageRef(const SharedImageRef& other);
  ~SharedImageRef();

  // Takes the other's shared image only: a private image is not carried over.
  SharedImageRef& operator=(const SharedImageRef& other);
  SharedImageRef& operator=(SharedImage* shared);
  SharedImageRef& operator=(MemoryImage* unshared);

  void Release();

  Image* GetImage() const;
  operator Image*() const { return GetImage(); }
  MemoryImage* GetDDImage() const;
};

}  // namespace Nimb
