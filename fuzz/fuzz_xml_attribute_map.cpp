// A small descriptor file (publisher, language, version files) read as a flat attribute map,
// with numbered elements nested at any depth.
#include <cstddef>
#include <cstdint>

#include "core/lumora/app/XmlAttributeMap.h"
#include "fuzz/FuzzFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = fuzzing::WriteInput(data, size, "attributes.xml");
  zorel::lumora::XmlAttributeMap map;
  map.load(path);
  zorel::lumora::XmlAttributeMap::Values extracted;
  for (const auto& entry : map.values()) {
    const size_t at = entry.first.rfind("/@");
    if (at != std::string::npos) map.extract(entry.first.substr(0, at), extracted);
    break;
  }
  return 0;
}
