/*
 * Turns a picture name into decoded pixels. The name's extension and the folder index decide which
 * readers run, and the first one that succeeds supplies the main image. A second search through
 * the same path looks for an alpha companion, which is merged in or used alone. The readers share
 * the file opening and size helpers here, and the alpha colour is one atomic value for the whole
 * process.
 */
#include "engine/res/ImageLib.h"

#include <atomic>
#include <cctype>
#include <memory>
#include <string>

#include "engine/base/DebugOutput.h"
#include "engine/base/FolderIndex.h"
#include "engine/base/PakInterfaceBase.h"
#include "engine/res/ImageCodecs.h"

namespace Nimb {
namespace ImageLib {

// 67,108,864 pixels, which is 256 MB at four bytes each.
size_t gMaxImagePixels = size_t(1) << 26;

namespace {

std::atomic<uint32_t> gAlphaColor{0xFFFFFF};

using Reader = Image* (*)(const std::string&);

struct Format {
  const char* extension;
  Reader reader;
};

const Format kFormats[] = {
    {".tga", GetTGAImage}, {".jpg", GetJPEGImage}, {".gif", GetGIFImage},
    {".png", GetPNGImage}, {".j2k", GetJ2KImage},  {".jp2", GetJ2KImage},
};

bool EqualsNoCase(const std::string& a, const char* b) {
  size_t i = 0;
  for (; i < a.size() && b[i]; ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return i == a.size() && !b[i];
}

Image* GetMainImage(const std::string& fileName, const FolderIndex& folder) {
  std::string base = fileName, extension;
  size_t dot = fileName.rfind('.');
  size_t sep = fileName.find_last_of("\\/");
  // A dot counts only behind the last separator, so "a.b/pic" has no extension and keeps its whole
  // name as the base.
  if (dot != std::string::npos && (sep == std::string::npos || dot > sep)) {
    base = fileName.substr(0, dot);
    extension = fileName.substr(dot);
  }
  for (const Format& format : kFormats) {
    // An extension outside the table matches no entry, so such a name loads nothing.
    if (!extension.empty() && !EqualsNoCase(extension, format.extension)) continue;
    const std::string name = base + format.extension;
    if (!folder.Has(name)) continue;
    // A file that fails to decode does not end the search; a name without an extension goes on to
    // the next format.
    if (Image* image = format.reader(name)) return image;
  }
  return nullptr;
}

}  // namespace

Image::Image(int width, int height) : mWidth(width), mHeight(height) {
  mBits = new uint32_t[static_cast<size_t>(width) * static_cast<size_t>(height)]();
}

Image::~Image() { delete[] mBits; }

uint32_t GetAlphaColor() { return gAlphaColor.load(); }
void SetAlphaColor(uint32_t color) { gAlphaColor.store(color); }

long BytesLeft(PFILE* file) {
  // The position is put back after measuring, so a reader can call this in the middle of a file. A
  // failed seek or tell counts as nothing left.
  long here = p_ftell(file);
  if (here < 0 || p_fseek(file, 0, SEEK_END) != 0) return 0;
  long end = p_ftell(file);
  p_fseek(file, here, SEEK_SET);
  return end > here ? end - here : 0;
}

PFILE* OpenImageFile(const std::string& fileName) {
  PFILE* f = p_fopen(fileName.c_str(), "rb");
  if (!f) return nullptr;
  const long size = BytesLeft(f);
  if (size > kMaxImageFileBytes) {
    p_fclose(f);
    OutputErrorText("[image] error: " + fileName + ": " + std::to_string(size) +
                    " bytes, larger than a picture file can be (" + std::to_string(kMaxImageFileBytes) + ")\n");
    return nullptr;
  }
  return f;
}

Image* GetImage(const std::string& fileName, bool lookForAlphaImage) {
  return GetImage(fileName, lookForAlphaImage, FolderIndex::Of(fileName));
}

Image* GetImage(const std::string& fileName, bool lookForAlphaImage, const FolderIndex& folder) {
  std::unique_ptr<Image> image(GetMainImage(fileName, folder));
  if (!lookForAlphaImage) return image.release();

  std::unique_ptr<Image> alpha;
  size_t sep = fileName.find_last_of("\\/");
  size_t nameStart = sep == std::string::npos ? 0 : sep + 1;
  // For "art/pic.png" this tries "art/_pic.png", then "art/pic_" in every format, because only the
  // second name drops the extension. Passing false stops the companion from looking for a
  // companion of its own.
  std::string underscored = fileName.substr(0, nameStart) + "_" + fileName.substr(nameStart);
  alpha.reset(GetImage(underscored, false, folder));
  if (!alpha) {
    std::string base = fileName;
    size_t dot = fileName.rfind('.');
    if (dot != std::string::npos && (sep == std::string::npos || dot > sep)) base.resize(dot);
    alpha.reset(GetImage(base + "_", false, folder));
  }
  if (!alpha) return image.release();

  if (image) {
    // A companion of another size is ignored and the picture keeps the alpha it was decoded with.
    if (image->mWidth == alpha->mWidth && image->mHeight == alpha->mHeight) {
      size_t count = static_cast<size_t>(image->mWidth) * static_cast<size_t>(image->mHeight);
      for (size_t i = 0; i < count; ++i)
        image->mBits[i] = (image->mBits[i] & 0x00FFFFFF) | ((alpha->mBits[i] & 0xFF) << 24);
    }
    return image.release();
  }
  // The companion alone: its blue channel becomes the alpha of the alpha colour.
  const uint32_t color = GetAlphaColor();
  size_t count = static_cast<size_t>(alpha->mWidth) * static_cast<size_t>(alpha->mHeight);
  // A grey of 0xFF404040 with the colour 0xFFFFFF becomes 0x40FFFFFF. The colour is OR-ed in
  // whole, so its top byte has to be zero for the alpha to come through unchanged.
  for (size_t i = 0; i < count; ++i) alpha->mBits[i] = ((alpha->mBits[i] & 0xFF) << 24) | color;
  return alpha.release();
}

}  // namespace ImageLib
}  // namespace Nimb
