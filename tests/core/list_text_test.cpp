// The ";" list splitter shared by configuration and quest texts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/ListText.h"

namespace {

struct SplitCase {
  const char* text;
  std::vector<std::string> pieces;
};

class SplitList : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitList, Pieces) {
  std::vector<std::string> out = {"left", "over"};  // replaced, never appended to
  zorel::split_list(out, GetParam().text);
  EXPECT_EQ(out, GetParam().pieces) << "'" << GetParam().text << "'";
}

INSTANTIATE_TEST_SUITE_P(
    Texts, SplitList,
    ::testing::Values(SplitCase{"a; b ;c", {"a", "b", "c"}}, SplitCase{"item_1; item_2 ; item_3", {"item_1", "item_2", "item_3"}},
                      SplitCase{"a;;b", {"a", "", "b"}}, SplitCase{";a", {"", "a"}}, SplitCase{"a;", {"a"}},
                      SplitCase{"a;  ", {"a"}}, SplitCase{"", {}}, SplitCase{"  ", {""}}, SplitCase{";", {""}},
                      SplitCase{" \t x \r\n", {"x"}},
                      // Bytes above 127 are letters of the code page, never blanks.
                      SplitCase{"\xE0\xE1; \xFF ", {"\xE0\xE1", "\xFF"}},
                      SplitCase{"a;\x01\x02 b", {"a", "b"}}));

}  // namespace
