#pragma once
// The input events. The screen system makes one event per window message, dispatches it and
// destroys it; controls tell events apart by their dynamic type and read positions and key
// states from the shared Input at the time of the call. An event remembers the first control
// that processed it successfully (its acceptor).
#include <cstdint>
#include <memory>

#include "core/math/Point2.h"

namespace zorel {
namespace lumora {

class Control;
class Input;

namespace events {

class Event {
 public:
  Event();
  Event(const Event& other);
  Event& operator=(const Event& other);
  virtual ~Event();

  Control* acceptor() const { return *acceptor_; }
  void set_acceptor(Control* control) { *acceptor_ = control; }

 private:
  // A cell of its own, so that a copied event's acceptor is independent of the original's.
  std::unique_ptr<Control*> acceptor_;
};

class CursorEvent : public Event {};
class KeyboardEvent : public Event {};

class ActivatedEvent : public Event {
 public:
  explicit ActivatedEvent(int value) : value_(value) {}
  int value() const { return value_; }

 private:
  int value_;
};

class CursorActivatedEvent : public ActivatedEvent {
 public:
  using ActivatedEvent::ActivatedEvent;
};

class KeyboardActivatedEvent : public ActivatedEvent {
 public:
  using ActivatedEvent::ActivatedEvent;
};

}  // namespace events

// The Input an event refers to (not owned).
class BasicEvent {
 public:
  explicit BasicEvent(const Input& input) : input_(&input) {}
  const Input& input() const { return *input_; }

 private:
  const Input* input_;
};

class CursorEvent : public events::CursorEvent, public BasicEvent {
 public:
  explicit CursorEvent(const Input& input) : BasicEvent(input) {}
  // The cursor position now: press, release and wheel events carry none of their own.
  math::Point2I cursor_position() const;
  bool is_key_down(int key) const;
};

class PositionEvent : public CursorEvent {
 public:
  PositionEvent(const Input& input, const math::Point2I& offset) : CursorEvent(input), offset_(offset) {}
  // The movement that caused the event: new position minus previous position.
  math::Point2I offset() const { return offset_; }

 private:
  math::Point2I offset_;
};

class SelectPressEvent : public CursorEvent {
 public:
  using CursorEvent::CursorEvent;
};
class SelectReleaseEvent : public CursorEvent {
 public:
  using CursorEvent::CursorEvent;
};
class MiddlePressEvent : public CursorEvent {
 public:
  using CursorEvent::CursorEvent;
};
class MiddleReleaseEvent : public CursorEvent {
 public:
  using CursorEvent::CursorEvent;
};
class ContextPressEvent : public CursorEvent {
 public:
  using CursorEvent::CursorEvent;
};
class ContextReleaseEvent : public CursorEvent {
 public:
  using CursorEvent::CursorEvent;
};
// Left double click.
class OpenEvent_ : public CursorEvent {
 public:
  using CursorEvent::CursorEvent;
};
// Right double click.
class ContextOpenEvent : public CursorEvent {
 public:
  using CursorEvent::CursorEvent;
};

class WheelEvent : public CursorEvent {
 public:
  // delta: 120 per notch, positive away from the user.
  WheelEvent(const Input& input, int delta) : CursorEvent(input), delta_(delta) {}
  int delta() const { return delta_; }

 private:
  int delta_;
};

// Which modifiers a modifiers_down test looks at; every flag set by default.
class KeyboardModifiers {
 public:
  KeyboardModifiers() = default;
  KeyboardModifiers(bool shift, bool control, bool alt, bool windows)
      : shift_(shift), control_(control), alt_(alt), windows_(windows) {}
  bool shift() const { return shift_; }
  bool control() const { return control_; }
  bool alt() const { return alt_; }
  bool windows() const { return windows_; }

 private:
  bool shift_ = true;
  bool control_ = true;
  bool alt_ = true;
  bool windows_ = true;
};

class KeyboardEvent : public events::KeyboardEvent, public BasicEvent {
 public:
  explicit KeyboardEvent(const Input& input) : BasicEvent(input) {}
  bool is_key_down(int key) const;
  // Shift, Control, Alt or either Windows key.
  bool any_modifier_down() const;
  bool modifiers_down(const KeyboardModifiers& mask = KeyboardModifiers()) const;
};

class KeyEvent : public KeyboardEvent {
 public:
  KeyEvent(const Input& input, int key, bool repeat) : KeyboardEvent(input), key_(key), repeat_(repeat) {}
  int key_code() const { return key_; }
  bool is_repeat() const { return repeat_; }

 private:
  int key_;
  bool repeat_;
};

class KeyPressEvent : public KeyEvent {
 public:
  KeyPressEvent(const Input& input, int key, bool repeat) : KeyEvent(input, key, repeat) {}
};

class KeyReleaseEvent : public KeyEvent {
 public:
  KeyReleaseEvent(const Input& input, int key) : KeyEvent(input, key, false) {}
};

class CharEvent : public KeyboardEvent {
 public:
  // Keeps the low 8 bits of the character code.
  CharEvent(const Input& input, int character, bool repeat)
      : KeyboardEvent(input), character_(static_cast<uint8_t>(character & 0xFF)), repeat_(repeat) {}
  uint8_t character() const { return character_; }
  bool is_repeat() const { return repeat_; }

 private:
  uint8_t character_;
  bool repeat_;
};

}  // namespace lumora
}  // namespace zorel
