/*
 * Carries a button's presses, releases, hover and held ticks to whoever handles them; every
 * default does nothing except the two-argument press, which drops the click count and forwards to
 * the one-argument form.
 */
#pragma once

namespace Nimb {

// Receives a button's events by id.
class ButtonListener {
public:
  virtual ~ButtonListener() = default;
  virtual void ButtonPress(int theId, int theClickCount) {
    (void)theClickCount;
    ButtonPress(theId);
  }
  virtual void ButtonPress(int theId) { (void)theId; }
  virtual void ButtonDepress(int theId) { (void)theId; }
  virtual void ButtonDownTick(int theId) { (void)theId; }
  virtual void ButtonMouseEnter(int theId) { (void)theId; }
  virtual void ButtonMouseLeave(int theId) { (void)theId; }
  virtual void ButtonMouseMove(int theId, int x, int y) {
    (void)theId;
    (void)x;
    (void)y;
  }
};

}  // namespace Nimb
