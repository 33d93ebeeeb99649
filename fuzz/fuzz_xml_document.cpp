// Arbitrary bytes as an XML document and as a patch registered for it: the first byte
// splits the input between the two. The merged tree is then written back out and read
// again, so the writer meets every tree the loader can build.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/Log.h"
#include "core/lumora/xml/Document.h"
#include "fuzz/FuzzFile.h"
#include "fuzz/FuzzQuiet.h"

using namespace zorel::lumora::xml;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::QuietMakerOnce();
  if (size < 1) return 0;
  size_t split = 1 + (size - 1) * data[0] / 255;
  std::string document_path = fuzzing::WriteInput(data + 1, split - 1, "document.xml");
  std::string patch_path = fuzzing::WriteInput(data + split, size - split, "patch.xml");
  static bool registered = false;
  if (!registered) {
    add_patch_file(document_path, patch_path);
    registered = true;
  }
  Document document;
  document.load(document_path);
  NodePtr first = document.roots.empty() ? NodePtr() : document.roots.front();
  if (first) {
    std::wstring value;
    document.attribute_value(first->name, "id", value);
    document.find_node(first->name + "/" + (first->children.empty() ? "x" : first->children.front()->name));
  }
  std::string out_path = document_path + ".out";
  if (document.save(out_path)) {
    Document again;
    again.load(out_path);
  }
  return 0;
}
