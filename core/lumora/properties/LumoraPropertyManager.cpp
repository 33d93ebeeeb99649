#include "core/lumora/properties/LumoraPropertyManager.h"

#include <cstdio>
#include <map>

#include "core/FileSystem.h"
#include "core/Log.h"
#include "core/TextConvert.h"
#include "core/lumora/properties/PaddedString.h"
#include "core/lumora/xml/Document.h"
#include "core/lumora/xml/Writer.h"
#include "platform/CoreFiles.h"
#include "platform/FileWrite.h"
#include "platform/MessageBox.h"

namespace zorel {
namespace lumora {

namespace {

// The whole of the file at path; false when there is none or it cannot be read.
bool read_previous(const std::string& path, std::string& bytes) {
  const int fd = platform::FileOpen(path, platform::FileAccess::Read, platform::FileCreation::OpenExisting);
  if (fd < 0) return false;
  char buffer[65536];
  int64_t got = 0;
  while ((got = platform::FileRead(fd, buffer, sizeof buffer)) > 0) bytes.append(buffer, static_cast<size_t>(got));
  platform::FileClose(fd);
  return got == 0;
}

LogCategory& property_file_log() {
  static LogCategory log("zorel.properties", log_flag_error | log_flag_warning);
  return log;
}

// Loading: one element per path component; "name." is the next number of that path.
class RecordLoader {
 public:
  explicit RecordLoader(properties::PropertyManager& manager) : manager_(manager) {}

  void load(const xml::Node& node, const std::string& parent_path) {
    std::string path = parent_path.empty() ? node.name : parent_path + "/" + node.name;
    if (!path.empty() && path.back() == '.') path += to_padded_string(++counters_[path]);
    if (!node.attributes.empty() && !manager_.find_properties(path)) {
      auto record = std::make_shared<properties::Properties>(path);
      manager_.add_properties(record);
      for (const xml::Attribute& a : node.attributes)
        record->add_property(std::make_shared<properties::Property>(a.name(), narrow(a.value())));
    }
    for (const xml::NodePtr& child : node.children) load(*child, path);
  }

 private:
  properties::PropertyManager& manager_;
  std::map<std::string, int> counters_;
};

// Saving: the records' paths as a tree, siblings in byte order of their components.
struct TreeNode {
  const properties::Properties* record = nullptr;
  std::map<std::string, TreeNode> children;
};

void write_node(xml::Writer& writer, const std::string& component, const TreeNode& node) {
  if (component.empty()) return;
  // A list record "combo.00003" is written "combo."; its place gives its number back.
  std::string name = component.substr(0, component.find('.') == std::string::npos ? component.size()
                                                                                     : component.find('.') + 1);
  std::map<std::string, std::string> values;
  if (node.record) {
    for (const properties::PropertyPtr& p : node.record->property_list()) {
      if (!p->is_transient()) values.emplace(p->name(), p->value());
    }
  }
  if (values.empty() && node.children.empty()) return;
  writer.open(name);
  for (const auto& v : values) writer.attribute(v.first, to_wstring(v.second));
  if (!node.children.empty()) writer.begin_content();
  for (const auto& child : node.children) write_node(writer, child.first, child.second);
  writer.close();
}

std::string property_file_text(const properties::PropertyManager& manager) {
  TreeNode top;
  for (const auto& entry : manager.records()) {
    const properties::Properties& record = *entry.second;
    if (record.property_list().empty()) continue;
    TreeNode* node = &top;
    for (const std::string& component : xml::split_path_at_slash(record.name())) node = &node->children[component];
    node->record = &record;
  }
  xml::Writer writer(xml::encoding_ansi);
  for (const auto& child : top.children) write_node(writer, child.first, child.second);
  return writer.bytes();
}

}  // namespace

LumoraPropertyManager::LumoraPropertyManager() = default;

LumoraPropertyManager::~LumoraPropertyManager() {
  save_if_modified();
  // After a failed save the record stays modified; the base would then write its own binary
  // form onto this XML file's path.
  set_read_only();
}

bool LumoraPropertyManager::load(const std::string& path) {
  xml::Document document;
  if (!document.load(path)) {
    // A file that is not there is an empty store; one read only in part is a failure, and
    // its values are not mixed with defaults nor saved over it.
    return !document.load_failed();
  }
  RecordLoader loader(*this);
  for (const xml::NodePtr& root : document.roots) loader.load(*root, std::string());
  return true;
}

bool LumoraPropertyManager::save(const std::string& path) {
  std::string text = property_file_text(*this);
  create_file_folders(path);
  std::string temp;
  FILE* file = platform::OpenTempForWrite(path, &temp);
  if (!file) {
    log_write(property_file_log(), "cannot create '") << path << ".tmp'" << std::endl;
    return false;
  }
  bool ok = std::fwrite(text.data(), 1, text.size(), file) == text.size();
  // The previous file is kept as ".bak" (written as every file is); the new one then
  // replaces it in one step, so the name never points at a missing or half-written file.
  std::string previous;
  if (ok && read_previous(path, previous)) platform::WriteFileReplacing(path + ".bak", previous.data(), previous.size());
  if (platform::FinishTempWrite(file, temp, path, ok)) return true;
  platform::MessageBoxRequest box;
  box.title = "Error";
  box.text = "Properties was not saved: " + path;
  box.flags = platform::MB_OK | platform::MB_ICONINFORMATION;
  platform::ShowMessageBox(box);
  return false;
}

}  // namespace lumora
}  // namespace zorel
