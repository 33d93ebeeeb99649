#pragma once
// Settings declared as globals: each names its key and default and registers with its store
// while globals are constructed. A read-only value (application store) is read once at
// start-up; a user value (user store) is read from the store at every use.
#include <string>

#include "core/lumora/config/Config.h"

namespace zorel {
namespace lumora {

class BasicConfigValue {
 public:
  virtual ~BasicConfigValue() = default;
  // Makes sure the key exists in the value's store.
  virtual bool sync() = 0;
};

template <typename T>
class ConfigValueReadOnly : public BasicConfigValue {
 public:
  ConfigValueReadOnly(const char* key, T default_value) : default_(default_value), key_(key) {
    Config::app().register_value(this);
  }
  ~ConfigValueReadOnly() override { Config::app().unregister_value(this); }

  // Zero until the start-up sync.
  T get() const { return value_; }
  const std::string& key() const { return key_; }
  T default_value() const { return default_; }

  // Writes the default when the key is missing, then reads the stored value; true exactly
  // when the key was missing. A stored text that is not a value of the type is reported
  // with its key and file and the default is used, so a typo cannot stop the start.
  bool sync() override;

 private:
  T default_;
  T value_{};
  std::string key_;
};

template <typename T>
class UserConfigValue : public BasicConfigValue {
 public:
  UserConfigValue(const char* key, T default_value) : default_(default_value), key_(key) {
    Config::user().register_value(this);
  }
  ~UserConfigValue() override { Config::user().unregister_value(this); }

  T get() const { return Config::user().get(key_.c_str(), T()); }
  void set(T value) { Config::user().set(key_.c_str(), value); }
  const std::string& key() const { return key_; }
  T default_value() const { return default_; }

  bool sync() override {
    if (!Config::user().has(key_.c_str())) Config::user().set(key_.c_str(), default_);
    return true;
  }

 private:
  T default_;
  std::string key_;
};

// Reports a stored text that did not convert, naming the key and the file.
void report_bad_config_value(const Config& store, const std::string& key, const char* reason);

template <typename T>
bool ConfigValueReadOnly<T>::sync() {
  Config& store = Config::app();
  bool missing = !store.has(key_.c_str());
  if (missing) store.set(key_.c_str(), default_);
  try {
    value_ = store.get(key_.c_str(), T());
  } catch (const std::exception& failure) {
    report_bad_config_value(store, key_, failure.what());
    value_ = default_;
  }
  return missing;
}

// A switch whose stored text means neither on nor off ("nan", "yes", "2") is no switch
// value: it is reported like a bad number and the default stands, so a damaged file cannot
// turn a developer's switch the other way.
template <>
bool ConfigValueReadOnly<bool>::sync();

extern template class ConfigValueReadOnly<bool>;
extern template class ConfigValueReadOnly<int>;
extern template class ConfigValueReadOnly<float>;
extern template class UserConfigValue<bool>;
extern template class UserConfigValue<int>;

}  // namespace lumora
}  // namespace zorel
