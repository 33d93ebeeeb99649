#pragma once
// Names separated by ";" in configuration and quest texts. Every reader of such a value goes
// through this one splitter, so its treatment of blanks and empty pieces is part of the data
// format.
#include <string>
#include <vector>

namespace zorel {

// The pieces between ";" characters, each trimmed; an empty piece between two separators is
// kept, none is added after a final separator.
void split_list(std::vector<std::string>& out, const char* text);

}  // namespace zorel
