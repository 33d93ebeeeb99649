#pragma once
// The property manager of the game's XML property files: the element tree of the file
// mirrors the slash paths of the records, the attributes of an element are its values, and
// an element name ending in a dot stands for the next number of a list.
#include <string>

#include "core/lumora/properties/PropertyManager.h"

namespace zorel {
namespace lumora {

class LumoraPropertyManager : public properties::PropertyManager {
 public:
  LumoraPropertyManager();
  // Saves when modified and not read-only.
  ~LumoraPropertyManager() override;

  bool load(const std::string& path) override;
  // Writes through "<path>.tmp", keeps the previous file as "<path>.bak" and puts the new
  // one in place in one step; on failure a box says so and the old file stays.
  bool save(const std::string& path) override;
};

}  // namespace lumora
}  // namespace zorel
