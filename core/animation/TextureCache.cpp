/*
 * Shares loaded images between maps by counting uses per key. Each successful acquire adds one use
 * and must be matched by one release with the same name and folder. One mutex guards the entries
 * and stays held while an image loads, so a loader must not call back into the cache: the mutex is
 * not recursive and the thread would block on itself.
 */
#include "core/animation/TextureCache.h"

#include "core/Log.h"
#include "core/animation/AnimationLoader.h"
#include "engine/app/NimbAppBase.h"
#include "engine/gfx/MemoryImage.h"
#include "platform/MessageBox.h"

namespace zorel {
namespace lumora {
namespace a3d {

LogCategory& animation_a3d_log() {
  static LogCategory* channel = new LogCategory("animationA3d", log_flag_warning);
  return *channel;
}

std::shared_ptr<Nimb::Image> DefaultAnimationLoader::load_image(const std::string& name) {
  if (!Nimb::gApplication) return nullptr;
  // The shared_ptr takes ownership of the returned image and deletes it with the last reference.
  return std::shared_ptr<Nimb::Image>(Nimb::gApplication->GetImage(name, true));
}

TextureCache& TextureCache::instance() {
  // Made on first use and kept to the end of the program: maps of animations held in static
  // objects may still give their textures back while the program exits.
  static TextureCache* cache = new TextureCache;
  return *cache;
}

std::string TextureCache::key_of(const std::string& name, const std::string& folder) {
  size_t dot = name.rfind('.');
  // Folder and name are joined without a separator, so the folder has to bring its own. "wood.png"
  // and "wood.jpg" under one folder share the key and hence the image.
  return folder + (dot == std::string::npos ? name : name.substr(0, dot));
}

std::shared_ptr<Nimb::Image> TextureCache::acquire(const std::string& name, const std::string& folder,
                                                   AnimationLoaderBase& loader, int32_t mode) {
  std::lock_guard<std::mutex> hold(lock_);
  if (name.empty()) return nullptr;
  const std::string key = key_of(name, folder);
  auto found = entries_.find(key);
  if (found != entries_.end()) {
    ++found->second.uses;
    return found->second.image;
  }
  std::shared_ptr<Nimb::Image> image = loader.load_image(key);
  const std::string missing = "File :" + key + " not found!";
  // In the two reporting modes a failed load leaves no entry, so the next acquire tries the loader
  // again and reports again.
  if (!image && mode == report_log) {
    animation_a3d_log().entry() << missing << std::endl;
    return nullptr;
  }
  if (!image && mode == report_box) {
    platform::MessageBoxRequest box;
    box.text = missing;
    box.title = "Error";
    box.flags = 0;  // OK only
    platform::ShowMessageBox(box);
    return nullptr;
  }
  // In any other mode a null image is stored too, and later acquires of the key return null
  // without another load.
  entries_[key] = Entry{image, 1};
  return image;
}

void TextureCache::release(const std::string& name, const std::string& folder) {
  std::lock_guard<std::mutex> hold(lock_);
  auto found = entries_.find(key_of(name, folder));
  if (found == entries_.end()) return;
  // Erasing drops only the cache's own reference; an image still held by a copied map lives on,
  // but a new acquire loads it afresh.
  if (--found->second.uses <= 0) entries_.erase(found);
}

int32_t TextureCache::uses(const std::string& key) {
  std::lock_guard<std::mutex> hold(lock_);
  auto found = entries_.find(key);
  return found == entries_.end() ? 0 : found->second.uses;
}

size_t TextureCache::size() {
  std::lock_guard<std::mutex> hold(lock_);
  return entries_.size();
}

}  // namespace a3d
}  // namespace lumora
}  // namespace zorel
