#pragma once
// The two list formats of the game's configuration texts: names separated by ";" and small
// tuples of whole numbers with one separator character between two numbers. Every reader of
// such a value goes through these, so their treatment of blanks and empty pieces is part of
// the data format.
#include <cstdint>
#include <string>
#include <vector>

namespace zorel {
namespace green_vale {

// The pieces between ";" characters: the runtime's one splitter (core/ListText.h).
void split_list(std::vector<std::string>& out, const char* text);
// The whole numbers of the text, read one after another (the properties' integer scan); any
// one non-blank character separates two numbers. Reading stops at the first piece that is
// not an int32.
void parse_numbers(std::vector<int32_t>& out, const char* text);

}  // namespace green_vale
}  // namespace zorel
