#pragma once
// Writing the maker's XML: the one writer of the program's XML files (documents, the
// configuration, property files), escaped and converted texts, and the slash paths of nodes.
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
// How the lines of a file are laid out where a file's own format differs from the common one.
struct Layout {
  // An empty line after the declaration and between top elements.
  bool empty_lines = true;
  // The start tag ends right after its last attribute's closing quote ("/>" or ">"), not on a
  // line of its own.
  bool tag_ends_after_last_attribute = false;
  // The file ends with a line break after its last tag.
  bool final_line_break = false;
};
// The configuration files' layout: no empty line, the tag closed on its last attribute's line,
// every line ended.
constexpr Layout config_layout{false, true, true};

// Writes an XML file element by element in the program's common layout (other layouts by
// Layout):
//
//   <?xml version="1.0" encoding="windows-1251"?>   (UTF-8: "utf-8", after a byte-order mark)
//                                                   (an empty line; one between top elements too)
//   <root>                                          (without attributes the tag is one line;
//     <child                                         with them each attribute has a line of
//       a="1"                                        its own one step further in, and the tag
//     />                                             is closed on a line of its own)
//     text                                          (a text comes after the children)
//   </root>
//
// Lines end in CR LF, each step in is two spaces, and the file ends with the last tag. An
// element with children or a text gets an end tag; one with neither closes itself.
class Writer {
 public:
  // Starts the file with its declaration: "windows-1251" for encoding_ansi, "utf-8" for
  // encoding_utf8, an empty name for any other (whose texts then write nothing).
  explicit Writer(int encoding, Layout layout = Layout());

  // Starts an element inside the one open (or a new top element when none is open).
  void open(const std::string& name);
  // An attribute of the element just opened, before its children and text: a wide value is
  // converted for the encoding, a narrow one is taken as bytes of the file as they stand.
  void attribute(const std::string& name, const std::wstring& value);
  void attribute_bytes(const std::string& name, const std::string& value);
  // Children follow, even if none of them turns out to write anything: the element then
  // gets an end tag rather than closing itself.
  void begin_content();
  void text(const std::wstring& text);
  // Ends the element opened last.
  void close();

  // The file so far; whole once every element opened has been closed.
  const std::string& bytes() const { return out_; }

 private:
  void end_start_tag_(bool self_closing);
  void write_attribute_(const std::string& name, const std::string& escaped);

  int encoding_;
  Layout layout_;
  std::string out_;
  std::vector<std::string> open_;  // the open elements' names, outermost first
  bool in_start_tag_ = false;      // the element opened last is still in its start tag
  bool has_attributes_ = false;    // ... and has attributes
  bool wrote_top_ = false;
};

// '\' taken as '/', then split at every '/'; empty components stay.
std::vector<std::string> split_path(const std::string& path);
// Split at every '/' only (the names of property records).
std::vector<std::string> split_path_at_slash(const std::string& path);

}  // namespace xml
}  // namespace lumora
}  // namespace zorel
