#pragma once
// The property holder of the game's screens, controls and rules: bound to the common or the
// language manager, with typed reads of positions, sizes, offsets and colours, child holders
// on style records, and values found in the other manager moved into its own.
#include <memory>
#include <string>

#include "core/lumora/properties/PropertyHolder.h"
#include "core/math/Dimensions2.h"
#include "core/math/Point2.h"
#include "core/math/Vector2.h"
#include "engine/gfx/Color.h"

namespace zorel {
namespace lumora {

class LumoraPropertyHolder : public properties::PropertyHolder {
 public:
  LumoraPropertyHolder(const std::string& name, bool common);
  LumoraPropertyHolder(const std::string& name, const std::string& manager_id);
  // A literal id must not turn into the bool above.
  LumoraPropertyHolder(const std::string& name, const char* manager_id)
      : LumoraPropertyHolder(name, std::string(manager_id ? manager_id : "")) {}
  // A child holder on a style record.
  LumoraPropertyHolder(LumoraPropertyHolder* owner, properties::Properties* record, const std::string& manager_id);
  ~LumoraPropertyHolder() override;

  std::string get_value(const std::string& name, const std::string& default_value,
                        const properties::UpdaterPtr& updater = properties::UpdaterPtr()) override;

  // A stored text without two integers answers the default.
  math::Point2I get_position(const std::string& name, const math::Point2I& default_value,
                             const properties::UpdaterPtr& updater = properties::UpdaterPtr());
  math::Dimensions2I get_dimensions(const std::string& name, const math::Dimensions2I& default_value,
                                    const properties::UpdaterPtr& updater = properties::UpdaterPtr());
  math::Vector2I get_offset(const std::string& name, const math::Vector2I& default_value,
                            const properties::UpdaterPtr& updater = properties::UpdaterPtr());
  // Fewer than three integers read as opaque black.
  Nimb::Color get_color(const std::string& name, const Nimb::Color& default_value,
                        const properties::UpdaterPtr& updater = properties::UpdaterPtr());

  // A holder on the record named by the value of `name`, which becomes a base of this
  // holder's record; empty when this holder is detached.
  std::shared_ptr<LumoraPropertyHolder> child_holder(const std::string& name, const std::string& default_value);

  const std::string& manager_id() const { return manager_id_; }

 private:
  std::string manager_id_;
};

}  // namespace lumora
}  // namespace zorel
