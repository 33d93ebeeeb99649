// JPEG through libjpeg, reading through the file layer.
#include <cstdio>
// jpeglib.h needs size_t and FILE declared first.
#include <jpeglib.h>
#include <jerror.h>

#include <csetjmp>

#include "engine/base/PakInterfaceBase.h"
#include "engine/res/ImageCodecs.h"
#include "platform/FileWrite.h"

namespace Nimb {
namespace ImageLib {

namespace {

constexpr int kBlockSize = 4096;

// base must stay the first member: libjpeg keeps only a pointer to it, and ErrorExit casts that
// pointer back to reach jump.
struct ErrorManager {
  jpeg_error_mgr base;
  jmp_buf jump;
};

void ErrorExit(j_common_ptr cinfo) {
  (*cinfo->err->output_message)(cinfo);
  // libjpeg requires that error_exit never return; this lands in the setjmp branch of ReadJPEG or
  // WriteJPEG, which frees what was made so far.
  longjmp(reinterpret_cast<ErrorManager*>(cinfo->err)->jump, 1);
}

// The input state behind cinfo.src. As in ErrorManager, base comes first so that the callbacks can
// cast the pointer back.
struct Source {
  jpeg_source_mgr base;
  PFILE* file;
  bool startOfFile;
  JOCTET buffer[kBlockSize];
};

void InitSource(j_decompress_ptr cinfo) { reinterpret_cast<Source*>(cinfo->src)->startOfFile = true; }

// Refills the buffer when libjpeg has used it up. A file of 5000 bytes gives 4096, then 904, and
// after that a made-up end-of-image marker on every call.
boolean FillInputBuffer(j_decompress_ptr cinfo) {
  Source* src = reinterpret_cast<Source*>(cinfo->src);
  size_t n = p_fread(src->buffer, 1, kBlockSize, src->file);
  if (n == 0) {
    // Without any data there is no picture to finish, so an empty file is an error; ERREXIT does
    // not return.
    if (src->startOfFile) ERREXIT(cinfo, JERR_INPUT_EMPTY);
    // The data ended early: say so and let the decoder finish with an end-of-image code.
    WARNMS(cinfo, JWRN_JPEG_EOF);
    src->buffer[0] = 0xFF;
    src->buffer[1] = JPEG_EOI;
    n = 2;
  }
  src->base.next_input_byte = src->buffer;
  src->base.bytes_in_buffer = n;
  src->startOfFile = false;
  return TRUE;
}

void SkipInputData(j_decompress_ptr cinfo, long count) {
  Source* src = reinterpret_cast<Source*>(cinfo->src);
  if (count <= 0) return;
  // With 1000 bytes buffered and 5000 to skip, 4000 remain after the first pass; a full refill of
  // 4096 then leaves 96 unread. Past the end of the file each refill still supplies 2 bytes, so
  // the loop ends.
  while (count > static_cast<long>(src->base.bytes_in_buffer)) {
    count -= static_cast<long>(src->base.bytes_in_buffer);
    FillInputBuffer(cinfo);
  }
  src->base.next_input_byte += count;
  src->base.bytes_in_buffer -= static_cast<size_t>(count);
}

// Nothing to release: GetJPEGImage closes the file, and the Source goes with the decompressor's
// memory.
void TermSource(j_decompress_ptr) {}

// Plain data only after setjmp (see the PNG reader).
Image* ReadJPEG(PFILE* f) {
  jpeg_decompress_struct cinfo;
  ErrorManager err;
  cinfo.err = jpeg_std_error(&err.base);
  err.base.error_exit = ErrorExit;
  // Volatile because it changes after setjmp; otherwise its value would be indeterminate after a
  // longjmp and the delete could miss the image.
  Image* volatile image = nullptr;
  if (setjmp(err.jump)) {
    delete image;
    jpeg_destroy_decompress(&cinfo);
    return nullptr;
  }
  jpeg_create_decompress(&cinfo);
  // The permanent pool lasts until jpeg_destroy_decompress, so neither exit frees the Source by
  // itself.
  Source* src = static_cast<Source*>(
      (*cinfo.mem->alloc_small)(reinterpret_cast<j_common_ptr>(&cinfo), JPOOL_PERMANENT, sizeof(Source)));
  src->file = f;
  src->base.init_source = InitSource;
  src->base.fill_input_buffer = FillInputBuffer;
  src->base.skip_input_data = SkipInputData;
  src->base.resync_to_restart = jpeg_resync_to_restart;
  src->base.term_source = TermSource;
  // An empty buffer makes libjpeg call FillInputBuffer for its first byte.
  src->base.bytes_in_buffer = 0;
  src->base.next_input_byte = nullptr;
  cinfo.src = &src->base;

  jpeg_read_header(&cinfo, TRUE);
  size_t pixels = static_cast<size_t>(cinfo.image_width) * cinfo.image_height;
  // Checked before the image is allocated; ERREXIT takes the same cleanup path as a decoding
  // error.
  if (pixels == 0 || pixels > gMaxImagePixels) ERREXIT(&cinfo, JERR_IMAGE_TOO_BIG);
  jpeg_start_decompress(&cinfo);
  const int components = cinfo.output_components;
  const int width = static_cast<int>(cinfo.output_width);
  JSAMPARRAY row = (*cinfo.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&cinfo), JPOOL_IMAGE,
                                               cinfo.output_width * components, 1);
  image = new Image(width, static_cast<int>(cinfo.output_height));
  while (cinfo.output_scanline < cinfo.output_height) {
    // Worked out before the read, because jpeg_read_scanlines advances output_scanline.
    uint32_t* dst = image->mBits + static_cast<size_t>(cinfo.output_scanline) * width;
    jpeg_read_scanlines(&cinfo, row, 1);
    const JSAMPLE* s = row[0];
    if (components == 1) {
      // The multiplication copies grey into all three colours: 0x80 becomes 0x808080, and
      // 0xFF808080 with the alpha.
      for (int x = 0; x < width; ++x) dst[x] = 0xFF000000u | (uint32_t(s[x]) * 0x010101u);
    } else {
      // Anything else is taken as red, green, blue (the row is always at least that wide).
      for (int x = 0; x < width; ++x, s += components)
        dst[x] = 0xFF000000u | (uint32_t(s[0]) << 16) | (uint32_t(s[1]) << 8) | s[2];
    }
  }
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  return image;
}

// Writes the pixels as RGB and drops their alpha. It leaves fp open on success and failure alike;
// WriteJPEGImage passes it on with the result.
bool WriteJPEG(FILE* fp, const Image* image, int quality) {
  jpeg_compress_struct cinfo;
  ErrorManager err;
  cinfo.err = jpeg_std_error(&err.base);
  err.base.error_exit = ErrorExit;
  // Volatile for the same reason as image in ReadJPEG: the error branch must see the current
  // pointer.
  JSAMPLE* volatile buffer = nullptr;
  if (setjmp(err.jump)) {
    delete[] buffer;
    jpeg_destroy_compress(&cinfo);
    return false;
  }
  jpeg_create_compress(&cinfo);
  cinfo.image_width = static_cast<JDIMENSION>(image->mWidth);
  cinfo.image_height = static_cast<JDIMENSION>(image->mHeight);
  cinfo.input_components = 3;
  cinfo.in_color_space = JCS_RGB;
  // The defaults depend on in_color_space, so that is set first; they also set a quality, so the
  // caller's quality has to follow.
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, quality, TRUE);
  jpeg_stdio_dest(&cinfo, fp);
  jpeg_start_compress(&cinfo, TRUE);
  buffer = new JSAMPLE[static_cast<size_t>(image->mWidth) * 3];
  for (int y = 0; y < image->mHeight; ++y) {
    const uint32_t* p = image->mBits + static_cast<size_t>(y) * image->mWidth;
    for (int x = 0; x < image->mWidth; ++x) {
      buffer[x * 3] = static_cast<JSAMPLE>((p[x] >> 16) & 0xFF);
      buffer[x * 3 + 1] = static_cast<JSAMPLE>((p[x] >> 8) & 0xFF);
      buffer[x * 3 + 2] = static_cast<JSAMPLE>(p[x] & 0xFF);
    }
    JSAMPROW row = buffer;
    jpeg_write_scanlines(&cinfo, &row, 1);
  }
  // Writes out the data still buffered and the end marker, so the file is complete only after this
  // call.
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  delete[] buffer;
  return true;
}

}  // namespace

// Returns an image the caller owns, or null when the file cannot be opened or decoded.
Image* GetJPEGImage(const std::string& fileName) {
  PFILE* f = OpenImageFile(fileName);
  if (!f) return nullptr;
  Image* image = ReadJPEG(f);
  p_fclose(f);
  return image;
}

bool WriteJPEGImage(const std::string& fileName, const Image* image, int quality) {
  if (!image || image->mWidth <= 0 || image->mHeight <= 0 || !image->mBits) return false;
  std::string temp;
  FILE* fp = platform::OpenTempForWrite(fileName, &temp);
  if (!fp) return false;
  bool ok = WriteJPEG(fp, image, quality);
  return platform::FinishTempWrite(fp, temp, fileName, ok);
}

}  // namespace ImageLib
}  // namespace Nimb
