#pragma once

namespace Nimb {

// Told of every change a user makes to a slider, with its value from 0 to 1.
class SliderListener {
public:
  virtual ~SliderListener() = default;
  virtual void SliderVal(int theId, double theVal) {
    (void)theId;
    (void)theVal;
  }
};

}  // namespace Nimb
