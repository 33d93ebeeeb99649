#pragma once
// What bitmap fonts ask of the application: error boxes, shared images by file name and
// copies of images. The application implements it; tests use their own.
#include <string>

#include "engine/gfx/SharedImageRef.h"

namespace Nimb {

class Image;
class MemoryImage;

class FontHost {
 public:
  virtual ~FontHost() = default;
  // Shows a message box (narrow text in the system's code page).
  virtual void Popup(const std::string& text) = 0;
  // The image shared under (path, variant), loading it on first use; *isNew tells whether
  // it was loaded by this call. A reference without an image when it cannot be loaded.
  virtual SharedImageRef GetSharedImage(const std::string& path, const std::string& variant, bool* isNew) = 0;
  // A new image with the same size and pixels, owned by the caller.
  virtual MemoryImage* CopyImage(Image* image) = 0;
};

}  // namespace Nimb
