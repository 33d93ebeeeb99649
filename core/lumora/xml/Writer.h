#pragma once
// Writing the maker's XML: escaped, converted texts and the slash paths of nodes.
#include <string>
#include <vector>

namespace zorel {
namespace lumora {
namespace xml {

// Encodings of a document and modes of the writer.
constexpr int encoding_ansi = 0;  // the system's code page, declared "windows-1251"
constexpr int encoding_utf8 = 1;

// Appends the text with & " < > ' and line feeds replaced by entities the engine's reader
// turns back, converted for the mode (0 the code page, 1 UTF-8; other modes write nothing).
void write_escaped(std::string& out, const std::wstring& text, int mode);
// '\' taken as '/', then split at every '/'; empty components stay.
std::vector<std::string> split_path(const std::string& path);
// Split at every '/' only (the names of property records).
std::vector<std::string> split_path_at_slash(const std::string& path);

}  // namespace xml
}  // namespace lumora
}  // namespace zorel
