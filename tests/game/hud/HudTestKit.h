#pragma once
// What the heads-up drawing tests share: an application without a window, solid memory
// pictures served to the game's image cache by name, the common property manager with values
// put in, and pixel checks that allow the blend's rounding of one or two steps.
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>

#include "core/lumora/app/App.h"
#include "core/lumora/properties/LumoraPropertyManager.h"
#include "core/lumora/properties/Property.h"
#include "core/lumora/properties/PropertyManagers.h"
#include "engine/gfx/MemoryImage.h"
#include "game/app/GameResourceManager.h"

namespace hudtest {

inline std::unique_ptr<Nimb::MemoryImage> solid(int w, int h, uint32_t argb) {
  auto image = std::make_unique<Nimb::MemoryImage>();
  image->Create(w, h);
  uint32_t* bits = image->GetBits();
  for (int i = 0; i < w * h; ++i) bits[i] = argb;
  image->BitsChanged();
  return image;
}

inline uint32_t pixel(Nimb::MemoryImage& image, int x, int y) { return image.GetBits()[y * image.mWidth + x]; }

inline void set_pixel(Nimb::MemoryImage& image, int x, int y, uint32_t argb) {
  image.GetBits()[y * image.mWidth + x] = argb;
  image.BitsChanged();
}

// Every channel within two steps.
inline bool near(uint32_t got, uint32_t want) {
  for (int shift = 0; shift < 32; shift += 8) {
    const int a = static_cast<int>((got >> shift) & 0xFF), b = static_cast<int>((want >> shift) & 0xFF);
    if (std::abs(a - b) > 2) return false;
  }
  return true;
}

// The maker's application with an 800 x 600 window that is never opened.
class WindowApp : public zorel::lumora::App {
 public:
  WindowApp() {
    mWidth = 800;
    mHeight = 600;
  }
  bool is_ready() override { return true; }
  zorel::lumora::ScreenSystem* get_screen_system() override { return nullptr; }
};

// The pictures the game's image cache finds, by name; a fresh cache for the test's life.
class Pictures {
 public:
  Pictures() {
    previous_ = zorel::green_vale::ResourceManager::shared_instance();
    auto cache = std::make_shared<zorel::green_vale::ResourceManager>();
    zorel::green_vale::ImageSources sources;
    sources.load_file = [this](const std::string& path) -> std::unique_ptr<Nimb::Image> {
      auto found = pictures_.find(path);
      if (found == pictures_.end()) return nullptr;
      return std::make_unique<Nimb::MemoryImage>(*found->second);
    };
    cache->set_sources(sources);
    zorel::green_vale::ResourceManager::set_instance(cache);
  }
  ~Pictures() { zorel::green_vale::ResourceManager::set_instance(previous_); }

  void add(const std::string& name, std::unique_ptr<Nimb::MemoryImage> image) { pictures_[name] = std::move(image); }

 private:
  std::map<std::string, std::unique_ptr<Nimb::MemoryImage>> pictures_;
  std::shared_ptr<zorel::green_vale::ResourceManager> previous_;
};

// Puts a value into a manager as the property editor would (bound updaters follow); the
// record and the value are made when missing.
inline void set_property(zorel::lumora::LumoraPropertyManager& manager, const std::string& path,
                         const std::string& name, const std::string& text) {
  zorel::properties::PropertiesPtr record = manager.find_properties(path);
  if (!record) record = manager.create_properties(path);
  if (zorel::properties::PropertyPtr p = record->find_own_property(name))
    p->set_value(text);
  else
    record->add_property(std::make_shared<zorel::properties::Property>(name, text));
}

// The common and language property managers, with values put in as the property files would.
class Properties {
 public:
  Properties() {
    registry_.add(zorel::lumora::common_property_manager_id, common_);
    registry_.add(zorel::lumora::lang_property_manager_id, lang_);
    zorel::lumora::set_property_managers(&registry_);
  }
  ~Properties() { zorel::lumora::set_property_managers(nullptr); }

  void set(const std::string& path, const std::string& name, const std::string& text) {
    set_property(*common_, path, name, text);
  }

 private:
  zorel::lumora::PropertyManagers registry_;
  std::shared_ptr<zorel::lumora::LumoraPropertyManager> common_ = std::make_shared<zorel::lumora::LumoraPropertyManager>();
  std::shared_ptr<zorel::lumora::LumoraPropertyManager> lang_ = std::make_shared<zorel::lumora::LumoraPropertyManager>();
};

}  // namespace hudtest
