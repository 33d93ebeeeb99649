#pragma once
// An XML file as a tree of nodes addressed by slash paths ("root/app"; every step takes
// the first child of that name), changed in place and written back by its own writer.
// Patch files registered for a document's path are merged into it whenever it loads.
#include <list>
#include <string>

#include "core/lumora/xml/Node.h"
#include "core/lumora/xml/Writer.h"

namespace zorel {
namespace lumora {
namespace xml {

class Document {
 public:
  // Loads the path when it is not empty (the result is then only in load_failed()).
  explicit Document(const std::string& path = std::string());
  ~Document();

  // Replaces the content with the file's elements and merges the registered patches.
  // False for an empty path, a file that cannot be opened, or one that could not be read
  // to its end (the elements read before the error are kept, and the document then never
  // saves over that file).
  bool load(const std::string& path);
  // Writes through a temporary file put in place in one step; false when it could not be
  // written whole (the previous file then stays).
  bool save(const std::string& path) const;

  // Empty when missing.
  NodePtr find_node(const std::string& path) const;
  bool attribute_value(const std::string& element_path, const std::string& attribute_name, std::wstring& value) const;
  // Reuses the first node of each step but the last, which is always appended new.
  NodePtr create_node(const std::string& path);
  // Finds or creates the element and adds the attribute; an existing one keeps its value.
  NodePtr set_attribute(const std::string& element_path, const std::string& attribute_name, const std::wstring& value);
  void remove_attribute(const std::string& element_path, const std::string& attribute_name);

  // Whether the last load met a file it could not read whole.
  bool load_failed() const { return !failed_path_.empty(); }

  std::list<NodePtr> roots;
  int encoding = encoding_ansi;

  // Elements nested deeper than this are taken for a damaged file, so no file can exhaust
  // the stack of the reader or the writer.
  static constexpr int max_depth = 256;

 private:
  std::string failed_path_;  // the file the last load could not read whole, '/' as '\'
};

// Registers a patch file for a document path; patches apply in registration order.
void add_patch_file(const std::string& document_path, const std::string& patch_path);
// Forgets every registered patch (tests).
void clear_patch_files();

}  // namespace xml
}  // namespace lumora
}  // namespace zorel
