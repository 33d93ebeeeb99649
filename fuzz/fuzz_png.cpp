// Any bytes as a .png file: the reader returns a picture or null, never reads or writes
// outside its buffers.
#include <memory>

#include "engine/res/ImageCodecs.h"
#include "fuzz/FuzzFile.h"

volatile uint32_t gSink;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Keeps each run small; the limit itself is what a large header runs into.
  Nimb::ImageLib::gMaxImagePixels = size_t(1) << 18;
  // Mutations rarely keep a chunk's check sum right; without this almost all stop there.
  Nimb::ImageLib::gIgnorePngChecksums = true;
  std::string path = fuzzing::WriteInput(data, size, "in.png");
  std::unique_ptr<Nimb::ImageLib::Image> image(Nimb::ImageLib::GetPNGImage(path));
  if (image) {
    uint32_t sum = 0;
    for (int i = 0; i < image->mWidth * image->mHeight; ++i) sum += image->mBits[i];
    gSink = sum;
  }
  return 0;
}
