// Any bytes as a JPEG 2000 file (code stream or boxed): the reader and the codec library
// it loads return a picture or null, never read or write outside their buffers.
#include <memory>

#include "engine/res/ImageCodecs.h"
#include "fuzz/FuzzFile.h"

#ifndef GV_J2K_CODEC_PATH
#define GV_J2K_CODEC_PATH ""  // the default name, looked up beside the program
#endif

volatile uint32_t gSink;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The codec library built beside the fuzz targets, loaded once for the whole run.
  static const bool loaded = Nimb::ImageLib::LoadJ2KLibrary(GV_J2K_CODEC_PATH);
  if (!loaded) __builtin_trap();
  // Keeps each run small; the limit itself is what a large header runs into.
  Nimb::ImageLib::gMaxImagePixels = size_t(1) << 16;
  std::string path = fuzzing::WriteInput(data, size, "in.j2k");
  std::unique_ptr<Nimb::ImageLib::Image> image(Nimb::ImageLib::GetJ2KImage(path));
  if (image) {
    uint32_t sum = 0;
    for (int i = 0; i < image->mWidth * image->mHeight; ++i) sum += image->mBits[i];
    gSink = sum;
  }
  return 0;
}
