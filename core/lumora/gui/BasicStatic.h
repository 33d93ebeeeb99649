#pragma once
// The base of the controls that only show something. Its controls read their rectangle from
// the language property tree.
#include <string>

#include "core/lumora/gui/Control.h"

namespace zorel {
namespace lumora {

class BasicStatic : public Control {
 public:
  BasicStatic() = default;
  explicit BasicStatic(const std::string& path) : Control(path, lang_manager_id) {}
  BasicStatic(Control* parent, const std::string& path) : Control(parent, path, lang_manager_id) {}
};

}  // namespace lumora
}  // namespace zorel
