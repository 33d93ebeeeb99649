#pragma once
// The typed key store that stands in for the registry: keys named by backslash paths
// ("HKEY_CURRENT_USER\SOFTWARE\..."; letter case ignored, as the original ignores it) holding
// named values of a type (REG_DWORD, REG_SZ, or any other number with raw bytes). Everything
// lives in one text file that is rewritten through a temporary file and a rename on every
// change, so a crash never leaves half a file. Its first line carries the size and CRC-32 of
// the rest, so a file cut at a line's end or with a changed byte is known as damaged; a file
// without them (as written before they were) reads as it always did. A damaged file is set aside under the first
// free name of "<file>.bad", "<file>.bad2", ... and the store starts empty; a file that
// cannot be read at all (permissions) is left alone and the store runs on defaults without
// saving over it.
#include <cstdint>
#include <map>
#include <string>

namespace platform {

class RegistryStore {
 public:
  explicit RegistryStore(std::string path);

  // The user's store: $XDG_CONFIG_HOME/greenvale/registry (see Folders.h), of the folder as it
  // is at the call (the store is made again when the folder changed since the last call).
  static RegistryStore& User();
  // The file path of the user's store; empty when no configuration folder is known.
  static std::string UserPath();

  const std::string& Path() const { return path_; }

  bool KeyExists(const std::string& key);
  // Creates the key and its parents; false when the file cannot be written.
  bool CreateKey(const std::string& key);
  // Stores a value, creating the key; false (and nothing changed) when the file cannot be
  // written.
  bool SetValue(const std::string& key, const std::string& name, uint32_t type, const std::string& data);
  // False when the key or the value does not exist.
  bool QueryValue(const std::string& key, const std::string& name, uint32_t& type, std::string& data);

  // Forgets what was read so that the next access reads the file again.
  void Reload() { loaded_ = false; }

  // Reads the text of a store file; when it is good, canonical gets the text the store
  // would write for it (reading that again gives the same text). badLine: where it failed.
  static bool ParseText(const std::string& text, std::string* canonical, int* badLine);

  // Normal form of a key path: components between backslashes, empty ones dropped.
  static std::string NormalKey(const std::string& key);

 private:
  struct Value {
    std::string name;
    uint32_t type = 0;
    std::string data;
  };
  struct Key {
    std::string name;
    std::map<std::string, Value> values;  // by lower-case name
  };

  void EnsureLoaded();
  static bool Parse(const std::string& text, std::map<std::string, Key>& keys, int& badLine);
  static std::string Serialize(const std::map<std::string, Key>& keys);
  bool Save();
  void AddKeyWithParents(const std::string& normal);

  std::string path_;
  bool loaded_ = false;
  std::map<std::string, Key> keys_;  // by lower-case normal path
  // The file on disk could not be read, or was damaged and could not be set aside: it is
  // never written over.
  bool saveBlocked_ = false;
};

}  // namespace platform
