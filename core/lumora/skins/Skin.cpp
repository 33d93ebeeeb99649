/*
 * Serves a skin's data in two ways: by resource id through the resource manager, whose loaded
 * groups own the result, and by file path through caches that hand out shared pointers.
 * Construction reads the skin file into values_ and the language texts into texts_. The path
 * lookups each run under the lock of their cache kind, check the cache, load on a miss and store
 * the result unless told not to. The existence checks consult the property store before values_,
 * and a hit in the file is read through value() so that the store learns of it.
 */
#include "core/lumora/skins/Skin.h"

#include <mutex>

#include "core/Exception.h"
#include "core/Log.h"
#include "core/Profiler.h"
#include "core/lumora/skins/AnimationData.h"
#include "core/lumora/skins/DataPath.h"
#include "core/lumora/skins/ListXmlPaths.h"
#include "core/lumora/properties/LumoraPropertyManager.h"
#include "core/lumora/properties/PropertyManagers.h"
#include "core/lumora/skins/SkinSetup.h"
#include "core/animation/LoadAnimation.h"
#include "engine/base/DataFileReport.h"
#include "engine/base/XMLParser.h"
#include "engine/gfx/Image.h"
#include "engine/gfx/ImageFont.h"
#include "engine/gfx/MemoryImage.h"
#include "engine/gfx/SharedImageRef.h"
#include "engine/base/PakInterfaceBase.h"
#include "engine/res/ResourceHost.h"
#include "engine/res/ResourceManager.h"

