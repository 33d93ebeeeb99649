#pragma once
// One image per texture for the whole process, counted by the maps that use it, so that a
// texture shared by many maps and animations is loaded once and freed with its last map.
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace Nimb {
class Image;
}

namespace zorel {
namespace lumora {
namespace a3d {

class AnimationLoaderBase;

class TextureCache {
 public:
  // What a missing texture does: 0 logs it, 1 shows an error box (logged when there is no
  // display), any other value caches the missing image silently.
  enum Mode : int32_t { report_log = 0, report_box = 1, report_none = 2 };

  static TextureCache& instance();

  // The image of folder + name without extension, loaded through the loader on first use.
  std::shared_ptr<Nimb::Image> acquire(const std::string& name, const std::string& folder, AnimationLoaderBase& loader,
                                       int32_t mode);
  // Gives one use back; the last one drops the entry. An unknown key is ignored.
  void release(const std::string& name, const std::string& folder);

  // The uses of a key (0 when absent); for tests and diagnostics.
  int32_t uses(const std::string& key);
  size_t size();

  // folder + name up to its last "."
  static std::string key_of(const std::string& name, const std::string& folder);

 private:
  struct Entry {
    std::shared_ptr<Nimb::Image> image;
    int32_t uses = 0;
  };
  std::mutex lock_;
  std::map<std::string, Entry> entries_;
};

}  // namespace a3d
}  // namespace lumora
}  // namespace zorel
