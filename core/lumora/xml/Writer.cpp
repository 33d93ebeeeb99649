/*
 * Builds the bytes of an XML file in memory, in one string that only ever grows. After open() the
 * start tag stays unfinished so that attributes can still join it; the next child, text,
 * begin_content() or close() finishes it, and that call settles whether it ends in ">" or "/>".
 * The stack of open names supplies both the indentation and the end tags, so each open() needs its
 * own close().
 */
#include "core/lumora/xml/Writer.h"

#include "core/TextConvert.h"
#include "engine/base/StringUtil.h"

namespace zorel {
namespace lumora {
namespace xml {

void write_escaped(std::string& out, const std::wstring& text, int mode) {
  // The reader decodes the entities, so a raw ampersand or quote would not survive a round trip.
  const std::wstring escaped = Nimb::EncodeXMLEntities(text);
  std::string bytes;
  if (mode == encoding_ansi) {
    to_narrow(escaped.c_str(), static_cast<int>(escaped.size()), bytes, code_page_ansi);
  } else if (mode == encoding_utf8) {
    to_narrow(escaped.c_str(), static_cast<int>(escaped.size()), bytes, code_page_utf8);
  }
  out += bytes;
}

namespace {

const char line_break[] = "\r\n";

std::string indentation(size_t depth) { return std::string(depth * 2, ' '); }

}  // namespace

Writer::Writer(int encoding, Layout layout) : encoding_(encoding), layout_(layout) {
  if (encoding == encoding_utf8) out_ += "\xEF\xBB\xBF";
  out_ += "<?xml version=\"1.0\" encoding=\"";
  if (encoding == encoding_utf8) {
    out_ += "utf-8";
  } else if (encoding == encoding_ansi) {
    out_ += "windows-1251";
  }
  out_ += "\"?>";
  // Every tag starts its own line: the declaration's line break comes with the first tag.
  if (layout_.empty_lines) out_ += line_break;
}

void Writer::end_start_tag_(bool self_closing) {
  if (!in_start_tag_) return;
  // The element's own name is already on the stack, hence the minus one: a top element has size 1
  // and its bracket gets no indentation, level with its "<".
  if (has_attributes_ && !layout_.tag_ends_after_last_attribute) out_ += line_break + indentation(open_.size() - 1);
  out_ += self_closing ? "/>" : ">";
  in_start_tag_ = false;
  has_attributes_ = false;
}

void Writer::open(const std::string& name) {
  // Finishes the parent's start tag, and has to run before the push below because it takes its
  // indentation from the stack's size.
  end_start_tag_(false);
  // Where every line ends, the top element before already ended its line.
  const bool line_ended = open_.empty() && wrote_top_ && layout_.final_line_break;
  if (open_.empty()) {
    if (wrote_top_ && layout_.empty_lines) out_ += line_break;
    wrote_top_ = true;
  }
  // line_ended was worked out before wrote_top_ changed, so the first top element still gets the
  // break that ends the declaration's line.
  if (!line_ended) out_ += line_break;
  out_ += indentation(open_.size()) + "<" + name;
  open_.push_back(name);
  in_start_tag_ = true;
}

void Writer::write_attribute_(const std::string& name, const std::string& escaped) {
  // An attribute that comes after the start tag was finished is dropped without a sign.
  if (!in_start_tag_) return;
  out_ += line_break + indentation(open_.size()) + name + "=\"" + escaped + "\"";
  has_attributes_ = true;
}

void Writer::attribute(const std::string& name, const std::wstring& value) {
  std::string escaped;
  write_escaped(escaped, value, encoding_);
  write_attribute_(name, escaped);
}

void Writer::attribute_bytes(const std::string& name, const std::string& value) {
  // Entities are replaced but no code page is applied, so the value must already be in the file's
  // encoding.
  write_attribute_(name, Nimb::EncodeXMLEntities(value));
}

void Writer::begin_content() { end_start_tag_(false); }

void Writer::text(const std::wstring& text) {
  if (open_.empty()) return;
  end_start_tag_(false);
  out_ += line_break + indentation(open_.size());
  write_escaped(out_, text, encoding_);
}

void Writer::close() {
  if (open_.empty()) return;
  if (in_start_tag_) {
    end_start_tag_(true);
  } else {
    out_ += line_break + indentation(open_.size() - 1) + "</" + open_.back() + ">";
  }
  // Popped only now, since both branches above still use the element's depth and name.
  open_.pop_back();
  if (open_.empty() && layout_.final_line_break) out_ += line_break;
}

namespace {

std::vector<std::string> split_at(const std::string& path, bool backslash_too) {
  // Starting with one empty part means the result is never empty: "" gives one empty part, "a//b"
  // gives "a", "" and "b".
  std::vector<std::string> parts(1);
  for (char c : path) {
    if (c == '/' || (backslash_too && c == '\\')) {
      parts.emplace_back();
    } else {
      parts.back() += c;
    }
  }
  return parts;
}

}  // namespace

std::vector<std::string> split_path(const std::string& path) { return split_at(path, true); }

std::vector<std::string> split_path_at_slash(const std::string& path) { return split_at(path, false); }

}  // namespace xml
}  // namespace lumora
}  // namespace zorel
