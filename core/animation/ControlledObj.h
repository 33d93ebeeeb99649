#pragma once
// A serialisable object that owns a list of controllers and runs them with the animation
// time: the base of the animation's scene classes.
#include <cstddef>
#include <vector>

#include "core/RefsPtr.h"
#include "core/animation/Controller.h"
#include "core/io/Object.h"

namespace zorel {
namespace g {

class ControlledObjMixin {
 public:
  ControlledObjMixin() = default;
  ControlledObjMixin(const ControlledObjMixin&) = default;
  ControlledObjMixin& operator=(const ControlledObjMixin&) = default;
  // Removes the first entry holding the controller; nothing when none does.
  virtual void remove_controller(Controller* controller);
  virtual ~ControlledObjMixin() = default;

  const std::vector<RefsPtr<Controller>>& controllers() const { return controllers_; }

 protected:
  std::vector<RefsPtr<Controller>> controllers_;  // attachment order; entries may be empty
};

class ControlledObj : public io::Object, public ControlledObjMixin {
 public:
  ControlledObj() = default;
  // Clones every controller through the factory of its class; a controller held twice is
  // cloned once. Each clone is attached to the new object.
  ControlledObj(const ControlledObj& other);
  // Shares the controllers of the other object instead of cloning them.
  ControlledObj& operator=(const ControlledObj& other) = default;

  // The controller list record.
  void write(io::OStream& out) const override;
  // Appends the controllers read, in file order, to the list.
  void read(io::IStream& in) override;
  // Makes this object the controller's target and appends it; the list position.
  virtual size_t add_controller(const RefsPtr<Controller>& controller);
  // Drops detached controllers and applies the others in order, each aimed at this object.
  virtual void update(float time);
};

}  // namespace g
}  // namespace zorel
