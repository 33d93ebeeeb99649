#include "core/lumora/config/ConfigValues.h"

#include "core/Log.h"

namespace zorel {
namespace lumora {

void report_bad_config_value(const Config& store, const std::string& key, const char* reason) {
  log_write(config_log(), "key '") << key << "' in '" << store.file_path() << "': " << reason << "; the default is used"
                                   << std::endl;
}

template class ConfigValueReadOnly<bool>;
template class ConfigValueReadOnly<int>;
template class ConfigValueReadOnly<float>;
template class UserConfigValue<bool>;
template class UserConfigValue<int>;

}  // namespace lumora
}  // namespace zorel
