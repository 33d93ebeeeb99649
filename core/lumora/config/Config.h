#pragma once
// A key/value store of settings backed by a small XML file: the application's fixed switches
// (Config::app) and the player's options (Config::user). A key is an element path, "/@" and
// an attribute name ("options/@music_volume"); values stay text until they are read.
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/lumora/config/ConfigAttribute.h"

namespace zorel {

class LogCategory;

namespace lumora {

class BasicConfigValue;

class Config {
 public:
  using AttributeList = std::vector<std::pair<std::string, ConfigAttribute>>;

  static Config& app();
  static Config& user();

  Config() = default;
  Config(const Config&) = delete;
  Config& operator=(const Config&) = delete;

  // Clears the elements and reads the file; false when it cannot be opened (store empty).
  // A file that breaks off keeps what was read before the damage and is set aside as
  // path + ".bad", so the next save writes a whole file without destroying the old one; so
  // is one that stands there but cannot be read (no permission, a folder, a pipe).
  bool load(const std::string& path);
  // After a load that read the file: when it holds elements but not `element`, which every
  // file written for this store holds (its name was changed by damage or by hand), the file is
  // not one of ours: the store starts empty, the file is set aside and the player told, as
  // for a file too large to be one. True when the file was kept.
  bool keep_only_with(const std::string& element);
  // A configuration file holds a few hundred keys; a larger file is not one.
  static constexpr long kMaxFileBytes = 1024L * 1024;
  // Writes through a temporary file renamed over the old one; false when the file could
  // not be written whole (the old file then stays as it was).
  bool save(const std::string& path) const;

  void register_value(BasicConfigValue* value);
  // Called by a value's destructor, so a value that ends before the program (a test's own)
  // leaves no dangling entry behind.
  void unregister_value(BasicConfigValue* value);
  // Syncs every registered value in order; true when any sync returned true.
  bool sync_values();

  bool has(const char* key) const;
  // The stored text converted (may throw std::domain_error), or the default when missing.
  bool get(const char* key, bool default_value) const;
  int get(const char* key, int default_value) const;
  float get(const char* key, float default_value) const;
  void set(const char* key, bool value);
  void set(const char* key, int value);
  void set(const char* key, float value);

  // What loads found wrong with the files and did about it, in words for the player; taking
  // them empties the list, so each is told once.
  std::vector<std::string> take_notices();

  // The file the last load read or tried to read (for messages).
  const std::string& file_path() const { return file_path_; }
  const std::map<std::string, AttributeList>& elements() const { return elements_; }
  const std::vector<BasicConfigValue*>& registered_values() const { return values_; }

 private:
  // The first attribute of that name, or null.
  const ConfigAttribute* find_(const char* key) const;
  ConfigAttribute* find_(const char* key);
  void add_(const char* key, const ConfigAttribute& value);
  template <typename T>
  void set_(const char* key, T value);
  // False when the parser stopped at an error before the end.
  bool parse_node_(void* parser);
  // Sets a bad file aside; says what became of it, for the log.
  std::string set_aside_(const std::string& path);
  // What a save writes: every element under one root, in path order.
  std::string file_text_() const;

  std::vector<BasicConfigValue*> values_;
  std::map<std::string, AttributeList> elements_;
  std::string file_path_;
  // A file a load found too large or damaged and could not set aside: it is left as it is,
  // and never saved over.
  std::string kept_path_;
  std::vector<std::string> notices_;
};

// Splits at the last '@': the element path is what precedes its "/" and the attribute name
// what follows it. A key without '@' is all element path with an empty attribute name.
// Warnings about the configuration files.
LogCategory& config_log();

void split_config_key(const std::string& key, std::string& element, std::string& attribute);

}  // namespace lumora
}  // namespace zorel
