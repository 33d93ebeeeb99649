#pragma once

namespace Nimb {

// Receives the button events of a dialog, by dialog id and button id.
class DialogListener {
public:
  virtual ~DialogListener() = default;
  virtual void DialogButtonPress(int theDialogId, int theButtonId) {
    (void)theDialogId;
    (void)theButtonId;
  }
  virtual void DialogButtonDepress(int theDialogId, int theButtonId) {
    (void)theDialogId;
    (void)theButtonId;
  }
};

}  // namespace Nimb
