#pragma once
// STAND-IN for the property store and the skin's position and size lookups, until the
// property system lands: an in-memory store with the same holder names and reads that the
// controls use. Replace this file (and the aliases in ControlPropertyHolder.h) by the real
// holders; nothing else in gui/ depends on it.
#include <functional>
#include <map>
#include <string>

#include "core/math/Dimensions2.h"
#include "core/math/Point2.h"

namespace zorel {
namespace lumora {
namespace property_stand_in {

using Updater = std::function<void(const std::string&)>;

// Records by manager id and slash path; each record maps property names to text.
class Store {
 public:
  static Store& instance();

  const std::string* find(const std::string& manager, const std::string& path, const std::string& name) const;
  // Sets the text and calls every updater bound to that property, in binding order.
  void set(const std::string& manager, const std::string& path, const std::string& name, const std::string& value);
  int bind(const std::string& manager, const std::string& path, const std::string& name, Updater updater);
  void unbind(int id);
  void clear();

 private:
  struct Binding {
    std::string manager, path, name;
    Updater updater;
  };
  std::map<std::string, std::map<std::string, std::map<std::string, std::string>>> values_;
  std::map<int, Binding> bindings_;
  int next_id_ = 1;
};

// A handle on one record; reads create missing values with the default, and an updater
// given to a read is called with the value at once and again at every change.
class LumoraPropertyHolder {
 public:
  LumoraPropertyHolder(const std::string& name, const std::string& manager_id);
  virtual ~LumoraPropertyHolder();
  LumoraPropertyHolder(const LumoraPropertyHolder&) = delete;
  LumoraPropertyHolder& operator=(const LumoraPropertyHolder&) = delete;

  const std::string& name() const { return name_; }
  const std::string& manager_id() const { return manager_; }

  virtual std::string get_value(const std::string& name, const std::string& default_value, Updater updater = {});
  bool get_bool(const std::string& name, bool default_value);
  math::Point2I get_position(const std::string& name, const math::Point2I& default_value,
                             std::function<void(const math::Point2I&)> setter = {});
  math::Dimensions2I get_dimensions(const std::string& name, const math::Dimensions2I& default_value,
                                    std::function<void(const math::Dimensions2I&)> setter = {});

 protected:
  void set_text(const std::string& name, const std::string& value);

 private:
  std::string name_;
  std::string manager_;
  std::vector<int> bindings_;
};

// A holder whose record has a "position" and a "dimensions", created with (0, 0) and 50 x 50
// when missing.
class RectanglePropertyHolder : public LumoraPropertyHolder {
 public:
  RectanglePropertyHolder(const std::string& name, const std::string& manager_id);
  using LumoraPropertyHolder::get_dimensions;
  using LumoraPropertyHolder::get_position;
  virtual math::Point2I get_position();
  virtual math::Dimensions2I get_dimensions();
  virtual void set_position(const math::Point2I& position);
  virtual void set_dimensions(const math::Dimensions2I& dimensions);
  virtual math::Point2I screen_position();
  virtual bool is_selectable();
};

// The main skin's "position" and "dimensions" of an element: the language store's value,
// (0, 0) when there is none.
math::Point2I skin_position(const std::string& path);
math::Dimensions2I skin_dimensions(const std::string& path);
std::string skin_value(const std::string& path, const std::string& attribute, const std::string& default_value);
bool skin_attribute_exist(const std::string& path, const std::string& attribute);

// Two integers separated by single characters ("3; 4"); false when the text holds fewer.
bool parse_pair(const std::string& text, int& a, int& b);

}  // namespace property_stand_in
}  // namespace lumora
}  // namespace zorel
