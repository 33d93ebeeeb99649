/*
 * Turns each kind of value into wide text and stores it under its placeholder key.
 */
#include "game/app/TextParameters.h"

#include <sstream>

namespace zorel {
namespace green_vale {

void set_text_param(TextParams& params, const wchar_t* key, const wchar_t* value) {
  // A null value becomes empty text, so the key is still present in the map.
  params[key] = value != nullptr ? value : L"";
}

void set_text_param(TextParams& params, const wchar_t* key, const std::wstring& value) { params[key] = value; }

void set_text_param(TextParams& params, const wchar_t* key, int value) {
  std::wostringstream text;
  text << value;
  params[key] = text.str();
}

}  // namespace green_vale
}  // namespace zorel
