#pragma once
// The game's own data as the build made it, for tests that measure it: the English layout and
// texts, the resource manifest's fonts, and the pictures.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <sstream>
#include <string>

#include "core/lumora/properties/LumoraPropertyManager.h"
#include "core/lumora/properties/Properties.h"
#include "core/lumora/properties/Property.h"

namespace gamedata {

namespace fs = std::filesystem;

inline const fs::path kData = fs::path(GV_SOURCE_DIR) / "data";

// WCAG relative luminance of an sRGB colour.
inline double luminance(int r, int g, int b) {
  auto lin = [](int c) {
    const double s = c / 255.0;
    return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * lin(r) + 0.7152 * lin(g) + 0.0722 * lin(b);
}

inline double contrast(double a, double b) { return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05); }

inline std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The English layout (properties_en.xml) and texts (en.xml), and the resource manifest.
struct LayoutAndTexts {
  LayoutAndTexts() {
    layout.load((kData / "xml" / "properties_en.xml").string());
    texts.load((kData / "xml" / "en" / "en.xml").string());
    manifest = read_file(kData / "xml" / "resource.xml");
  }
  // The value of record/@attribute, or "" when either is missing.
  static std::string value(const zorel::lumora::LumoraPropertyManager& manager, const std::string& record,
                           const std::string& attribute) {
    const auto properties = manager.find_properties(record);
    if (!properties) return "";
    const auto property = properties->find_property(attribute);
    return property ? property->value() : "";
  }
  std::string layout_value(const std::string& record, const std::string& attribute) const {
    return value(layout, record, attribute);
  }
  // A text by its "record/@attribute" path.
  std::string text(const std::string& path) const {
    const size_t at = path.find("/@");
    return at == std::string::npos ? "" : value(texts, path.substr(0, at), path.substr(at + 2));
  }
  // The descriptor file the manifest gives a font id; empty when it names none.
  fs::path font_file(const std::string& id) const {
    std::smatch found;
    const std::regex entry("<Font id=\"" + id + "\" path=\"([^\"]+)\"");
    if (!std::regex_search(manifest, found, entry)) return fs::path();
    return kData / found[1].str();
  }

  zorel::lumora::LumoraPropertyManager layout, texts;
  std::string manifest;
};

}  // namespace gamedata
