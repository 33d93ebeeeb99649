#pragma once
// Image files to plain 32-bit pixels and back (ImageLib::Image is these decoded pixels; the
// engine's drawable surface is Nimb::Image in gfx/Image.h). Readers open their files through the
// file layer, so images may live in archives; the writers write to the disk.
#include <cstdint>
#include <string>

namespace Nimb {

class FolderIndex;

namespace ImageLib {

// Width times height pixels, row by row from the top, each 0xAARRGGBB.
class Image {
 public:
  Image() = default;
  Image(int width, int height);  // zero-filled pixels
  virtual ~Image();
  Image(const Image&) = delete;
  Image& operator=(const Image&) = delete;

  int GetWidth() const { return mWidth; }
  int GetHeight() const { return mHeight; }
  uint32_t* GetBits() { return mBits; }
  const uint32_t* GetBits() const { return mBits; }

  int mWidth = 0;
  int mHeight = 0;
  uint32_t* mBits = nullptr;
};

// Finds the file by trying ".tga", ".jpg", ".gif", ".png", ".j2k", ".jp2" in that order
// (only the named one when the name has one of them as its extension) and, when asked,
// merges an alpha companion ("_name" or "base_") into it. Null when nothing loads; the
// caller owns the result.
// Only the names the folder's index holds are opened.
Image* GetImage(const std::string& fileName, bool lookForAlphaImage = true);
// The same with the index of the file's folder already taken (see FolderIndex::Of).
Image* GetImage(const std::string& fileName, bool lookForAlphaImage, const FolderIndex& folder);

// True when the whole file was written. A failed write leaves any old file untouched.
bool WritePNGImage(const std::string& fileName, const Image* image);
bool WriteJPEGImage(const std::string& fileName, const Image* image, int quality);

// The colour given to a picture made of an alpha companion alone (0xFFFFFF at start).
uint32_t GetAlphaColor();
void SetAlphaColor(uint32_t color);

// The JPEG 2000 codec library, loaded from the program's folder; without it ".j2k" and
// ".jp2" files simply do not load. An absolute path may be given instead.
bool LoadJ2KLibrary(const std::string& path = "");
void FreeJ2KLibrary();

}  // namespace ImageLib
}  // namespace Nimb
