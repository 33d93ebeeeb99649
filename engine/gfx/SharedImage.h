#pragma once
// The application's record of one image shared by name: the image and its reference count.
// The application owns the record and deletes the image once nothing refers to it. The count
// is atomic: references are taken and dropped on the loading threads as well as the main one.
#include <atomic>

namespace Nimb {

class MemoryImage;

struct SharedImage {
  MemoryImage* mImage = nullptr;
  std::atomic<int> mRefCount{0};
};

}  // namespace Nimb
