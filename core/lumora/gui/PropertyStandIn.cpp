/*
 * Holds property texts in a process-wide store and lets holders read, write and watch them. A
 * holder names one record by manager id and path; its typed reads go through get_value, which
 * creates missing entries and registers updaters, and its writes go through Store::set, which
 * notifies the bound updaters. Pairs of integers travel as text written by pair_text and read by
 * parse_pair. The skin functions query the store directly and create nothing.
 */
#include "core/lumora/gui/PropertyStandIn.h"

#include <cstdlib>
#include <vector>

namespace zorel {
namespace lumora {
namespace property_stand_in {

namespace {
std::string pair_text(int a, int b) { return std::to_string(a) + "; " + std::to_string(b); }
}  // namespace

// Exactly one character is skipped after the first number, then strtol passes over white space:
// "3; 4" gives 3 and 4, but "3 ;4" fails because the second parse begins at the semicolon. On
// failure a and b keep their values, which callers use to retain defaults.
bool parse_pair(const std::string& text, int& a, int& b) {
  const char* p = text.c_str();
  char* end = nullptr;
  long first = std::strtol(p, &end, 10);
  // Text ending right after the first number must stop here, or p would step past the terminator.
  if (end == p || *end == '\0') return false;
  p = end + 1;
  long second = std::strtol(p, &end, 10);
  if (end == p) return false;
  a = static_cast<int>(first);
  b = static_cast<int>(second);
  return true;
}

Store& Store::instance() {
  static Store store;
  return store;
}

// Looks up each level without inserting. The returned pointer refers to the stored text itself, so
// a later set shows through it and clear() invalidates it.
const std::string* Store::find(const std::string& manager, const std::string& path, const std::string& name) const {
  auto m = values_.find(manager);
  if (m == values_.end()) return nullptr;
  auto r = m->second.find(path);
  if (r == m->second.end()) return nullptr;
  auto v = r->second.find(name);
  return v == r->second.end() ? nullptr : &v->second;
}

void Store::set(const std::string& manager, const std::string& path, const std::string& name,
                const std::string& value) {
  values_[manager][path][name] = value;
  // Matching updaters are copied out first, so one that binds or unbinds while running cannot
  // disturb the loop over bindings_. An updater unbound during this round is still called from its
  // copy.
  std::vector<Updater> to_call;
  for (const auto& entry : bindings_) {
    const Binding& b = entry.second;
    if (b.manager == manager && b.path == path && b.name == name) to_call.push_back(b.updater);
  }
  for (const Updater& u : to_call) u(value);
}

// Ids only grow, and clear() does not restart them, so a holder that outlives a clear cannot
// unbind a newer binding by its old id.
int Store::bind(const std::string& manager, const std::string& path, const std::string& name, Updater updater) {
  bindings_[next_id_] = Binding{manager, path, name, std::move(updater)};
  return next_id_++;
}

void Store::unbind(int id) { bindings_.erase(id); }

void Store::clear() {
  values_.clear();
  bindings_.clear();
}

LumoraPropertyHolder::LumoraPropertyHolder(const std::string& name, const std::string& manager_id)
    : name_(name), manager_(manager_id) {}

// Ends every binding this holder made; until then, whatever its updaters refer to must stay alive.
LumoraPropertyHolder::~LumoraPropertyHolder() {
  for (int id : bindings_) Store::instance().unbind(id);
}

std::string LumoraPropertyHolder::get_value(const std::string& name, const std::string& default_value,
                                            Updater updater) {
  Store& store = Store::instance();
  const std::string* found = store.find(manager_, name_, name);
  std::string value = found ? *found : default_value;
  // A missing value is stored before this updater is bound, so the updater runs once, by the
  // direct call below, and not also through set. Updaters already bound to the property do hear of
  // the default.
  if (!found) store.set(manager_, name_, name, value);
  if (updater) {
    bindings_.push_back(store.bind(manager_, name_, name, updater));
    updater(value);
  }
  return value;
}

void LumoraPropertyHolder::set_text(const std::string& name, const std::string& value) {
  Store::instance().set(manager_, name_, name, value);
}

// Only the exact text "true" counts; "True" or "1" reads as false.
bool LumoraPropertyHolder::get_bool(const std::string& name, bool default_value) {
  return get_value(name, default_value ? "true" : "false") == "true";
}

math::Point2I LumoraPropertyHolder::get_position(const std::string& name, const math::Point2I& default_value,
                                                 std::function<void(const math::Point2I&)> setter) {
  Updater updater;
  if (setter)
    updater = [setter](const std::string& text) {
      int x = 0, y = 0;
      // Unparsable text leaves the target at its last good position.
      if (parse_pair(text, x, y)) setter(math::Point2I(x, y));
    };
  std::string text = get_value(name, pair_text(default_value.x(), default_value.y()), updater);
  int x = default_value.x(), y = default_value.y();
  // The result is ignored because a failed parse leaves x and y at the default.
  parse_pair(text, x, y);
  return math::Point2I(x, y);
}

// Works like get_position: the setter is skipped for malformed text, and the return value then
// falls back to the default.
math::Dimensions2I LumoraPropertyHolder::get_dimensions(const std::string& name,
                                                        const math::Dimensions2I& default_value,
                                                        std::function<void(const math::Dimensions2I&)> setter) {
  Updater updater;
  if (setter)
    updater = [setter](const std::string& text) {
      int w = 0, h = 0;
      if (parse_pair(text, w, h)) setter(math::Dimensions2I(w, h));
    };
  std::string text = get_value(name, pair_text(default_value.width(), default_value.height()), updater);
  int w = default_value.width(), h = default_value.height();
  parse_pair(text, w, h);
  return math::Dimensions2I(w, h);
}

RectanglePropertyHolder::RectanglePropertyHolder(const std::string& name, const std::string& manager_id)
    : LumoraPropertyHolder(name, manager_id) {
  // Called for their side effect of creating missing entries; values already stored are kept.
  get_position("position", math::Point2I(0, 0));
  get_dimensions("dimensions", math::Dimensions2I(50, 50));
}

math::Point2I RectanglePropertyHolder::get_position() { return get_position("position", math::Point2I(0, 0)); }
math::Dimensions2I RectanglePropertyHolder::get_dimensions() {
  return get_dimensions("dimensions", math::Dimensions2I(50, 50));
}
// Goes through the store, so updaters bound to this property run before the call returns,
// including those of other holders on the same record.
void RectanglePropertyHolder::set_position(const math::Point2I& p) { set_text("position", pair_text(p.x(), p.y())); }
void RectanglePropertyHolder::set_dimensions(const math::Dimensions2I& d) {
  set_text("dimensions", pair_text(d.width(), d.height()));
}
math::Point2I RectanglePropertyHolder::screen_position() { return get_position(); }
bool RectanglePropertyHolder::is_selectable() { return true; }

math::Point2I skin_position(const std::string& path) {
  const std::string* text = Store::instance().find("lang_property_manager_id", path, "position");
  int x = 0, y = 0;
  if (text) parse_pair(*text, x, y);
  return math::Point2I(x, y);
}

// A missing or malformed size gives 0 x 0 here, unlike the 50 x 50 a rectangle holder would
// create.
math::Dimensions2I skin_dimensions(const std::string& path) {
  const std::string* text = Store::instance().find("lang_property_manager_id", path, "dimensions");
  int w = 0, h = 0;
  if (text) parse_pair(*text, w, h);
  return math::Dimensions2I(w, h);
}

std::string skin_value(const std::string& path, const std::string& attribute, const std::string& default_value) {
  const std::string* text = Store::instance().find("lang_property_manager_id", path, attribute);
  return text ? *text : default_value;
}

// An attribute stored with empty text still exists.
bool skin_attribute_exist(const std::string& path, const std::string& attribute) {
  return Store::instance().find("lang_property_manager_id", path, attribute) != nullptr;
}

}  // namespace property_stand_in
}  // namespace lumora
}  // namespace zorel
