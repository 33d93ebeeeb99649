// PNG through libpng: every file comes out as 8-bit blue, green, red, alpha pixels.
#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>

#include "engine/base/DebugOutput.h"
#include "engine/base/PakInterfaceBase.h"
#include "engine/res/ImageCodecs.h"
#include "platform/FileWrite.h"

namespace Nimb {
namespace ImageLib {

bool gIgnorePngChecksums = false;

namespace {

// Text, profile and other metadata chunks are kept in memory by libpng while the header is
// read; these bound them (our files carry almost none) so that a file of many large
// compressed chunks cannot take hundreds of megabytes.
constexpr int kMaxCachedChunks = 32;

void ReadData(png_structp png, png_bytep data, png_size_t length) {
  PFILE* f = static_cast<PFILE*>(png_get_io_ptr(png));
  if (p_fread(data, 1, static_cast<int>(length), f) != length) png_error(png, "Read Error");
}

// Problems are reported with the file they are about.
void Report(png_structp png, const char* kind, png_const_charp message) {
  const std::string* name = static_cast<const std::string*>(png_get_error_ptr(png));
  OutputErrorText(std::string("[png] ") + kind + ": " + (name ? *name : std::string("?")) + ": " + message + "\n");
}

void OnError(png_structp png, png_const_charp message) {
  Report(png, "error", message);
  png_longjmp(png, 1);
}

void OnWarning(png_structp png, png_const_charp message) {
  // libpng only warns of a chunk longer than the set limit, then allocates it all the same:
  // such a chunk ends the read instead.
  if (std::strstr(message, "chunk data is too large")) png_error(png, message);
  Report(png, "warning", message);
}

// Deflate packs at most about 1032 bytes into one, and a row of the smallest pixels holds
// 8 of them per byte: a header promising more pixels than that is lying.
size_t MostPixelsFrom(long bytesLeft) { return static_cast<size_t>(bytesLeft) * 1032u * 8u; }

// Everything touched after setjmp is plain data, so a longjmp out of libpng skips no
// destructor.
Image* ReadPNG(PFILE* f, const std::string& fileName) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, const_cast<std::string*>(&fileName), OnError,
                                           OnWarning);
  if (!png) return nullptr;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    return nullptr;
  }
  Image* volatile image = nullptr;
  png_bytep* volatile rows = nullptr;
  if (setjmp(png_jmpbuf(png))) {
    delete[] rows;
    delete image;
    png_destroy_read_struct(&png, &info, nullptr);
    return nullptr;
  }
  png_set_read_fn(png, f, ReadData);
  png_set_chunk_cache_max(png, kMaxCachedChunks);
  // No chunk is longer than the file holds, nor than the limit (0 would mean no limit).
  const png_alloc_size_t fileBytes = static_cast<png_alloc_size_t>(std::max(1L, BytesLeft(f)));
  png_set_chunk_malloc_max(png, std::min<png_alloc_size_t>(kMaxPngChunkBytes, fileBytes));
  if (gIgnorePngChecksums) {
    png_set_crc_action(png, PNG_CRC_QUIET_USE, PNG_CRC_QUIET_USE);
#ifdef PNG_IGNORE_ADLER32
    png_set_option(png, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
#endif
  }
  png_read_info(png, info);
  png_uint_32 width = 0, height = 0;
  int bitDepth = 0, colorType = 0, interlace = 0;
  png_get_IHDR(png, info, &width, &height, &bitDepth, &colorType, &interlace, nullptr, nullptr);
  size_t pixels = static_cast<size_t>(width) * height;
  if (pixels == 0 || pixels > gMaxImagePixels || pixels > MostPixelsFrom(BytesLeft(f))) png_error(png, "Too big");

  png_set_expand(png);
  png_set_expand(png);
  // Sixteen-bit channels would not fit a 32-bit pixel; interlaced files need their passes.
  png_set_strip_16(png);
  png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
  png_set_gray_to_rgb(png);
  png_set_bgr(png);
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  if (png_get_rowbytes(png, info) != static_cast<size_t>(width) * 4) png_error(png, "Unexpected row size");

  image = new Image(static_cast<int>(width), static_cast<int>(height));
  rows = new png_bytep[height];
  for (png_uint_32 y = 0; y < height; ++y) rows[y] = reinterpret_cast<png_bytep>(image->mBits + static_cast<size_t>(y) * width);
  png_read_image(png, rows);
  png_read_end(png, nullptr);
  delete[] rows;
  png_destroy_read_struct(&png, &info, nullptr);
  return image;
}

bool WritePNG(FILE* fp, const Image* image) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, fp);
  png_color_8 sig = {8, 8, 8, 8, 8};
  png_set_sBIT(png, info, &sig);
  png_set_bgr(png);
  png_set_IHDR(png, info, static_cast<png_uint_32>(image->mWidth), static_cast<png_uint_32>(image->mHeight), 8,
               PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < image->mHeight; ++y) {
    png_bytep row = reinterpret_cast<png_bytep>(const_cast<uint32_t*>(image->mBits) + static_cast<size_t>(y) * image->mWidth);
    png_write_rows(png, &row, 1);
  }
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

Image* GetPNGImage(const std::string& fileName) {
  PFILE* f = OpenImageFile(fileName);
  if (!f) return nullptr;
  Image* image = ReadPNG(f, fileName);
  p_fclose(f);
  return image;
}

bool WritePNGImage(const std::string& fileName, const Image* image) {
  if (!image || image->mWidth <= 0 || image->mHeight <= 0 || !image->mBits) return false;
  std::string temp;
  FILE* fp = platform::OpenTempForWrite(fileName, &temp);
  if (!fp) return false;
  bool ok = WritePNG(fp, image);
  return platform::FinishTempWrite(fp, temp, fileName, ok);
}

}  // namespace ImageLib
}  // namespace Nimb
