/*
 * Keeps the process-wide tables that link stream names with factories and classes with the names
 * they are written under. Reading goes from a name to a factory through AbstractFactory::find, and
 * writing goes from an object to its name through factory_name_of. Several factories may register
 * one name; the newest answers for it and remembers the one it replaced.
 */
#include "core/io/Factory.h"

#include <cstdio>
#include <mutex>
#include <typeinfo>

#include "core/TypeName.h"

namespace zorel {

// The map is made on first use, so a factory constructed during static initialisation finds it
// whichever translation unit is initialised first.
std::unordered_map<std::string, AbstractFactory*>& factory_map() {
  // Never destroyed: factories of other translation units unregister during exit.
  static auto* map = new std::unordered_map<std::string, AbstractFactory*>;
  return *map;
}

namespace {

std::unordered_map<std::type_index, std::string>& class_names() {
  static auto* names = new std::unordered_map<std::type_index, std::string>;
  return *names;
}

}  // namespace

void AbstractFactory::register_name(const std::string& name) {
  name_ = name;
  auto& map = factory_map();
  auto it = map.find(name);
  if (it == map.end()) {
    shadowed_ = nullptr;
    map.emplace(name, this);
  } else {
    shadowed_ = it->second;
    it->second = this;
  }
}

AbstractFactory::~AbstractFactory() {
  // A factory that was never given a name has no entry to take back.
  if (name_.empty()) return;
  auto& map = factory_map();
  auto it = map.find(name_);
  if (it != map.end() && it->second == this) {
    if (shadowed_)
      it->second = shadowed_;
    else
      map.erase(it);
  }
}

// The exact name wins. Only when it is unknown is the abbreviated form tried, so "class
// graphics::Node" can find a factory registered as "class g::Node". Null means that neither is
// known.
AbstractFactory* AbstractFactory::find(const std::string& name) {
  auto& map = factory_map();
  auto it = map.find(name);
  if (it != map.end()) return it->second;
  std::string shorter = name;
  if (!abbreviate_type_name(shorter)) return nullptr;
  it = map.find(shorter);
  return it != map.end() ? it->second : nullptr;
}

AbstractFactory* AbstractFactory::find(const char* name) { return find(std::string(name ? name : "")); }

// Each rule is applied to all its occurrences: "windows::graphics::X" becomes "win::g::X". Every
// replacement is shorter than what it replaces, so the inner loop ends.
bool abbreviate_type_name(std::string& name) {
  static const char* const rules[][2] = {
      {"windows::", "win::"},      {"graphics::", "g::"},   {"mathematics::", "math::"},
      {"scene_graph::", "sg::"}, {"direct3d::", "d3d::"},
  };
  bool changed = false;
  for (const auto& rule : rules) {
    const std::string from = rule[0], to = rule[1];
    size_t pos = 0;
    while ((pos = name.find(from, pos)) != std::string::npos) {
      name.replace(pos, from.size(), to);
      changed = true;
    }
  }
  return changed;
}

void register_class_name(const std::type_info& type, const std::string& name) {
  // The first name of a class is the one it is written under; later factories of the same
  // class serve older names on reading.
  class_names().emplace(std::type_index(type), name);
}

std::string factory_name_of(const io::Object& object) {
  auto& names = class_names();
  auto it = names.find(std::type_index(typeid(object)));
  if (it != names.end()) return it->second;
  return "class " + type_name(typeid(object));
}

// The buffer must have room for message_size characters; a longer text is cut off.
void FactoryExc::describe(char* buffer) const {
  std::snprintf(buffer, message_size, "Factory<%s> not found", text_.c_str());
}

void throw_factory_exception(const std::string& text) {
  FactoryExc e(text);
  SourceLocation where = ZOREL_HERE("zorel::throw_factory_exception");
  // Reported before the throw, so the failure is noted even if a caller catches the exception.
  report_exception(where, e);
  throw e;
}

void throw_factory_exception(const char* text) { throw_factory_exception(std::string(text ? text : "")); }

}  // namespace zorel
