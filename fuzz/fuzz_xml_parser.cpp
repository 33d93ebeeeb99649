// Feeds arbitrary bytes to the XML reader as a file's contents and walks every node.
#include <cstddef>
#include <cstdint>

#include "engine/base/XMLParser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Nimb::XMLParser parser;
  if (!parser.OpenMemory(data, size, "fuzz.xml")) return 0;
  Nimb::XMLElement element;
  size_t nodes = 0;
  while (parser.NextElement(&element)) {
    // Every node consumes input or a pushed-back end tag; the bound only guards the fuzzer.
    if (++nodes > 4 * size + 16) __builtin_trap();
  }
  (void)parser.HasFailed();
  (void)parser.GetErrorText();
  return 0;
}
