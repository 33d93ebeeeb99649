#pragma once
// The game's own image cache (green_vale::ResourceManager; not the manifest managers lumora:: and
// Nimb::ResourceManager): images by group (a screen, a kind of field object, the cursor) and name,
// so everything of one kind shares one loaded image and a whole group goes at once when its owner
// goes. Beside it, the configuration documents of the items, skills and locations, loaded once.
//
// The bugs loading screen's worker thread loads through the cache while the main thread
// reads it, so every operation takes the cache's lock.
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "core/lumora/xml/Document.h"

namespace Nimb {
class Image;
}

namespace zorel {
namespace lumora {
class AnimationSpot;
}

namespace green_vale {

// Where the cache's images come from: a file (owned by the caller; null when none loads)
// and the main skin's image of a resource id (owned by the skin; null when it has none).
struct ImageSources {
  std::function<std::unique_ptr<Nimb::Image>(const std::string& path)> load_file;
  std::function<Nimb::Image*(const std::string& id)> skin_image;
};

// The program's sources: the application's image loader and the main skin.
ImageSources application_image_sources();

class ResourceManager {
 public:
  ResourceManager();
  ~ResourceManager();
  ResourceManager(const ResourceManager&) = delete;
  ResourceManager& operator=(const ResourceManager&) = delete;

  // The process-wide instance, made empty on first use.
  static ResourceManager& instance();
  static std::shared_ptr<ResourceManager> shared_instance();
  static void set_instance(std::shared_ptr<ResourceManager> manager);

  // Null for an empty name or an image no source loads; nothing is cached then and no
  // group is made. The files are tried first (the language's data path, then the name);
  // the skin only for a group that already exists.
  Nimb::Image* get_image(const std::string& group, const std::string& name);
  // The image of the name from the files, kept by no group: the caller's own, gone with it.
  // For a large picture shown for a while only (a day's weather over the farm). Null when
  // none loads.
  std::unique_ptr<Nimb::Image> load_image(const std::string& name);
  void release_group(const std::string& group);
  void clear();

  // Tests put their own sources in; the application's are used until then.
  void set_sources(ImageSources sources);
  bool has_group(const std::string& group) const;
  size_t image_count(const std::string& group) const;

 private:
  // Called with the lock held.
  void use_application_sources_unless_set_();

  mutable std::mutex lock_;
  std::map<std::string, std::map<std::string, std::shared_ptr<Nimb::Image>>> images_;
  ImageSources sources_;
  bool sources_set_ = false;
};

// An animation spot from the property record at path: its "anim_image" from the cache's
// group, cut into "rows" by "cols" frames, playing for "play_time" seconds, looping by
// "loop". Empty when the record names no image or the image does not load.
std::shared_ptr<lumora::AnimationSpot> load_animation_spot(const std::string& path, bool common,
                                                           const std::string& group);

// The documents of the items, the skills and of each location, loaded on first use (after
// the patches are registered) and kept for the run. An unreadable file is an empty document.
lumora::xml::Document& items_config();
lumora::xml::Document& skills_config();
lumora::xml::Document& location_config(const std::string& location);
// Drops the documents, so that the next use reads the files again (a run after another in one
// process, or a test that put its own document in).
void forget_config_documents();

}  // namespace green_vale
}  // namespace zorel
