#pragma once
// Filling the placeholders of a localised text ("%price%" -> "12"): the map goes to
// Skin::format_text with the text's path. Keys carry their percent signs and are compared
// exactly, letter case included.
#include <string>

#include "core/lumora/skins/TextParams.h"

namespace zorel {
namespace green_vale {

using lumora::TextParams;

// Each sets the key's value, inserting the key or overwriting its old value.
void set_text_param(TextParams& params, const wchar_t* key, const wchar_t* value);
void set_text_param(TextParams& params, const wchar_t* key, const std::wstring& value);
// Plain decimal digits, a leading minus for negative numbers, no grouping.
void set_text_param(TextParams& params, const wchar_t* key, int value);

}  // namespace green_vale
}  // namespace zorel
