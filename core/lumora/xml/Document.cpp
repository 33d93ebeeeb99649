/*
 * Reads an XML file into a tree of shared nodes, lets callers query and edit it by slash-separated
 * paths, and writes it back. load pulls elements from the engine's parser recursively, decodes
 * their text, and then merges in the patch files registered for that path, so patches must be
 * registered before the load. save builds the whole output in memory before it opens a temporary
 * file. A document remembers the path of a file it could read only in part and refuses to save
 * over it. Reading and saving share one depth limit.
 */
#include "core/lumora/xml/Document.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <map>
#include <vector>

#include "core/FileSystem.h"
#include "core/Log.h"
#include "core/TextConvert.h"
#include "engine/base/XMLParser.h"
#include "platform/FileWrite.h"

namespace zorel {
namespace lumora {
namespace xml {

namespace {

LogCategory& xml_log() {
  static LogCategory log("zorel.xml", log_flag_error | log_flag_warning);
  return log;
}

// Maps a document path to its patches in the order they were added. No lock guards it, so
// registration should be finished before other threads load documents.
std::map<std::string, std::vector<std::string>>& patch_registry() {
  static std::map<std::string, std::vector<std::string>> registry;
  return registry;
}

// Gives both spellings of a path one form, so a patch registered for "data/a.xml" is found when
// "data\a.xml" is loaded. Upper and lower case stay distinct.
std::string backslashed(std::string path) {
  std::replace(path.begin(), path.end(), '/', '\\');
  return path;
}

// The reader hands over wide text. Without a byte-order mark each of its characters is one
// byte of the file, which is in the system's code page: decode those bytes as such, so that
// what was written in that code page reads back as the same text.
class ReaderText {
 public:
  explicit ReaderText(const Nimb::XMLParser& parser)
      : bytes_(!parser.UsesUTF8Reader() && !parser.UsesUTF16Reader()) {}

  std::wstring wide(const std::wstring& text) const {
    if (!bytes_) return text;
    std::string raw;
    raw.reserve(text.size());
    for (wchar_t c : text) raw += static_cast<char>(static_cast<unsigned char>(c));
    return to_wstring(raw);
  }
  // Names are kept narrow and values wide. A name is decoded first and narrowed after, so path
  // lookups compare text in the program's own narrow form.
  std::string name(const std::wstring& text) const { return narrow(wide(text)); }

 private:
  bool bytes_;
};

NodePtr make_node(const Nimb::XMLElement& e, const ReaderText& text) {
  auto node = std::make_shared<Node>();
  node->name = text.name(e.value);
  for (const auto& a : e.attributes) node->attributes.insert(Attribute(text.name(a.first), text.wide(a.second)));
  return node;
}

// One element with its children; null at its parent's end tag, at the end of the input or
// at an error. Text sets the text of the element whose children are being read.
NodePtr read_element(Nimb::XMLParser& parser, const ReaderText& text, Node* text_target, int depth, bool& too_deep) {
  Nimb::XMLElement e;
  while (parser.NextElement(&e)) {
    switch (e.type) {
      case Nimb::XMLElement::Start: {
        // Roots are read at depth 0, so a limit of 3 would admit depths 0, 1 and 2. The flag is
        // needed because null alone looks like an ordinary end tag to the caller; load checks it
        // and reports the failure.
        if (depth >= Document::max_depth) {
          too_deep = true;
          return nullptr;
        }
        NodePtr node = make_node(e, text);
        // The inner call that meets this element's end tag returns null and so ends the loop. With
        // b inside a, the first call returns b after consuming b's end, and the next consumes a's
        // end, which completes a.
        while (NodePtr child = read_element(parser, text, node.get(), depth + 1, too_deep))
          node->children.push_back(child);
        return node;
      }
      case Nimb::XMLElement::Text:
        // This assigns rather than appends, so of several text runs in one element the last one
        // stands. Text outside a root has no target and is dropped.
        if (text_target) text_target->text = text.wide(e.value);
        break;
      case Nimb::XMLElement::End:
        return nullptr;
      default:
        break;
    }
  }
  return nullptr;
}

// Whether the parent's list holds the node itself.
bool holds(const Node& parent, const NodePtr& node) {
  // Compares pointers, not names, so a different node with the same name does not count as
  // present.
  return std::find(parent.children.begin(), parent.children.end(), node) != parent.children.end();
}

// Walks a patch and changes the document in place. Elements are matched by path, and among
// siblings of one name the first is the one found. Attributes and text in the patch overwrite or
// add to what is there; anything the patch does not mention inside a matched element stays.
class PatchMerger {
 public:
  PatchMerger(Document& document, Nimb::XMLParser& parser)
      : document_(document), parser_(parser), text_(parser) {}

