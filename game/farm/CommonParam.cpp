#include "game/farm/CommonParam.h"

#include "core/lumora/properties/LumoraPropertyHolder.h"
#include "core/lumora/properties/ValueUpdaters.h"

namespace zorel {
namespace green_vale {

namespace {

bool is_trimmed_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

std::string trimmed(const std::string& text, size_t from, size_t to) {
  while (from < to && is_trimmed_space(text[from])) ++from;
  while (to > from && is_trimmed_space(text[to - 1])) --to;
  return text.substr(from, to - from);
}

// The ";"-separated names of a list: every piece before a separator counts, even an empty
// one; what follows the last separator counts only when anything but blanks is there.
std::vector<std::string> split_names(const std::string& text) {
  std::vector<std::string> pieces;
  size_t pos = 0, n = text.size();
  for (size_t i = text.find(';'); i != std::string::npos; i = text.find(';', i + 1)) {
    pieces.push_back(trimmed(text, pos, i));
    pos = i + 1;
    while (pos < n && static_cast<unsigned char>(text[pos]) <= 32) ++pos;
  }
  if (pos < n) pieces.push_back(trimmed(text, pos, n));
  return pieces;
}

}  // namespace

CommonParam::CommonParam() : holder_(std::make_unique<lumora::LumoraPropertyHolder>("root/common", true)) {
  holder_->get_float("bouquet_price_k", 1.3f, properties::make_value_updater<float>(&bouquet_price_k_));
  holder_->get_int("gold_at_start", 0, properties::make_value_updater<int>(&gold_at_start_));
  holder_->get_int("water_at_start", 5, properties::make_value_updater<int>(&water_at_start_));
  holder_->get_value("vegetations_at_start", "",
                     properties::make_property_value_updater<const std::string&>(
                         [this](const std::string& text) { set_vegetations_(text); }));
}

CommonParam::~CommonParam() = default;

CommonParam& CommonParam::instance() {
  static CommonParam* params = new CommonParam;  // kept to the end: rules may ask at exit
  return *params;
}

void CommonParam::release() { holder_.reset(); }

void CommonParam::set_vegetations_(const std::string& text) { vegetations_at_start_ = split_names(text); }

}  // namespace green_vale
}  // namespace zorel
