// The language texts of the main skin: looked up by path ("root/app/@title" for an
// attribute, an element path for an element's text), never failing.
#include "core/TextConvert.h"
#include "core/lumora/config/ConfigKeys.h"
#include "core/lumora/skins/Skin.h"

namespace zorel {
namespace lumora {
namespace {

// Splits at the last "/@"; false when the path names an element.
bool split_attribute(const std::string& path, std::string& element, std::string& attribute) {
  size_t at = path.rfind("/@");
  if (at == std::string::npos) return false;
  element = path.substr(0, at);
  attribute = path.substr(at + 2);
  return true;
}

bool find_in(const xml::Document& document, const std::string& path, std::wstring& out) {
  std::string element, attribute;
  if (!split_attribute(path, element, attribute)) {
    xml::NodePtr node = document.find_node(path);
    if (!node) return false;
    out = node->text;
    return true;
  }
  return document.attribute_value(element, attribute, out);
}

}  // namespace

bool Skin::find_text_(const std::string& path, std::wstring& out) const { return find_in(texts_, path, out); }

void Skin::inherit_from_fallback_(const std::string& path) {
  if (!fallback_texts_) return;
  std::wstring found;
  if (find_in(texts_, path, found) || !find_in(*fallback_texts_, path, found)) return;
  std::string element, attribute;
  if (split_attribute(path, element, attribute))
    texts_.set_attribute(element, attribute, found);
  else
    texts_.create_node(path)->text = found;
}

std::wstring Skin::lookup_text_(const std::string& path, bool format, const TextParams* params) {
  inherit_from_fallback_(path);
  std::wstring found;
  if (find_text_(path, found)) {
    if (format) replace_text_params(*params, found);
    return found;
  }
  if (config_keys::create_path_in_language_xml.get()) {
    set_text(path, std::wstring());
    if (find_text_(path, found)) return found;
  }
  return to_wstring(path);
}

std::wstring Skin::text(const std::string& path) { return lookup_text_(path, false, nullptr); }

std::wstring Skin::format_text(const std::string& path, const TextParams& params) {
  return lookup_text_(path, true, &params);
}

void Skin::set_text(const std::string& path, const std::wstring& text) {
  if (path.empty()) return;
  std::string element, attribute;
  const bool is_attribute = split_attribute(path, element, attribute);
  if (!text_exist(path)) {
    if (is_attribute) {
      if (attribute.empty()) return;
      texts_.set_attribute(element, attribute, text.empty() ? to_wstring(attribute) : text);
      return;
    }
    texts_.create_node(path);
  }
  if (!is_attribute) {
    if (xml::NodePtr node = texts_.find_node(path)) node->text = text;
    return;
  }
  // The text is kept wide as given: a round trip through the narrow code page would lose
  // every character it cannot hold, and the file is written back in its own encoding.
  if (xml::NodePtr node = texts_.find_node(element)) {
    if (const xml::Attribute* existing = node->attribute(attribute)) existing->set_value(text);
  }
}

bool Skin::text_exist(const std::string& path) const {
  std::wstring found;
  if (find_in(texts_, path, found)) return true;
  return fallback_texts_ && find_in(*fallback_texts_, path, found);
}

bool Skin::attribute_text_exist(const std::string& element, const std::string& attribute) const {
  return text_exist(element + "/@" + attribute);
}

void Skin::remove_text_attribute(const std::string& element, const std::string& attribute) {
  texts_.remove_attribute(element, attribute);
}

void Skin::save_text_file() {
  if (!text_file_.empty()) texts_.save(text_file_);
}

bool Skin::set_fallback_text_file(const std::string& path) {
  fallback_texts_.reset();
  if (path == text_file_) return false;
  auto document = std::make_unique<xml::Document>();
  if (!document->load(path)) return false;
  fallback_texts_ = std::move(document);
  return true;
}

}  // namespace lumora
}  // namespace zorel
