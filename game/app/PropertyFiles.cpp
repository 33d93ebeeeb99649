/*
 * Builds the paths of the language file and the common file under the data root, then records each
 * path in the application before its manager loads it.
 */
#include "game/app/PropertyFiles.h"

#include "core/lumora/properties/PropertyManagers.h"
#include "core/lumora/properties/LumoraPropertyManager.h"
#include "game/app/App.h"
#include "game/app/DataPaths.h"

namespace zorel {
namespace green_vale {

namespace {

void load_into(lumora::LumoraPropertyManager* manager, const std::string& path, bool use_patches) {
  // Without a manager only the load is skipped; the application has the path by then.
  if (manager == nullptr) return;
  manager->load_file(path);
  if (use_patches) manager->set_read_only();
}

}  // namespace

void load_property_files(App& app, bool use_patches) {
  // With the language id "en" this gives "properties_en.xml" under the data root.
  const std::string language_file = data_root() + "/properties_" + language_id() + ".xml";
  app.set_language_properties_path(language_file);
  load_into(lumora::lang_property_manager(), language_file, use_patches);
  const std::string common_file = data_root() + "/properties.xml";
  app.set_common_properties_path(common_file);
  load_into(lumora::common_property_manager(), common_file, use_patches);
}

}  // namespace green_vale
}  // namespace zorel
