/*
 * Keeps loaded images in a two-level map of group and name and lends out plain pointers to them,
 * and beside that keeps the parsed configuration documents. An image request tries the map, then
 * the file source, then under a condition the skin, and stores only a success. A loaded image
 * lives until its group is released, the cache is cleared or its manager goes. Separate locks
 * guard the process-wide instance, each manager's images and sources, and the documents; what they
 * return is used outside those locks.
 */
#include "game/app/GameResourceManager.h"

#include "core/lumora/skins/DataPath.h"
#include "core/lumora/gui/AnimationSpot.h"
#include "core/lumora/properties/LumoraPropertyHolder.h"
#include "core/lumora/skins/Skin.h"
#include "core/lumora/skins/SkinSetup.h"
#include "engine/base/DataFileReport.h"
#include "engine/app/NimbAppBase.h"
#include "engine/gfx/MemoryImage.h"
#include "game/app/DataPaths.h"

namespace zorel {
namespace green_vale {

namespace {

std::mutex& instance_lock() {
  static std::mutex lock;
  return lock;
}

// The slot is returned by reference, so read or change it only while holding instance_lock.
std::shared_ptr<ResourceManager>& instance_slot() {
  static std::shared_ptr<ResourceManager> slot;
  return slot;
}

}  // namespace

// Both functions look up the application or the skin at the moment of the call. The sources can
// therefore be made before either exists, and they follow a skin that is replaced later.
ImageSources application_image_sources() {
  ImageSources sources;
  sources.load_file = [](const std::string& path) -> std::unique_ptr<Nimb::Image> {
    if (Nimb::gApplication == nullptr) return nullptr;
    return std::unique_ptr<Nimb::Image>(Nimb::gApplication->GetImage(path, true));
  };
  sources.skin_image = [](const std::string& id) -> Nimb::Image* {
    lumora::Skin* skin = lumora::skin();
    return skin != nullptr ? skin->find_image(id) : nullptr;
  };
  return sources;
}

ResourceManager::ResourceManager() = default;
ResourceManager::~ResourceManager() = default;

// The reference does not keep the manager alive: set_instance may drop it. Code that must outlast
// a replacement should hold shared_instance instead.
ResourceManager& ResourceManager::instance() {
  std::lock_guard<std::mutex> guard(instance_lock());
  std::shared_ptr<ResourceManager>& slot = instance_slot();
  if (!slot) slot = std::make_shared<ResourceManager>();
  return *slot;
}

std::shared_ptr<ResourceManager> ResourceManager::shared_instance() {
  // Called before the guard is taken, because instance() locks the same non-recursive mutex and
  // would otherwise block on itself.
  instance();
  std::lock_guard<std::mutex> guard(instance_lock());
  return instance_slot();
}

// Passing null empties the slot, and the next instance() call then makes a fresh manager. The
// former one lives on while someone still shares it.
void ResourceManager::set_instance(std::shared_ptr<ResourceManager> manager) {
  std::lock_guard<std::mutex> guard(instance_lock());
  instance_slot() = std::move(manager);
}

// Images already cached from the former sources stay; only later loads use the new ones.
void ResourceManager::set_sources(ImageSources sources) {
  std::lock_guard<std::mutex> guard(lock_);
  sources_ = std::move(sources);
  sources_set_ = true;
}

// A flag decides, not a test for empty functions, so that sources deliberately set without a
// loader are left alone.
void ResourceManager::use_application_sources_unless_set_() {
  if (sources_set_) return;
  sources_ = application_image_sources();
  sources_set_ = true;
}

// Neither looks in the cache nor adds to it, so each call loads a separate image, even for a name
// some group already holds.
std::unique_ptr<Nimb::Image> ResourceManager::load_image(const std::string& name) {
  if (name.empty()) return nullptr;
  std::lock_guard<std::mutex> guard(lock_);
  use_application_sources_unless_set_();
  if (!sources_.load_file) return nullptr;
  std::unique_ptr<Nimb::Image> image = lumora::load_localised_first(name, sources_.load_file);
  if (!image) Nimb::ReportMissingDataFile(name, "the game");
  return image;
}

// A second request for the same group and name returns the first pointer without loading. The same
// name under two groups is loaded once for each, so releasing one group does not affect the other.
Nimb::Image* ResourceManager::get_image(const std::string& group, const std::string& name) {
  if (name.empty()) return nullptr;
  std::lock_guard<std::mutex> guard(lock_);
  use_application_sources_unless_set_();
  auto found_group = images_.find(group);
  const bool group_exists = found_group != images_.end();
  if (group_exists) {
    auto found = found_group->second.find(name);
    if (found != found_group->second.end()) return found->second.get();
  }
  std::shared_ptr<Nimb::Image> image;
  if (sources_.load_file) {
    image = lumora::load_localised_first(name, sources_.load_file);
  }
  // With an empty cache, an id that only the skin knows gives null. After a file image has created
  // the group, the same request finds the skin's image.
  if (!image && group_exists && sources_.skin_image) {
    // The skin keeps its own images: the cache only borrows them.
    if (Nimb::Image* borrowed = sources_.skin_image(name)) image = std::shared_ptr<Nimb::Image>(borrowed, [](Nimb::Image*) {});
  }
  if (!image) {
    Nimb::ReportMissingDataFile(name, "the pictures of \"" + group + "\"");
    return nullptr;
  }
  // Indexing creates the group if needed, so it waits until an image is in hand. A failed name
  // leaves no trace and is tried again on the next request.
  images_[group][name] = image;
  return image.get();
}

// Pointers to the group's loaded images are invalid afterwards, while images borrowed from the
// skin live on. An unknown group is ignored.
void ResourceManager::release_group(const std::string& group) {
  std::lock_guard<std::mutex> guard(lock_);
  images_.erase(group);
}

void ResourceManager::clear() {
  std::lock_guard<std::mutex> guard(lock_);
  images_.clear();
}

bool ResourceManager::has_group(const std::string& group) const {
  std::lock_guard<std::mutex> guard(lock_);
  return images_.count(group) != 0;
}

size_t ResourceManager::image_count(const std::string& group) const {
  std::lock_guard<std::mutex> guard(lock_);
  auto found = images_.find(group);
  return found == images_.end() ? 0 : found->second.size();
}

std::shared_ptr<lumora::AnimationSpot> load_animation_spot(const std::string& path, bool common,
                                                           const std::string& group) {
  auto spot = std::make_shared<lumora::AnimationSpot>();
  lumora::LumoraPropertyHolder holder(path, common);
  const std::string image_name = holder.get_value("anim_image", "");
  if (image_name.empty()) return nullptr;
  Nimb::Image* image = ResourceManager::instance().get_image(group, image_name);
  if (image == nullptr) return nullptr;
  // A record that gives only the image plays as one frame of one second, looping; rows 2 and cols
  // 4 would cut it into eight frames.
  const int rows = holder.get_int("rows", 1);
  const int cols = holder.get_int("cols", 1);
  const float play_time = holder.get_float("play_time", 1.0f);
  const bool loop = holder.get_bool("loop", true);
  // The grid belongs to the shared cached image: every spot of that image sees it.
  image->mNumRows = rows;
  image->mNumCols = cols;
  spot->set_animation(image);
  spot->set_play_time(play_time);
  spot->set_loop(loop);
  return spot;
}

namespace {

// Inserting into a std::map does not move its elements, so a reference to one location's document
// stays valid while others are loaded.
struct ConfigDocuments {
  std::mutex lock;
  std::unique_ptr<lumora::xml::Document> items;
  std::unique_ptr<lumora::xml::Document> skills;
  std::map<std::string, lumora::xml::Document> locations;
};

ConfigDocuments& config_documents() {
  static ConfigDocuments documents;
  return documents;
}

// The caller holds the documents' lock. A filled slot is not read again, whatever the file
// contained.
lumora::xml::Document& loaded_once(std::unique_ptr<lumora::xml::Document>& slot, const std::string& path) {
  if (!slot) slot = std::make_unique<lumora::xml::Document>(path);
  return *slot;
}

}  // namespace

lumora::xml::Document& items_config() {
  ConfigDocuments& docs = config_documents();
  std::lock_guard<std::mutex> guard(docs.lock);
  return loaded_once(docs.items, items_xml_path());
}

lumora::xml::Document& skills_config() {
  ConfigDocuments& docs = config_documents();
  std::lock_guard<std::mutex> guard(docs.lock);
  return loaded_once(docs.skills, skills_xml_path());
}

lumora::xml::Document& location_config(const std::string& location) {
  ConfigDocuments& docs = config_documents();
  std::lock_guard<std::mutex> guard(docs.lock);
  auto found = docs.locations.find(location);
  if (found != docs.locations.end()) return found->second;
  lumora::xml::Document& document = docs.locations[location];
  // The entry exists before the load and stays if the load fails, so later calls return that
  // document without reading the file again.
  document.load(location_xml_path(location));
  return document;
}

// References obtained earlier are invalid after this; callers have to ask for the documents again.
void forget_config_documents() {
  ConfigDocuments& docs = config_documents();
  std::lock_guard<std::mutex> guard(docs.lock);
  docs.items.reset();
  docs.skills.reset();
  docs.locations.clear();
}

}  // namespace green_vale
}  // namespace zorel
