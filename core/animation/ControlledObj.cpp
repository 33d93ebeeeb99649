#include "core/animation/ControlledObj.h"

#include <map>
#include <new>

#include "core/io/Factory.h"
#include "core/io/IStream.h"
#include "core/io/OStream.h"

namespace zorel {
namespace g {

void ControlledObjMixin::remove_controller(Controller* controller) {
  for (auto it = controllers_.begin(); it != controllers_.end(); ++it) {
    if (it->get() == controller) {
      controllers_.erase(it);
      return;
    }
  }
}

namespace {

// Raw storage from the factory of the controller's class, then a copy made into it.
Controller* clone_controller(const Controller& source) {
  std::string name = factory_name_of(source);
  AbstractFactory* factory = AbstractFactory::find(name);
  if (!factory) throw_factory_exception(name);
  void* memory = factory->allocate();
  if (!memory) throw std::bad_alloc();
  try {
    factory->uninitialized_copy(memory, static_cast<const io::Object*>(&source));
  } catch (...) {
    ::operator delete(memory);
    throw;
  }
  // Every controller class derives from io::Object alone, which starts the object.
  return dynamic_cast<Controller*>(static_cast<io::Object*>(memory));
}

}  // namespace

ControlledObj::ControlledObj(const ControlledObj& other) : io::Object(other), ControlledObjMixin() {
  std::map<const Controller*, RefsPtr<Controller>> clones;
  for (const RefsPtr<Controller>& entry : other.controllers_) {
    if (!entry) {
      controllers_.emplace_back();
      continue;
    }
    RefsPtr<Controller>& clone = clones[entry.get()];
    if (!clone) clone.reset(clone_controller(*entry));
    add_controller(clone);
  }
}

void ControlledObj::write(io::OStream& out) const {
  io::write_int32(out, static_cast<int32_t>(controllers_.size()));
  for (const RefsPtr<Controller>& entry : controllers_) {
    if (out.failed()) break;
    out.write_object(entry.get(), entry ? factory_name_of(*entry) : std::string());
  }
}

void ControlledObj::read(io::IStream& in) {
  int32_t count = 0;
  io::read_int32(in, count);
  if (!in.failed() && count == -2) io::read_int32(in, count);
  if (in.failed() || count <= 0) return;
  // Each entry takes at least its 4-byte header word.
  int64_t left = in.bytes_left();
  if (left >= 0 && static_cast<int64_t>(count) * 4 > left) {
    in.set_state(io::eofbit | io::failbit);
    return;
  }
  for (int32_t i = 0; i < count; ++i) {
    bool made_now = false;
    io::Object* object = in.read_object(nullptr, &made_now);
    if (!object) {
      if (in.failed()) return;
      controllers_.emplace_back();
      continue;
    }
    Controller* controller = made_now ? dynamic_cast<Controller*>(object) : nullptr;
    if (!controller) {
      // Another class, or an object this stream handed out before: giving it a second
      // owner here would delete it twice, so the stream is taken as damaged.
      if (made_now) delete object;
      in.fail_damaged_(made_now ? "Controller list holds an object that is no controller."
                                : "Controller list names an object read before.");
      return;
    }
    controllers_.emplace_back(controller);  // a controller cut short keeps what it read
    if (in.failed()) return;
  }
}

size_t ControlledObj::add_controller(const RefsPtr<Controller>& controller) {
  if (controller) controller->set_target(this);
  controllers_.push_back(controller);
  return controllers_.size() - 1;
}

void ControlledObj::update(float time) {
  for (size_t i = 0; i < controllers_.size();) {
    Controller* controller = controllers_[i].get();
    if (!controller) {
      ++i;
      continue;
    }
    if (controller->detached()) {
      controllers_.erase(controllers_.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    controller->set_target(this);
    controller->apply(time);
    ++i;
  }
}

}  // namespace g
}  // namespace zorel
