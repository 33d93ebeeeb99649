#pragma once
// The individual readers behind ImageLib::GetImage; each takes the full file name and
// returns a new image or null.
#include <cstddef>
#include <string>

#include "engine/res/ImageLib.h"

namespace Nimb {
struct PFILE;
namespace ImageLib {

Image* GetTGAImage(const std::string& fileName);
Image* GetGIFImage(const std::string& fileName);
Image* GetPNGImage(const std::string& fileName);
Image* GetJPEGImage(const std::string& fileName);
Image* GetJ2KImage(const std::string& fileName);

// No reader makes a picture of more pixels than this; a bigger header is taken as a bad
// file. Tests and fuzzing may lower it.
extern size_t gMaxImagePixels;
// The PNG reader takes chunks with wrong check sums as they are. Only fuzzing sets it, so
// that mutated files reach the decoder instead of stopping at their first check.
extern bool gIgnorePngChecksums;

// The longest PNG chunk other than image data that is read; a longer one makes the file
// bad. Image data streams through in pieces and is bounded by the picture's size instead.
constexpr size_t kMaxPngChunkBytes = 2 * 1024 * 1024;

// No picture file of the game comes near this; a larger one is refused before any reader
// sees it.
constexpr long kMaxImageFileBytes = 32L * 1024 * 1024;
// Opens a picture file through the file layer for one of the readers: null when it cannot be
// opened or holds more than kMaxImageFileBytes (that refusal names the file on the debug
// output).
PFILE* OpenImageFile(const std::string& fileName);

// Bytes from the current position to the end of the file (the position is kept).
long BytesLeft(PFILE* file);

}  // namespace ImageLib
}  // namespace Nimb
