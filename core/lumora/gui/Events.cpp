/*
 * Forwards an event's cursor and key queries to the Input it refers to, and gives a copied event
 * its own acceptor cell holding the source's current pointer.
 */
#include "core/lumora/gui/Events.h"

#include "core/lumora/gui/Input.h"

namespace zorel {
namespace lumora {

namespace {
constexpr int kShift = 16;
constexpr int kControl = 17;
constexpr int kAlt = 18;
constexpr int kLeftWindows = 91;
constexpr int kRightWindows = 92;
}  // namespace

namespace events {

Event::Event() : acceptor_(new Control*(nullptr)) {}
Event::Event(const Event& other) : acceptor_(new Control*(other.acceptor())) {}
// The new cell is filled before the old one is freed, so assigning an event to itself keeps its
// acceptor.
Event& Event::operator=(const Event& other) {
  acceptor_.reset(new Control*(other.acceptor()));
  return *this;
}
Event::~Event() = default;

}  // namespace events

math::Point2I CursorEvent::cursor_position() const { return input().cursor_position(); }
bool CursorEvent::is_key_down(int key) const { return input().is_key_down(key); }

bool KeyboardEvent::is_key_down(int key) const { return input().is_key_down(key); }

bool KeyboardEvent::any_modifier_down() const { return modifiers_down(KeyboardModifiers()); }

// One held modifier from the mask is enough: Shift alone satisfies a shift-and-control mask, while
// a mask with no flags gives false.
bool KeyboardEvent::modifiers_down(const KeyboardModifiers& mask) const {
  const Input& in = input();
  return (mask.shift() && in.is_key_down(kShift)) || (mask.control() && in.is_key_down(kControl)) ||
         (mask.alt() && in.is_key_down(kAlt)) ||
         (mask.windows() && (in.is_key_down(kLeftWindows) || in.is_key_down(kRightWindows)));
}

}  // namespace lumora
}  // namespace zorel
