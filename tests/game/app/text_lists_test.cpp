// The list formats of the configuration texts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/app/NumberFormat.h"
#include "game/app/TextLists.h"

namespace green_vale = zorel::green_vale;

namespace {

struct NumbersCase {
  const char* text;
  std::vector<int32_t> numbers;
};

class ParseNumbers : public ::testing::TestWithParam<NumbersCase> {};

TEST_P(ParseNumbers, Numbers) {
  std::vector<int32_t> out = {99, 98, 97};
  green_vale::parse_numbers(out, GetParam().text);
  EXPECT_EQ(out, GetParam().numbers) << "'" << GetParam().text << "'";
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ParseNumbers,
    ::testing::Values(NumbersCase{"10; 20", {10, 20}}, NumbersCase{"255;128;0;255", {255, 128, 0, 255}},
                      NumbersCase{"1;2;", {1, 2}}, NumbersCase{"-3;+4", {-3, 4}}, NumbersCase{"", {}},
                      NumbersCase{"abc", {}},
                      // The 2 is taken for the separator, and nothing follows it.
                      NumbersCase{"1 2", {1}},
                      // The point ends the first number and is its separator.
                      NumbersCase{"1.5;2", {1, 5, 2}}, NumbersCase{"1,,2", {1}}, NumbersCase{" 7 ; 8 ", {7, 8}},
                      // The int32 range, at its edges and one past them.
                      NumbersCase{"2147483647", {2147483647}}, NumbersCase{"2147483648", {}},
                      NumbersCase{"1;2147483648", {1}}, NumbersCase{"-2147483648", {INT32_MIN}},
                      NumbersCase{"-2147483649", {}}));

struct ThousandsCase {
  int32_t value;
  const wchar_t* delimiter;
  const wchar_t* text;
};

class FormatThousands : public ::testing::TestWithParam<ThousandsCase> {};

TEST_P(FormatThousands, Text) {
  EXPECT_EQ(green_vale::format_thousands(GetParam().value, GetParam().delimiter), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Values, FormatThousands,
    ::testing::Values(ThousandsCase{0, L",", L"0"}, ThousandsCase{999, L",", L"999"}, ThousandsCase{1000, L",", L"1,000"},
                      ThousandsCase{99999, L",", L"99,999"}, ThousandsCase{100000, L",", L"100,000"},
                      ThousandsCase{1234567, L",", L"1,234,567"},
                      ThousandsCase{2147483647, L",", L"2,147,483,647"},
                      // Only the delimiter's first character goes in.
                      ThousandsCase{1234567, L". ", L"1.234.567"}, ThousandsCase{1234567, L"", L"1234567"},
                      // A negative value counts as one digit: no delimiter.
                      ThousandsCase{-1234567, L",", L"-1234567"}, ThousandsCase{INT32_MIN, L",", L"-2147483648"}));

}  // namespace
