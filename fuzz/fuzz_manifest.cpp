// Any bytes as a resource manifest: declarations and error texts, never a crash.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/res/ResourceManager.h"
#include "fuzz/FuzzFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = fuzzing::WriteInput(data, size, "resource.xml");
  Nimb::ResourceManager manager(nullptr);  // no application: nothing is loaded
  manager.ParseResourcesFile(path);
  manager.ParseResourcesFile(path);  // defaults and groups carry over into a second file
  for (const auto& group : {std::string(), std::string("Common")}) manager.GetNumResources(group);
  manager.DeleteResources("Common");
  return 0;
}
