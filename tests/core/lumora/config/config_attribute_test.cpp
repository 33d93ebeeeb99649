/*
 * Pins down the conversions between a configuration value's text and the C++ types. Reading goes
 * through casts: int, unsigned and float take the whole text or throw std::domain_error with a
 * message naming the type, while bool has no failure and reads unknown texts as false. Writing
 * goes through assignment, and text() shows the result. The numeric tests use failure_of to turn
 * the exception into a string, so that accepted and refused texts fit into one table.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "core/lumora/config/ConfigAttribute.h"
#include "core/support/CoreTestEnv.h"

using zorel::lumora::ConfigAttribute;

namespace {

// The failure text of a conversion, or "" when it succeeded.
template <typename T>
std::string failure_of(const std::string& text, T* out = nullptr) {
  try {
    T value = static_cast<T>(ConfigAttribute(text));
    // Written only after a successful conversion, so the caller's start value survives a refusal.
    if (out) *out = value;
    return "";
  } catch (const std::domain_error& e) {
    return e.what();
  }
}

}  // namespace

TEST(ConfigAttribute, IntAcceptsOnlyAWholeSignedDecimalThatFits) {
  // The smallest int is spelt -2147483647 - 1 because the literal 2147483648 does not fit an int.
  struct Case {
    const char* text;
    bool ok;
    int value;
  } cases[] = {
      {"0", true, 0},           {"42", true, 42},          {"-1", true, -1},
      {"+7", true, 7},          {"2147483647", true, 2147483647},
      {"-2147483648", true, -2147483647 - 1},
      {"2147483648", false, 0}, {"-2147483649", false, 0}, {"2147483646", true, 2147483646},
      {" 1", false, 0},         {"1 ", false, 0},          {"1x", false, 0},
      {"", false, 0},           {"-", false, 0},           {"1.0", false, 0},
      {"0x10", false, 0},       {"+-1", false, 0},
  };
  for (const Case& c : cases) {
    // No case expects -99, so a success that stored nothing would show up.
    int value = -99;
    std::string failure = failure_of<int>(c.text, &value);
    if (c.ok) {
      EXPECT_EQ(failure, "") << c.text;
      EXPECT_EQ(value, c.value) << c.text;
    } else {
      EXPECT_EQ(failure, "Cannot convert value to Int") << c.text;
    }
  }
}

// Parsers such as strtoul accept a minus sign and wrap the value around; here "-1" must be refused
// instead of becoming a huge number.
TEST(ConfigAttribute, UnsignedIntRefusesSignsOfMinusAndOverflow) {
  unsigned value = 0;
  EXPECT_EQ(failure_of<unsigned>("4294967295", &value), "");
  EXPECT_EQ(value, 4294967295u);
  EXPECT_EQ(failure_of<unsigned>("4294967294", &value), "");
  EXPECT_EQ(failure_of<unsigned>("4294967296"), "Cannot convert value to UInt");
  EXPECT_EQ(failure_of<unsigned>("-1"), "Cannot convert value to UInt");
  EXPECT_EQ(failure_of<unsigned>(" 3"), "Cannot convert value to UInt");
}

// Spaces, "inf", "nan" and hexadecimal, all of which strtof accepts, are refused. Range errors
// differ by direction: 1e39 is above the largest float, about 3.4e38, and fails, while 1e-50 is
// too small for a float and becomes 0.
TEST(ConfigAttribute, FloatAcceptsDecimalNumbersWithExponentOnly) {
  struct Case {
    const char* text;
    bool ok;
    float value;
  } cases[] = {
      {"0.032", true, 0.032f}, {"1e3", true, 1000.0f}, {"-2.5E-1", true, -0.25f}, {"+.5", true, 0.5f},
      {"3.", true, 3.0f},      {"1,5", false, 0},      {" 1", false, 0},        {"1 ", false, 0},
      {"", false, 0},          {".", false, 0},        {"1e", false, 0},        {"inf", false, 0},
      {"nan", false, 0},       {"0x1p3", false, 0},    {"1e39", false, 0},      {"1e-50", true, 0.0f},
  };
  for (const Case& c : cases) {
    float value = -99;
    std::string failure = failure_of<float>(c.text, &value);
    if (c.ok) {
      EXPECT_EQ(failure, "") << c.text;
      EXPECT_FLOAT_EQ(value, c.value) << c.text;
    } else {
      EXPECT_EQ(failure, "Cannot convert value to float") << c.text;
    }
  }
}

TEST(ConfigAttribute, BoolIsTrueExactlyForTrueAndOne) {
  for (const char* text : {"true", "1"}) EXPECT_TRUE(static_cast<bool>(ConfigAttribute(text))) << text;
  for (const char* text : {"TRUE", "True", "0", "false", "", "yes", " true", "2"})
    EXPECT_FALSE(static_cast<bool>(ConfigAttribute(text))) << text;
}

TEST(ConfigAttribute, WritesNineSignificantDigitsInGeneralNotation) {
  struct Case {
    float value;
    const char* text;
  } cases[] = {
      {0.032f, "0.0320000015"}, {1.0f, "1"},           {0.5f, "0.5"},         {-0.25f, "-0.25"},
      {123456784.0f, "123456784"},  // exponent 8: still fixed
      {1e9f, "1e+09"},              // exponent 9: exponent notation
      {0.0001f, "9.99999975e-05"},  // exponent -5
      {0.001f, "0.00100000005"},    // exponent -3
  };
  for (const Case& c : cases) {
    ConfigAttribute attribute;
    attribute = c.value;
    EXPECT_EQ(attribute.text(), c.text);
  }
  ConfigAttribute a;
  a = -1;
  EXPECT_EQ(a.text(), "-1");
  // Above the int range, so it must be written as unsigned to keep its value.
  a = 4000000000u;
  EXPECT_EQ(a.text(), "4000000000");
  a = true;
  EXPECT_EQ(a.text(), "true");
  a = false;
  EXPECT_EQ(a.text(), "false");
  // Markup characters stay unescaped in the attribute's own text.
  a = std::string("as is <&>");
  EXPECT_EQ(a.text(), "as is <&>");
}
