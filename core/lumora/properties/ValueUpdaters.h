#pragma once
// The two kinds of updater: one converts the text and calls a setter, the other stores the
// converted value in a variable and then calls an optional change callback.
#include <functional>
#include <memory>
#include <string>
#include <type_traits>

#include "core/lumora/properties/PropertyValueUpdaterBase.h"
#include "core/lumora/properties/ValueConversion.h"

namespace zorel {
namespace properties {

// T is a value type or a const reference (const math::Point2I& and the like).
template <typename T>
class PropertyValueUpdater : public PropertyValueUpdaterBase {
 public:
  using Value = std::decay_t<T>;
  using Setter = std::function<void(T)>;

  explicit PropertyValueUpdater(Setter setter) : setter_(std::move(setter)) {}

  void update(const std::string& text) override {
    Value value{};
    if (!convert_(text, value)) return;
    if (setter_) setter_(value);
  }

 private:
  static bool convert_(const std::string& text, Value& value) {
    if constexpr (std::is_same_v<Value, Nimb::Color>) {
      return convert_color_for_setter(text, value);
    } else {
      return convert_text(text, value);
    }
  }

  Setter setter_;
};

template <typename T>
class ValueUpdater : public PropertyValueUpdaterBase {
 public:
  using Callback = std::function<void()>;

  // The variable is not owned and must outlive the binding.
  ValueUpdater(T* variable, Callback changed) : variable_(variable), changed_(std::move(changed)) {}

  void update(const std::string& text) override {
    T value{};
    if (!convert_text(text, value)) return;
    if (variable_) *variable_ = value;
    if (changed_) changed_();
  }

 private:
  T* variable_;
  Callback changed_;
};

template <typename T>
UpdaterPtr make_value_updater(T* variable, std::function<void()> changed = std::function<void()>()) {
  return std::make_shared<ValueUpdater<T>>(variable, std::move(changed));
}

// T as the setter takes it, e.g. make_property_value_updater<const math::Point2I&>(...).
template <typename T>
UpdaterPtr make_property_value_updater(std::function<void(T)> setter) {
  return std::make_shared<PropertyValueUpdater<T>>(std::move(setter));
}

// A colour setter of a spot, bound to the spot.
template <typename Spot>
UpdaterPtr make_property_value_updater(void (Spot::*setter)(const Nimb::Color&), Spot* spot) {
  return make_property_value_updater<const Nimb::Color&>([setter, spot](const Nimb::Color& c) { (spot->*setter)(c); });
}

}  // namespace properties
}  // namespace zorel
