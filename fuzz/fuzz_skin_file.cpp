// Arbitrary bytes as a skin file and as a language text file: loaded into a skin, then read
// through the typed readers and the text lookup.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>

#include "core/Log.h"
#include "core/lumora/skins/Skin.h"
#include "fuzz/FuzzFile.h"
#include "fuzz/FuzzQuiet.h"
#include "platform/MessageBox.h"

using namespace zorel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::QuietMakerOnce();
  std::string path = fuzzing::WriteInput(data, size, "skin.xml");
  lumora::Skin skin(nullptr, path, path, false);
  int reads = 0;
  for (const auto& entry : skin.values()) {
    if (++reads > 64) break;
    const std::string element = lumora::Skin::element_path_(entry.first);
    const std::string attribute = lumora::Skin::attribute_name_(entry.first);
    skin.value(element, attribute, "");
    skin.bool_value(element, attribute, true);
    skin.position(element);
    skin.color(element);
    try {
      skin.float_value(element, attribute, 1.0f);
      skin.value_exist(entry.first);
    } catch (const std::exception&) {
    }
    skin.text(entry.first);
    skin.format_text(entry.first, {{L"%a%", L"%a%%a%"}});
  }
  skin.text("root/app/@title");
  skin.set_text("root/app/@title", L"x");
  return 0;
}
