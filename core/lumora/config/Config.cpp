#include "core/lumora/config/Config.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "core/Log.h"
#include "core/TextConvert.h"
#include "core/lumora/config/ConfigValues.h"
#include "core/lumora/xml/Writer.h"
#include "engine/base/XMLParser.h"
#include "platform/CoreFiles.h"
#include "platform/FileWrite.h"

namespace zorel {
namespace lumora {
LogCategory& config_log() {
  static LogCategory log("zorel.lumora.config", log_flag_warning);
  return log;
}

void split_config_key(const std::string& key, std::string& element, std::string& attribute) {
  size_t at = key.rfind('@');
  if (at == std::string::npos) {
    element = key;
    attribute.clear();
    return;
  }
  element = key.substr(0, at == 0 ? 0 : at - 1);
  attribute = key.substr(at + 1);
}

Config& Config::app() {
  static Config store;
  return store;
}

Config& Config::user() {
  static Config store;
  return store;
}

bool Config::load(const std::string& path) {
  elements_.clear();
  file_path_ = path;
  if (kept_path_ == path) kept_path_.clear();
  Nimb::XMLParser parser;
  if (!parser.OpenFile(path, kMaxFileBytes)) {
    if (parser.GetErrorText().find(L"File too large") == 0) {
      const std::string fate = set_aside_(path);
      log_write(config_log(), "'") << path << "' is larger than a configuration file can be (" << kMaxFileBytes
                                   << " bytes); not read, and the file is " << fate << std::endl;
      notices_.push_back("The options file \"" + path + "\" is not an options file; the options start from their defaults and the file is " + fate + ".");
    } else if (platform::FileExists(platform::WriteTargetPath(path))) {
      // Something stands there that cannot be read (no permission, a folder, a pipe): it is
      // the player's, so a save must not replace it with defaults.
      const std::string fate = set_aside_(path);
      log_write(config_log(), "'") << path << "' cannot be read; the file is " << fate << std::endl;
      notices_.push_back("The options file \"" + path + "\" cannot be read; the options start from their defaults and the file is " + fate + ".");
    }
    return false;
  }
  if (!parse_node_(&parser)) {
    const std::string fate = set_aside_(path);
    log_write(config_log(), "'") << path << "' breaks off at line " << parser.GetCurrentLine()
                                 << "; the keys read before stay and the file is " << fate << std::endl;
    notices_.push_back("The options file \"" + path + "\" is damaged; the options read before the damage are kept and the file is " + fate + ".");
  }
  return true;
}

bool Config::keep_only_with(const std::string& element) {
  if (elements_.empty() || elements_.count(element) != 0) return true;
  elements_.clear();
  const std::string fate = set_aside_(file_path_);
  log_write(config_log(), "'") << file_path_ << "' holds no '" << element << "' element; the file is " << fate
                               << std::endl;
  notices_.push_back("The options file \"" + file_path_ +
                     "\" is not an options file; the options start from their defaults and the file is " + fate + ".");
  return false;
}

std::vector<std::string> Config::take_notices() {
  std::vector<std::string> taken;
  taken.swap(notices_);
  return taken;
}

std::string Config::set_aside_(const std::string& path) {
  // Under a name not taken yet; a file that cannot be moved stays as it is and is never
  // saved over.
  std::string aside = platform::SetFileAside(platform::WriteTargetPath(path));
  if (!aside.empty()) return "set aside as \"" + aside + "\"";
  kept_path_ = path;
  return "left in place and not saved over";
}

bool Config::parse_node_(void* parser_pointer) {
  auto& parser = *static_cast<Nimb::XMLParser*>(parser_pointer);
  Nimb::XMLElement node;
  for (;;) {
    const bool whole = parser.NextElement(&node);
    // A start tag that breaks off still holds the attributes read whole before the damage:
    // a cut file keeps every option written before the cut.
    if (!whole && !parser.HasFailed()) break;
    if (node.type != Nimb::XMLElement::Start || node.attributes.empty()) {
      if (whole) continue;
      break;
    }
    std::string path = narrow(node.section) + "/" + narrow(node.value);
    path.erase(0, path.find('/') + 1);
    AttributeList& list = elements_[path];
    for (const auto& attribute : node.attributes) {
      // An element met twice keeps the first value of each attribute (the one reads find),
      // so that no attribute is written twice.
      std::string name = narrow(attribute.first);
      bool known = false;
      for (const auto& pair : list) known = known || pair.first == name;
      if (!known) list.emplace_back(name, ConfigAttribute(narrow(attribute.second)));
    }
    if (!whole) break;
  }
  return !parser.HasFailed();
}

std::string Config::file_text_() const {
  xml::Writer writer(xml::encoding_ansi, xml::config_layout);
  writer.open("root");
  writer.begin_content();
  // Element paths come in byte order, so a path's elements stay open for the paths below it;
  // "a/b" is written as <b> inside <a>, as it was read.
  std::vector<std::string> open;
  for (const auto& element : elements_) {
    std::vector<std::string> steps = xml::split_path_at_slash(element.first);
    size_t shared = 0;
    while (shared < open.size() && shared + 1 < steps.size() && open[shared] == steps[shared]) ++shared;
    for (; open.size() > shared; open.pop_back()) writer.close();
    for (; open.size() < steps.size(); open.push_back(steps[open.size()])) writer.open(steps[open.size()]);
    // Escaped, so that a quote or a line feed in a stored text keeps the file readable.
    for (const auto& attribute : element.second) writer.attribute_bytes(attribute.first, attribute.second.text());
  }
  for (; !open.empty(); open.pop_back()) writer.close();
  writer.close();
  return writer.bytes();
}

bool Config::save(const std::string& path) const {
  if (path.empty()) {
    log_write(config_log(), "no user folder is known; the options are not saved") << std::endl;
    return false;
  }
  if (!kept_path_.empty() && path == kept_path_) {
    log_write(config_log(), "not saved over '") << path << "', which was kept as it was" << std::endl;
    return false;
  }
  const std::string text = file_text_();
  std::string temp;
  FILE* file = platform::OpenTempForWrite(path, &temp);
  if (!file) {
    log_write(config_log(), "cannot write '") << path << "'" << std::endl;
    return false;
  }
  bool ok = std::fwrite(text.data(), 1, text.size(), file) == text.size();
  if (!platform::FinishTempWrite(file, temp, path, ok)) {
    log_write(config_log(), "cannot write '") << path << "'" << std::endl;
    return false;
  }
  return true;
}

void Config::register_value(BasicConfigValue* value) { values_.push_back(value); }

void Config::unregister_value(BasicConfigValue* value) {
  values_.erase(std::remove(values_.begin(), values_.end(), value), values_.end());
}

bool Config::sync_values() {
  bool any = false;
  // By index: a sync may not register more values, but the list is not iterated by
  // iterator in case it does.
  for (size_t i = 0; i < values_.size(); ++i)
    if (values_[i]->sync()) any = true;
  return any;
}

const ConfigAttribute* Config::find_(const char* key) const {
  std::string element, attribute;
  split_config_key(key ? key : "", element, attribute);
  auto it = elements_.find(element);
  if (it == elements_.end()) return nullptr;
  for (const auto& pair : it->second)
    if (pair.first == attribute) return &pair.second;
  return nullptr;
}

ConfigAttribute* Config::find_(const char* key) {
  return const_cast<ConfigAttribute*>(static_cast<const Config*>(this)->find_(key));
}

void Config::add_(const char* key, const ConfigAttribute& value) {
  std::string element, attribute;
  split_config_key(key ? key : "", element, attribute);
  elements_[element].emplace_back(attribute, value);
}

bool Config::has(const char* key) const { return find_(key) != nullptr; }

bool Config::get(const char* key, bool default_value) const {
  const ConfigAttribute* found = find_(key);
  return found ? static_cast<bool>(*found) : default_value;
}

int Config::get(const char* key, int default_value) const {
  const ConfigAttribute* found = find_(key);
  return found ? static_cast<int>(*found) : default_value;
}

float Config::get(const char* key, float default_value) const {
  const ConfigAttribute* found = find_(key);
  return found ? static_cast<float>(*found) : default_value;
}

template <typename T>
void Config::set_(const char* key, T value) {
  if (ConfigAttribute* found = find_(key)) {
    *found = value;
    return;
  }
  ConfigAttribute text;
  text = value;
  add_(key, text);
}

void Config::set(const char* key, bool value) { set_(key, value); }
void Config::set(const char* key, int value) { set_(key, value); }
void Config::set(const char* key, float value) { set_(key, value); }

}  // namespace lumora
}  // namespace zorel
