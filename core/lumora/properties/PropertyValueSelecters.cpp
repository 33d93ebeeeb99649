/*
 * Answers the allowed texts of enumerated values by index, and keeps a process-wide registry of
 * selecters by holder name and property name. The four selecters read fixed tables through one
 * bounds-checked helper. The shared registry is null until create_property_value_selecters runs
 * and again after clear_property_value_selecters, so callers must test it before use.
 */
#include "core/lumora/properties/PropertyValueSelecters.h"

namespace zorel {
namespace properties {

namespace {

// N is deduced from the table, so the bound follows its length: with three names, index 2 gives
// the last one, while 3 and -1 give null.
template <size_t N>
const char* pick(const char* const (&names)[N], int index) {
  return index >= 0 && index < static_cast<int>(N) ? names[index] : nullptr;
}

constexpr const char* boolean_names[] = {"true", "false"};
constexpr const char* hor_names[] = {"left", "center", "right"};
constexpr const char* ver_names[] = {"top", "center", "bottom"};

}  // namespace

// The counts are written by hand and must match the table behind name(): too large a count makes
// name() answer null for the last indexes, too small a one hides choices.
int BooleanPropertyValueSelecter::count() const { return 2; }
const char* BooleanPropertyValueSelecter::name(int index) const { return pick(boolean_names, index); }
int HorAligmentPropertyValueSelecter::count() const { return 3; }
const char* HorAligmentPropertyValueSelecter::name(int index) const { return pick(hor_names, index); }
int RectHorAligmentPropertyValueSelecter::count() const { return 3; }
const char* RectHorAligmentPropertyValueSelecter::name(int index) const { return pick(hor_names, index); }
int RectVerAligmentPropertyValueSelecter::count() const { return 3; }
const char* RectVerAligmentPropertyValueSelecter::name(int index) const { return pick(ver_names, index); }

}  // namespace properties

namespace lumora {

namespace {
std::unique_ptr<PropertyValueSelecters>& selecters_registry() {
  static std::unique_ptr<PropertyValueSelecters> selecters;
  return selecters;
}
}  // namespace

void PropertyValueSelecters::add(const std::string& holder_name, const std::string& property_name,
                                 std::shared_ptr<properties::PropertyValueSelecter> selecter) {
  selecters_[holder_name][property_name] = std::move(selecter);
}

std::shared_ptr<properties::PropertyValueSelecter> PropertyValueSelecters::find(
    const std::string& holder_name, const std::string& property_name) const {
  // Looking up with find instead of [] keeps a miss from leaving an empty entry behind.
  auto holder = selecters_.find(holder_name);
  if (holder == selecters_.end()) return nullptr;
  auto it = holder->second.find(property_name);
  return it == holder->second.end() ? nullptr : it->second;
}

// Pointers obtained earlier from property_value_selecters dangle after this call.
void create_property_value_selecters() { selecters_registry() = std::make_unique<PropertyValueSelecters>(); }

PropertyValueSelecters* property_value_selecters() { return selecters_registry().get(); }

void clear_property_value_selecters() { selecters_registry().reset(); }

}  // namespace lumora
}  // namespace zorel