  // One element of the patch merged into the node at its path (or a new node); null at the
  // parent's end, the end of the input or an error.
  NodePtr merge(const std::string& parent_path, Node* text_target, int depth) {
    Nimb::XMLElement e;
    while (parser_.NextElement(&e)) {
      switch (e.type) {
        case Nimb::XMLElement::Start: {
          if (depth >= Document::max_depth) return nullptr;
          std::string name = text_.name(e.value);
          std::string path = parent_path.empty() ? name : parent_path + "/" + name;
          NodePtr node = document_.find_node(path);
          // A new node joins the tree only after merge returns it, so its children are not found
          // by path either and are created new as well.
          if (!node) {
            node = std::make_shared<Node>();
            node->name = name;
          }
          for (const auto& a : e.attributes) {
            Attribute attribute(text_.name(a.first), text_.wide(a.second));
            auto it = node->attributes.find(attribute);
            if (it != node->attributes.end()) {
              it->set_value(attribute.value());
            } else {
              node->attributes.insert(attribute);
            }
          }
          // A child that matched an existing element is already in place; a new one joins
          // its parent at the end.
          while (NodePtr child = merge(path, node.get(), depth + 1)) {
            if (!holds(*node, child)) node->children.push_back(child);
          }
          return node;
        }
        case Nimb::XMLElement::Text:
          if (text_target) text_target->text = text_.wide(e.value);
          break;
        case Nimb::XMLElement::End:
          return nullptr;
        default:
          break;
      }
    }
    return nullptr;
  }

