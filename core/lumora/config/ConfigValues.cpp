#include "core/lumora/config/ConfigValues.h"

#include <cctype>
#include <string>

#include "core/Log.h"

namespace zorel {
namespace lumora {

void report_bad_config_value(const Config& store, const std::string& key, const char* reason) {
  log_write(config_log(), "key '") << key << "' in '" << store.file_path() << "': " << reason << "; the default is used"
                                   << std::endl;
}

namespace {

// "1", "0", the empty text and "true" or "false" in any letter case: the texts a switch is
// written with. The first two and "true" read as on, the others as off.
bool is_switch_text(const std::string& text) {
  if (text.empty() || text == "1" || text == "0") return true;
  std::string lower;
  for (char c : text) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower == "true" || lower == "false";
}

// The stored text of the key, or null when it is missing.
const std::string* stored_text(const Config& store, const std::string& key) {
  std::string element, attribute;
  split_config_key(key, element, attribute);
  auto found = store.elements().find(element);
  if (found == store.elements().end()) return nullptr;
  for (const auto& pair : found->second)
    if (pair.first == attribute) return &pair.second.text();
  return nullptr;
}

}  // namespace

template <>
bool ConfigValueReadOnly<bool>::sync() {
  Config& store = Config::app();
  const bool missing = !store.has(key_.c_str());
  if (missing) store.set(key_.c_str(), default_);
  const std::string* text = stored_text(store, key_);
  if (text && !is_switch_text(*text)) {
    report_bad_config_value(store, key_, "not a switch value");
    value_ = default_;
  } else {
    value_ = store.get(key_.c_str(), bool());
  }
  return missing;
}

template class ConfigValueReadOnly<bool>;
template class ConfigValueReadOnly<int>;
template class ConfigValueReadOnly<float>;
template class UserConfigValue<bool>;
template class UserConfigValue<int>;

}  // namespace lumora
}  // namespace zorel