namespace zorel {
namespace lumora {
namespace {

// One lock per cache kind, shared by both skins; a load that misses runs under it, so the
// same path is never loaded twice at once.
std::mutex& image_cache_lock() {
  // A function-local static is constructed on first use, under the language's own guard, so the
  // lock is ready even if a skin is used during static initialisation.
  static std::mutex lock;
  return lock;
}
std::mutex& animation_data_lock() {
  static std::mutex lock;
  return lock;
}
std::mutex& a3d_cache_lock() {
  static std::mutex lock;
  return lock;
}
std::mutex& load_resources_lock() {
  static std::mutex lock;
  return lock;
}

Nimb::ResourceHost* host_of(Nimb::ResourceManager* resources) { return resources ? resources->GetHost() : nullptr; }

// "xml/resource.xml" -> "xml/resource_en.xml": the language before the file name's extension.
std::string language_variant(const std::string& manifest, const std::string& language) {
  size_t slash = manifest.find_last_of("\\/");
  size_t dot = manifest.rfind('.');
  // A dot before the last separator belongs to a folder, so "res.v2/list" becomes "res.v2/list_en"
  // and the folder name is not split.
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return manifest + "_" + language;
  return manifest.substr(0, dot) + "_" + language + manifest.substr(dot);
}

// The image's folder (with its separator) + its name without extension + "_anim.dat".
std::string anim_dat_path(const std::string& image_path) {
  size_t slash = image_path.find_last_of("\\/");
  size_t dot = image_path.rfind('.');
  // Without an extension the whole path is the stem: "img/hero.png" and "img/hero" both give
  // "img/hero_anim.dat".
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) dot = image_path.size();
  return image_path.substr(0, dot) + "_anim.dat";
}

}  // namespace

Skin::Skin(Nimb::ResourceManager* resources, const std::string& skin_file, const std::string& text_file)
    : resources_(resources) {
  // The base manifest is parsed before the language one. A configured language manifest wins;
  // otherwise its name is derived from the base name. Without a manager the skin still gets its
  // values and texts.
  if (resources_) {
    resources_->ParseResourcesFile(resource_manifest());
    resources_->ParseResourcesFile(language_manifest().empty() ? language_variant(resource_manifest(), skin_language())
                                                               : language_manifest());
  }
  load_files_(skin_file, text_file);
}

Skin::Skin(Nimb::ResourceManager* resources, const std::string& skin_file, const std::string& text_file, bool common)
    : common_(common), resources_(resources) {
  load_files_(skin_file, text_file);
}

Skin::~Skin() = default;

void Skin::load_files_(const std::string& skin_file, const std::string& text_file) {
  // An empty name skips that source. A skin file that does not open leaves values_ empty, so
  // readers fall back to the store or their defaults.
  if (!skin_file.empty()) {
    Nimb::XMLParser parser;
    if (parser.OpenFile(skin_file)) list_xml_paths(values_, parser);
  }
  if (!text_file.empty()) {
    text_file_ = text_file;
    texts_.load(text_file);
  }
}

void Skin::load_resources(const std::string& group) {
  // In on-demand mode groups are not loaded at all, because find_image and find_font then load
  // each resource when it is asked for.
  if (load_on_demand() || !resources_) return;
  // The lock is process-wide, so two skins cannot load groups at once; the guard also releases it
  // when the failure below raises.
  std::lock_guard<std::mutex> hold(load_resources_lock());
  if (!resources_->LoadResources(group)) {
    std::string error = resources_->GetErrorText();
    log_write(default_error_log(), error.c_str()) << std::endl;
    throw_runtime_error(ZOREL_HERE("zorel::lumora::Skin::load_resources"), error.c_str());
  }
}

void Skin::unload_resources(const std::string& group) {
  // Raw image and font pointers obtained from this group must be dropped before the call, since
  // the manager owns what they point to.
  if (resources_) resources_->DeleteResources(group);
}

Nimb::Image* Skin::find_image(const std::string& id) {
  if (!resources_) return nullptr;
  // The manager keeps its own reference; the pointer stays valid while the group is loaded.
  Nimb::SharedImageRef ref = load_on_demand() ? resources_->LoadImage(id) : resources_->GetImage(id);
  // Only an id the manifest declares is noted; an undeclared id just gives null, so callers can
  // probe for optional images.
  if (!ref.GetImage() && !load_on_demand() && resources_->GetImageMap().count(id)) note_unloaded_(id);
  return ref.GetImage();
}

void Skin::note_unloaded_(const std::string& id) {
  log_write(default_error_log(), "Resource used before its group is loaded: ") << id << std::endl;
  // The lock covers the list alone, not the logging. An id asked for repeatedly is added each
  // time, so the list may hold duplicates.
  std::lock_guard<std::mutex> hold(unloaded_lock_);
  unloaded_requests_.push_back(id);
}

std::vector<std::string> Skin::unloaded_requests() const {
  // The copy is made while the lock is held, so the caller can walk it while other threads go on
  // adding ids.
  std::lock_guard<std::mutex> hold(unloaded_lock_);
  return unloaded_requests_;
}

Nimb::Image* Skin::image(const std::string& id) {
  Nimb::Image* found = find_image(id);
  if (!found) {
    std::string message = "Image resource not found: " + id;
    throw_runtime_error(ZOREL_HERE("zorel::lumora::Skin::image"), message.c_str());
  }
  return found;
}

Nimb::Font* Skin::find_font(const std::string& id) {
  if (!resources_) return nullptr;
  // Follows the same rule as find_image: load in on-demand mode, otherwise only look up, and note
  // a declared font whose group is not there yet.
  Nimb::Font* found = load_on_demand() ? resources_->LoadFont(id) : resources_->GetFont(id);
  if (!found && !load_on_demand() && resources_->GetFontMap().count(id)) note_unloaded_(id);
  return found;
}

Nimb::Font* Skin::font(const std::string& id) {
  Nimb::Font* found = find_font(id);
  if (!found) {
    std::string message = "Font resource not found: " + id;
    throw_runtime_error(ZOREL_HERE("zorel::lumora::Skin::font"), message.c_str());
  }
  return found;
}

SharedImage Skin::get_image(const std::string& path, bool do_not_cache) {
  ProfileScope scope("Skin::get_image");
  // Hits wait for this lock too, so a slow load holds up other image requests. Nothing run below
  // may call get_image again, as std::mutex is not recursive.
  std::lock_guard<std::mutex> hold(image_cache_lock());
  auto found = image_cache_.find(path);
  if (found != image_cache_.end()) {
    ProfileScope cached("exists in cache");
    return found->second;
  }
  SharedImage result;
  if (Nimb::ResourceHost* host = host_of(resources_)) {
    ProfileScope load("load by resource_local_path, then orig path");
    // The language variant of the path is tried before the path itself. The host's raw pointer
    // passes into the shared pointer, which owns it from here on.
    result.reset(load_localised_first(path, [host](const std::string& p) { return host->GetImage(p, true); }));
    if (!result && !path.empty()) Nimb::ReportMissingDataFile(path, "the skin");
  }
  // An empty result is stored as well, including when there is no host, so a missing file is
  // reported once and not searched for until the cache is cleared.
  if (!do_not_cache) image_cache_[path] = result;
  return result;
}

SharedA3dAnimation Skin::get_a3d_animation(const std::string& path, bool do_not_cache) {
  ProfileScope scope("Skin::get_a3d_animation");
  std::lock_guard<std::mutex> hold(a3d_cache_lock());
  auto found = a3d_cache_.find(path);
  if (found != a3d_cache_.end()) return found->second;
  // As with images, the load runs under the lock and an empty result is cached, so a failed path
  // is not tried again until clear_a3d_cache.
  SharedA3dAnimation result = a3d::load_animation(path, 2);
  if (!do_not_cache) a3d_cache_[path] = result;
  return result;
}

SharedAnimationData Skin::load_animation_data_(const std::string& key, const std::string& data_path,
                                               bool do_not_cache, Nimb::Image* image) {
  // The caller must already hold animation_data_lock; this method touches the cache without taking
  // it.
  auto found = animation_data_cache_.find(key);
  if (found != animation_data_cache_.end()) return found->second;
  SharedAnimationData result;
  auto optimized = std::make_shared<AnimationOptimizedData>();
  // The companion file is preferred over the image's own grid. With neither a companion nor an
  // image the result stays null.
  if (optimized->load(anim_dat_path(data_path)))
    result = optimized;
  else if (image)
    result = std::make_shared<AnimationRegularData>(image);
  // A null result is not cached, unlike in get_image: animation_data_by_name relies on it to go on
  // and try the image.
  if (result && !do_not_cache && !key.empty()) animation_data_cache_[key] = result;
  return result;
}

SharedAnimationData Skin::animation_data(Nimb::Image* image, bool do_not_cache) {
  if (!image) return SharedAnimationData();
  // An image without a file path has no cache key and no companion to look for, so each call
  // builds new data and needs no lock.
  if (image->mFilePath.empty()) return std::make_shared<AnimationRegularData>(image);
  std::lock_guard<std::mutex> hold(animation_data_lock());
  return load_animation_data_(image->mFilePath, image->mFilePath, do_not_cache, image);
}

SharedAnimationData Skin::animation_data_by_name(const std::string& path, bool do_not_cache) {
  {
    std::lock_guard<std::mutex> hold(animation_data_lock());
    // Passing no image limits this step to a cached entry or the companion file; null means the
    // image itself must be loaded next.
    SharedAnimationData data = load_animation_data_(path, path, do_not_cache, nullptr);
    if (data) return data;
  }
  // The image is loaded outside the frame-data lock: get_image takes the image lock, and
  // no path holds both locks at once.
  SharedImage image = get_image(path, true);
  if (!image) return SharedAnimationData();
  std::lock_guard<std::mutex> hold(animation_data_lock());
  auto data = std::make_shared<AnimationRegularData>(image.get());
  if (!do_not_cache) animation_data_cache_[path] = data;
  return data;
}

SharedAnimationData Skin::animation_data_with_frames(const std::string& name, const math::Dimensions2I& frame_size,
                                                     const math::Dimensions2I& frame_grid, bool do_not_cache) {
  std::lock_guard<std::mutex> hold(animation_data_lock());
  if (!name.empty()) {
    // The name alone is the key, so a hit returns the earlier data whatever frame size and grid
    // are passed now.
    auto found = animation_data_cache_.find(name);
    if (found != animation_data_cache_.end()) return found->second;
  }
  SharedAnimationData result;
  if (!name.empty()) {
    auto optimized = std::make_shared<AnimationOptimizedData>();
    if (optimized->load(anim_dat_path(name))) result = optimized;
  }
  if (!result) {
    // The sheet size is computed from the frames: 32x48 frames in a 4x2 grid give a 128x96 sheet
    // with 4 columns and 2 rows.
    result = std::make_shared<AnimationRegularData>(frame_size.width() * frame_grid.width(),
                                                    frame_size.height() * frame_grid.height(), frame_grid.width(),
                                                    frame_grid.height());
  }
  if (!do_not_cache && !name.empty()) animation_data_cache_[name] = result;
  return result;
}

void Skin::clear_image_cache() {
  std::lock_guard<std::mutex> hold(image_cache_lock());
  // Images still held by callers live on through their shared pointers. Paths remembered as
  // missing are looked for again after this.
  image_cache_.clear();
}

void Skin::clear_a3d_cache() {
  std::lock_guard<std::mutex> hold(a3d_cache_lock());
  a3d_cache_.clear();
}

std::shared_ptr<Nimb::ImageFont> Skin::load_image_font(const std::string& path) {
  Nimb::ResourceHost* host = host_of(resources_);
  // Fonts are not cached, so each successful call builds a new one that the caller shares.
  if (path.empty() || !host) return std::shared_ptr<Nimb::ImageFont>();
  return load_localised_first(path, [host](const std::string& p) {
    // The file is checked first because an empty pointer is what makes the search move on from the
    // language variant to the plain path.
    return Nimb::p_fexists(p.c_str()) ? std::make_shared<Nimb::ImageFont>(host, p) : std::shared_ptr<Nimb::ImageFont>();
  });
}

bool Skin::value_exist(const std::string& path) {
  ProfileScope scope("Skin::value_exist()");
  size_t at = path.rfind('@');
  if (at == std::string::npos)
    throw_runtime_error(ZOREL_HERE("zorel::lumora::Skin::value_exist"),
                        "Invalid path at attempt to check up existence of attribute");
  // For "hero/walk/@path" the '@' is at 10: the first 9 characters give "hero/walk", dropping the
  // slash, and the rest after '@' gives "path". A path starting with '@' has an empty element.
  const std::string element = path.substr(0, at == 0 ? 0 : at - 1);
  const std::string attribute = path.substr(at + 1);
  // This must come before the store lookup, so that a property it moves can be found there.
  move_property_to_manager(element, attribute, common_);
  if (LumoraPropertyManager* manager = property_manager(common_)) {
    auto record = manager->find_properties(element);
    if (record && record->find_property(attribute)) return true;
  }
  if (values_.count(path)) {
    value(element, attribute, std::string());  // records the file's value in the store
    return true;
  }
  return false;
}

bool Skin::attribute_exist(const std::string& element, const std::string& attribute) {
  return value_exist(element + "/@" + attribute);
}

bool Skin::try_value(const std::string& element, const std::string& attribute, std::string& out) {
  // When the value does not exist, out keeps what the caller put in it.
  if (!attribute_exist(element, attribute)) return false;
  out = value(element, attribute, std::string());
  return true;
}

}  // namespace lumora
}  // namespace zorel
