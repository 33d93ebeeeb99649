#pragma once

namespace Nimb {

// Told of every value change of a scroll bar.
class ScrollListener {
public:
  virtual ~ScrollListener() = default;
  virtual void ScrollPosition(int theId, double thePosition) {
    (void)theId;
    (void)thePosition;
  }
};

}  // namespace Nimb
