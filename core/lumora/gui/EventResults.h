#pragma once
// The one-byte answers of a control to the two phases of an event's dispatch: whether it
// wants the event (accept) and whether it handled it (process).

namespace zorel {
namespace lumora {

class EventAcceptResult {
 public:
  EventAcceptResult() = default;
  EventAcceptResult(bool value) : value_(value) {}  // NOLINT: answers are written as bools
  bool get() const { return value_; }
  void set(bool value) { value_ = value; }
  explicit operator bool() const { return value_; }

 private:
  bool value_ = false;
};

class EventProcessResult {
 public:
  EventProcessResult() = default;
  EventProcessResult(bool value) : value_(value) {}  // NOLINT: answers are written as bools
  bool get() const { return value_; }
  void set(bool value) { value_ = value; }
  explicit operator bool() const { return value_; }

 private:
  bool value_ = false;
};

}  // namespace lumora
}  // namespace zorel
