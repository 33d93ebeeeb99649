#include "core/lumora/properties/LumoraPropertyManager.h"

namespace zorel {
namespace lumora {

LumoraPropertyManager::LumoraPropertyManager() = default;

LumoraPropertyManager::~LumoraPropertyManager() { save_if_modified(); }

bool LumoraPropertyManager::load(const std::string& path) { return PropertyManager::load(path); }

bool LumoraPropertyManager::save(const std::string& path) { return PropertyManager::save(path); }

}  // namespace lumora
}  // namespace zorel
