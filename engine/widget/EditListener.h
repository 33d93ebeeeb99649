#pragma once
#include <string>

namespace Nimb {

// Asked by an edit widget whether keys, characters and the edited text are allowed, and
// told when Return is pressed.
class EditListener {
public:
  virtual ~EditListener() = default;
  virtual void EditWidgetText(int theId, const std::wstring& theString) {
    (void)theId;
    (void)theString;
  }
  virtual bool AllowKey(int theId, int theKey) {
    (void)theId;
    (void)theKey;
    return true;
  }
  virtual bool AllowChar(int theId, wchar_t theChar) {
    (void)theId;
    (void)theChar;
    return true;
  }
  virtual bool AllowText(int theId, const std::wstring& theText) {
    (void)theId;
    (void)theText;
    return true;
  }
};

}  // namespace Nimb
