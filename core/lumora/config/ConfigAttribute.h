#pragma once
// The text of one stored configuration attribute and its strict conversions: a number is
// read only when the whole text is one, so a typo in a settings file is caught where it is
// read instead of giving a silently different value.
#include <string>

namespace zorel {
namespace lumora {

class ConfigAttribute {
 public:
  ConfigAttribute() = default;
  explicit ConfigAttribute(const std::string& text) : text_(text) {}

  const char* c_str() const { return text_.c_str(); }
  const std::string& text() const { return text_; }

  // Throw std::domain_error ("Cannot convert value to Int", "... UInt", "... float").
  explicit operator int() const;
  explicit operator unsigned int() const;
  explicit operator float() const;
  // True exactly for "true" and "1"; never fails.
  explicit operator bool() const;

  ConfigAttribute& operator=(const std::string& text);
  ConfigAttribute& operator=(const char* text);
  ConfigAttribute& operator=(int value);
  ConfigAttribute& operator=(unsigned int value);
  // Nine significant digits, so a float reads back exactly: 0.032f is "0.0320000015".
  ConfigAttribute& operator=(float value);
  ConfigAttribute& operator=(bool value);

 private:
  std::string text_;
};

}  // namespace lumora
}  // namespace zorel