 private:
  Document& document_;
  Nimb::XMLParser& parser_;
  ReaderText text_;
};

void apply_patch(Document& document, const std::string& patch_path) {
  if (patch_path.empty()) return;
  Nimb::XMLParser parser;
  try {
    // A patch that cannot be opened, whether by a false result or an exception, leaves the
    // document as loaded, and the load still succeeds.
    if (!parser.OpenFile(patch_path)) return;
  } catch (const std::exception&) {
    return;
  }
  PatchMerger merger(document, parser);
  for (;;) {
    Node* target = document.roots.empty() ? nullptr : document.roots.front().get();
    NodePtr merged = merger.merge(std::string(), target, 0);
    if (!merged) break;
    // In a document with one root, a patch root of the same name comes back as that very node, so
    // taking it out and putting it back changes nothing. A root of another name takes its place.
    if (!document.roots.empty()) document.roots.pop_front();
    document.roots.push_back(merged);
  }
}

// A nameless node writes nothing, its children neither.
void write_element(Writer& writer, const Node& node) {
  if (node.name.empty()) return;
  writer.open(node.name);
  for (const Attribute& a : node.attributes) writer.attribute(a.name(), a.value());
  // Attributes are written before the content begins. The text follows the children wherever it
  // stood in the file, because a node stores one text without a position.
  if (!node.children.empty()) writer.begin_content();
  for (const NodePtr& child : node.children) write_element(writer, *child);
  if (!node.text.empty()) writer.text(node.text);
  writer.close();
}

// A node without children counts as 1, so a holding b holding c gives 3, the same count of levels
// that the reader's limit allows.
int tree_depth(const Node& node) {
  int deepest = 0;
  for (const NodePtr& child : node.children) deepest = std::max(deepest, tree_depth(*child));
  return deepest + 1;
}

}  // namespace

// Takes effect at the next load of the document. A patch added twice is applied twice.
void add_patch_file(const std::string& document_path, const std::string& patch_path) {
  patch_registry()[backslashed(document_path)].push_back(patch_path);
}

void clear_patch_files() { patch_registry().clear(); }

// The result of load is dropped here; a caller that must know whether the file was read should
// construct with an empty path and call load itself.
Document::Document(const std::string& path) {
  if (!path.empty()) load(path);
}

Document::~Document() = default;

bool Document::load(const std::string& path) {
  // The old tree goes before anything is checked, so a failed load never leaves the previous
  // file's content behind.
  roots.clear();
  failed_path_.clear();
  std::string converted = backslashed(path);
  if (converted.empty()) return false;
  Nimb::XMLParser parser;
  try {
    if (!parser.OpenFile(converted)) return false;
  } catch (const std::exception&) {
    return false;
  }
  // Remembered for save, so that a UTF-8 file is written back as UTF-8.
  encoding = parser.UsesUTF8Reader() ? encoding_utf8 : encoding_ansi;
  ReaderText text(parser);
  bool too_deep = false;
  while (NodePtr root = read_element(parser, text, nullptr, 0, too_deep)) roots.push_back(root);
  // The read loop ends with null both at the end of the input and at an error, so the parser must
  // be asked which it was.
  if (parser.HasFailed() || too_deep) {
    // What was read stays for a look, but a file read only in part is a failed load.
    failed_path_ = converted;
    log_write(xml_log(), "cannot read '") << path << "' past line " << parser.GetCurrentLine() << ": "
                                          << (too_deep ? std::string("elements nested too deep")
                                                       : narrow(parser.GetErrorText()))
                                          << std::endl;
    return false;
  }
  // Reached only after a whole read. Patches run in the order they were registered, so the later
  // one wins where two set the same attribute.
  auto patches = patch_registry().find(converted);
  if (patches != patch_registry().end()) {
    for (const std::string& patch : patches->second) apply_patch(*this, patch);
  }
  return true;
}

bool Document::save(const std::string& path) const {
  // Writing a partly read tree here would destroy the rest of the file. Saving to another path is
  // still allowed, and a file that could not be opened at all does not set the mark, so it can be
  // created.
  if (!failed_path_.empty() && backslashed(path) == failed_path_) {
    log_write(xml_log(), "not saved over '") << path << "', which did not load whole" << std::endl;
    return false;
  }
  std::string out;
  try {
    Writer writer(encoding);
    for (const NodePtr& root : roots) {
      // A deeper tree would be written as a file that load then rejects.
      if (tree_depth(*root) > max_depth) return false;
      write_element(writer, *root);
    }
    // The bytes are complete before the disk is touched, so a failure while writing the tree
    // leaves an existing file as it was.
    out = writer.bytes();
  } catch (const std::exception&) {
    return false;
  }
  create_file_folders(path);
  std::string temp;
  FILE* file = platform::OpenTempForWrite(path, &temp);
  if (!file) {
    log_write(xml_log(), "cannot write '") << path << "'" << std::endl;
    return false;
  }
  bool ok = std::fwrite(out.data(), 1, out.size(), file) == out.size();
  // Called after a short write too, with ok false: the open file and its temporary name are handed
  // over here in either case.
  if (!platform::FinishTempWrite(file, temp, path, ok)) {
    log_write(xml_log(), "cannot write '") << path << "'" << std::endl;
    return false;
  }
  return true;
}

// Takes the first match at each step and does not go back: if two elements a exist and only the
// second holds b, "a/b" finds nothing.
NodePtr Document::find_node(const std::string& path) const {
  std::vector<std::string> steps = split_path(path);
  const std::list<NodePtr>* level = &roots;
  NodePtr found;
  for (const std::string& step : steps) {
    // An empty step ends the search, whereas create_node skips it.
    if (step.empty()) return NodePtr();
    auto it = std::find_if(level->begin(), level->end(), [&](const NodePtr& n) { return n->name == step; });
    if (it == level->end()) return NodePtr();
    found = *it;
    level = &found->children;
  }
  return found;
}

// On a miss the value is left untouched, so the caller must go by the result.
bool Document::attribute_value(const std::string& element_path, const std::string& attribute_name,
                               std::wstring& value) const {
  NodePtr node = find_node(element_path);
  if (!node) return false;
  const Attribute* attribute = node->attribute(attribute_name);
  if (!attribute) return false;
  value = attribute->value();
  return true;
}

NodePtr Document::create_node(const std::string& path) {
  std::vector<std::string> steps = split_path(path);
  std::list<NodePtr>* level = &roots;
  NodePtr node;
  for (size_t i = 0; i < steps.size(); ++i) {
    if (steps[i].empty()) continue;
    bool last = i + 1 == steps.size();
    // The last step is always made new, while earlier steps reuse the first match: creating
    // "root/app" twice gives one root with two app children. Callers that want an existing node
    // must try find_node first.
    auto it = last ? level->end()
                   : std::find_if(level->begin(), level->end(), [&](const NodePtr& n) { return n->name == steps[i]; });
    if (it == level->end()) {
      node = std::make_shared<Node>();
      node->name = steps[i];
      level->push_back(node);
    } else {
      node = *it;
    }
    level = &node->children;
  }
  return node;
}

NodePtr Document::set_attribute(const std::string& element_path, const std::string& attribute_name,
                                const std::wstring& value) {
  NodePtr node = find_node(element_path);
  if (!node) node = create_node(element_path);
  // create_node returns null when the path has no named step, so the node is checked again.
  if (node) node->attributes.insert(Attribute(attribute_name, value));
  return node;
}

void Document::remove_attribute(const std::string& element_path, const std::string& attribute_name) {
  // A missing element is left missing; removal creates nothing.
  if (NodePtr node = find_node(element_path)) node->remove_attribute(attribute_name);
}

}  // namespace xml
}  // namespace lumora
}  // namespace zorel
