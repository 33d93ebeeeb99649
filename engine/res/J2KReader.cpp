// JPEG 2000 through the separately loaded codec library. Its functions are looked up on
// the first decode; a library that lacks one, or is too old, is dropped for the rest of
// the run.
#include <memory>
#include <mutex>

#include "engine/base/PakInterfaceBase.h"
#include "engine/res/ImageCodecs.h"
#include "platform/SharedLibrary.h"
#include "platform/j2k-codec/J2KCodec.h"

namespace Nimb {
namespace ImageLib {

namespace {

// Holds the loaded codec and its entry points, one instance for the process. The lock guards every
// field, and the function pointers are valid only while library holds the module they were looked
// up in.
struct J2KLibrary {
  std::mutex lock;
  std::unique_ptr<platform::SharedLibrary> library;
  bool lookedUp = false;
  J2K_getVersion_t getVersion = nullptr;
  J2K_OpenCustom_t openCustom = nullptr;
  J2K_OpenFile_t openFile = nullptr;
  J2K_Close_t close = nullptr;
  J2K_GetInfo_t getInfo = nullptr;
  J2K_GetResolutionDimensions_t getResolutionDimensions = nullptr;
  J2K_Decode_t decode = nullptr;
  J2K_getLastError_t getLastError = nullptr;
  J2K_getErrorStr_t getErrorStr = nullptr;

  // Under the lock: true when the entry points are ready.
  bool Ready() {
    // Tested before lookedUp, so a freed or dropped library is refused whatever the flag says.
    if (!library) return false;
    if (lookedUp) return true;
    platform::SharedLibrary& lib = *library;
    getVersion = lib.Function<J2K_getVersion_t>("J2K_getVersion");
    openCustom = lib.Function<J2K_OpenCustom_t>("J2K_OpenCustom");
    openFile = lib.Function<J2K_OpenFile_t>("J2K_OpenFile");
    close = lib.Function<J2K_Close_t>("J2K_Close");
    getInfo = lib.Function<J2K_GetInfo_t>("J2K_GetInfo");
    getResolutionDimensions = lib.Function<J2K_GetResolutionDimensions_t>("J2K_GetResolutionDimensions");
    decode = lib.Function<J2K_Decode_t>("J2K_Decode");
    getLastError = lib.Function<J2K_getLastError_t>("J2K_getLastError");
    getErrorStr = lib.Function<J2K_getErrorStr_t>("J2K_getErrorStr");
    // getVersion is called last in the chain, after the null tests, so it is never called through
    // a null pointer.
    if (!getVersion || !openCustom || !openFile || !close || !getInfo || !getResolutionDimensions || !decode ||
        !getLastError || !getErrorStr || getVersion() < kJ2KMinVersion) {
      // With library empty, later decodes return before they open the image file, until
      // LoadJ2KLibrary puts another one in.
      library.reset();
      return false;
    }
    lookedUp = true;
    return true;
  }
};

J2KLibrary& Library() {
  static J2KLibrary instance;
  return instance;
}

int SeekCallback(void* data, int offset) { return p_fseek(static_cast<PFILE*>(data), offset, SEEK_SET); }

// An item size of 1 makes the p_fread result a byte count, so a short read reports how many bytes
// arrived.
int ReadCallback(void* buffer, int size, void* data) {
  return static_cast<int>(p_fread(buffer, 1, size, static_cast<PFILE*>(data)));
}

// Does nothing because GetJ2KImage closes the file itself on every path; closing it here too would
// close it twice.
void CloseCallback(void*) {}

}  // namespace

// Opens the new library before touching the current one, so a failed open leaves the current one
// in use.
bool LoadJ2KLibrary(const std::string& path) {
  J2KLibrary& j2k = Library();
  std::lock_guard<std::mutex> hold(j2k.lock);
  auto library = std::make_unique<platform::SharedLibrary>();
  if (!library->Open(path.empty() ? kJ2KLibraryName : path)) return false;
  j2k.library = std::move(library);
  // The pointers still refer to the replaced library; clearing the flag makes Ready look them up
  // again before the next decode.
  j2k.lookedUp = false;
  return true;
}

void FreeJ2KLibrary() {
  J2KLibrary& j2k = Library();
  std::lock_guard<std::mutex> hold(j2k.lock);
  j2k.library.reset();
  j2k.lookedUp = false;
}

Image* GetJ2KImage(const std::string& fileName) {
  J2KLibrary& j2k = Library();
  // One decode at a time: the library is not known to be reentrant, and it must not be
  // freed under a decode.
  std::lock_guard<std::mutex> hold(j2k.lock);
  if (!j2k.library) return nullptr;
  PFILE* f = OpenImageFile(fileName);
  if (!f) return nullptr;
  if (!j2k.Ready()) {
    p_fclose(f);
    return nullptr;
  }
  J2K_Callbacks callbacks = {SeekCallback, ReadCallback, CloseCallback};
  void* handle = j2k.openCustom(f, &callbacks);
  if (!handle) {
    j2k.getErrorStr(j2k.getLastError());  // fetched, not shown
    p_fclose(f);
    return nullptr;
  }
  int width = 0, height = 0, components = 0;
  if (j2k.getInfo(handle, &width, &height, &components) != 0) {
    j2k.close(handle);
    p_fclose(f);
    return nullptr;
  }
  // Replaces the size from getInfo with that of resolution level 0, the level the "rl=0" option
  // below decodes, so the image fits the output.
  j2k.getResolutionDimensions(handle, 0, &width, &height);
  // A negative dimension counts as 0, so -5 by 10 gives 0 pixels and is refused before anything is
  // allocated.
  size_t pixels = static_cast<size_t>(width > 0 ? width : 0) * static_cast<size_t>(height > 0 ? height : 0);
  if (pixels == 0 || pixels > gMaxImagePixels) {
    j2k.close(handle);
    p_fclose(f);
    return nullptr;
  }
  auto image = std::make_unique<Image>(width, height);
  // The codec writes straight into the image's pixels, 4 bytes each with no row padding: a width
  // of 100 gives a pitch of 400.
  unsigned char* buffer = reinterpret_cast<unsigned char*>(image->mBits);
  int size = static_cast<int>(pixels * 4);
  int pitch = width * 4;
  int result = j2k.decode(handle, &buffer, &size, "bpp=4,rl=0", &pitch);
  // The handle is closed before the file, since the codec's callbacks still use f until then.
  j2k.close(handle);
  p_fclose(f);
  if (result != 0) return nullptr;
  // Makes every pixel opaque whatever the codec left in the top byte: 0x00123456 becomes
  // 0xFF123456.
  for (size_t i = 0; i < pixels; ++i) image->mBits[i] |= 0xFF000000u;
  return image.release();
}

}  // namespace ImageLib
}  // namespace Nimb
