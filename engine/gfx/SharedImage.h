#pragma once
// The application's record of one image shared by name: the image and its reference count.
// The application owns the record and deletes the image once nothing refers to it.

namespace Nimb {

class MemoryImage;

struct SharedImage {
  MemoryImage* mImage = nullptr;
  int mRefCount = 0;
};

}  // namespace Nimb
