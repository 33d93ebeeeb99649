#pragma once
// Fuzz targets of the game's saved records: quiet logs and boxes, every saved class known by
// its name, and an image cache that never looks for pictures on disk.
#include <memory>
#include <string>

#include "engine/gfx/Image.h"
#include "fuzz/FuzzQuiet.h"
#include "game/app/GameResourceManager.h"
#include "game/state/SavedClasses.h"

namespace fuzzing {

inline void QuietSavedGameOnce() {
  static const bool done = [] {
    QuietMakerOnce();
    zorel::green_vale::register_saved_classes();
    auto cache = std::make_shared<zorel::green_vale::ResourceManager>();
    cache->set_sources(zorel::green_vale::ImageSources{
        [](const std::string&) { return std::unique_ptr<Nimb::Image>(); },
        [](const std::string&) -> Nimb::Image* { return nullptr; }});
    zorel::green_vale::ResourceManager::set_instance(cache);
    return true;
  }();
  (void)done;
}

}  // namespace fuzzing
