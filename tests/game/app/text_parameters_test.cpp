// Placeholder values of localised texts.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "game/app/TextParameters.h"

using zorel::green_vale::set_text_param;
using zorel::green_vale::TextParams;

// The values are given once as a literal and once as a std::wstring, so both kinds of argument
// must end in the same entry.
TEST(TextParameters, TheSecondValueOfAKeyReplacesTheFirst) {
  TextParams params;
  set_text_param(params, L"%price%", L"10");
  set_text_param(params, L"%price%", std::wstring(L"12 gold"));
  ASSERT_EQ(params.size(), 1u);
  EXPECT_EQ(params.at(L"%price%"), L"12 gold");
}

// No thousands delimiter is put in: 1234567 stays "1234567". INT_MIN is included because its
// magnitude does not fit an int, so a conversion that negated the value first would overflow.
TEST(TextParameters, NumbersArePlainDecimalDigits) {
  const struct {
    int value;
    const wchar_t* text;
  } cases[] = {{0, L"0"}, {-15, L"-15"}, {1234567, L"1234567"}, {INT_MAX, L"2147483647"}, {INT_MIN, L"-2147483648"}};
  for (const auto& c : cases) {
    TextParams params;
    set_text_param(params, L"%count%", c.value);
    EXPECT_EQ(params.at(L"%count%"), c.text) << c.value;
  }
}

TEST(TextParameters, KeysDifferingInCaseAreDifferentParameters) {
  TextParams params;
  set_text_param(params, L"%price%", 5);
  set_text_param(params, L"%PRICE%", L"x");
  ASSERT_EQ(params.size(), 2u);
  EXPECT_EQ(params.at(L"%price%"), L"5");
  EXPECT_EQ(params.at(L"%PRICE%"), L"x");
}

// The keys carry their own percent signs, so the whole of "%count%" is replaced and no sign is
// left around the 3.
TEST(TextParameters, TheFilledMapFillsTheText) {
  TextParams params;
  set_text_param(params, L"%count%", 3);
  set_text_param(params, L"%money%", L"1,200");
  std::wstring text = L"%count% flowers for %money% gold";
  zorel::lumora::replace_text_params(params, text);
  EXPECT_EQ(text, L"3 flowers for 1,200 gold");
}
