// Any bytes as an image link file, and any texture path resolved against a picture.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/res/ImageLink.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  Nimb::ImageLink link;
  Nimb::ParseImageLink(text, &link);
  std::string resolved;
  if (Nimb::ResolveImageLinkTexture("gfx/items/apple.png", link.mTexturePath, &resolved)) {
    // Whatever resolves stays inside the working folder.
    if (resolved.empty() || resolved[0] == '/' || resolved[0] == '\\') __builtin_trap();
    size_t begin = 0;
    while (begin <= resolved.size()) {
      size_t end = resolved.find_first_of("/\\", begin);
      if (end == std::string::npos) end = resolved.size();
      if (resolved.compare(begin, end - begin, "..") == 0) __builtin_trap();
      begin = end + 1;
    }
  }
  Nimb::ResolveImageLinkTexture(text, text, &resolved);
  return 0;
}
