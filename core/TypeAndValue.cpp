/*
 * Builds the printed form of one call stack parameter while the constructor runs. The description
 * comes first, from the type, its alias and the name; then add_values follows the pointers through
 * the memory reader, adding one value per level until it reaches a basic or class value. Failed
 * reads become marker texts in the list of values, and text() joins the description with the first
 * two values.
 */
#include "core/TypeAndValue.h"

#include <cstring>
#include <sstream>

namespace zorel {

namespace {

// Compared as a whole, spaces included, both for the alias and for choosing how the value is read.
const char kStringType[] = "std::__cxx11::basic_string<char, std::char_traits<char>, std::allocator<char> >";
// The longest text a string value shows.
constexpr size_t kMaxText = 256;

const char* basic_type_name(int type) {
  switch (type) {
    case platform::kVoid: return "void";
    case platform::kChar: return "char";
    case platform::kWideChar: return "WCHAR";
    case platform::kInt: return "int";
    case platform::kUInt: return "UINT";
    case platform::kFloat: return "float";
    case platform::kBool: return "bool";
    case platform::kLong: return "long";
    case platform::kULong: return "ULONG";
    default: return "unknown_type";
  }
}

// Returns whether the name is one of the four known vector and point types; floats is set only
// then, and the assignments inside the returns are intended.
bool is_vector_type(const std::string& name, bool& floats) {
  for (const char* kind : {"zorel::math::Vector3<", "zorel::math::Point3<"}) {
    if (name == std::string(kind) + "float>") return floats = true;
    if (name == std::string(kind) + "int>") return !(floats = false);
  }
  return false;
}

std::string in_quotes(const std::string& text) { return "\"" + text + "\""; }

}  // namespace

const TypeAndValue::Aliases& TypeAndValue::default_aliases() {
  static const Aliases aliases = {
      {kStringType, "string"},
      {"zorel::math::Vector3<float>", "Vector3F"},
      {"zorel::math::Vector3<int>", "Vector3I"},
      {"zorel::math::Point3<float>", "Point3F"},
      {"zorel::math::Point3<int>", "Point3I"},
  };
  return aliases;
}

// The alias is looked up before the stars are added, so one entry serves every pointer depth: a
// string type at depth 2 reads "string**". The reader is kept by reference but called only during
// construction.
TypeAndValue::TypeAndValue(const platform::FrameParameter& parameter, const Aliases& aliases,
                           const MemoryReader& read)
    : parameter_(parameter), read_(read) {
  if (parameter.described) {
    std::string type = parameter.basicType != platform::kNotBasic ? basic_type_name(parameter.basicType) : parameter.typeName;
    const auto alias = aliases.find(type);
    description_ = (alias != aliases.end() ? alias->second : type) + std::string(static_cast<size_t>(parameter.pointerDepth), '*');
  }
  description_ += " " + parameter.name;
  if (parameter.described && parameter.placed) add_values(parameter.pointerDepth, parameter.address);
}

// An int pointer p to 5 gives "int* p = ", the address, then "(5)". Values from deeper levels stay
// in values() and are not printed.
std::string TypeAndValue::text() const {
  std::string text = description_;
  if (!values_.empty()) text += " = " + values_[0];
  if (values_.size() > 1) text += "(" + values_[1] + ")";
  return text;
}

// Reads one character at a time, so that a text ending just before unreadable memory still
// succeeds. A text with no terminator within kMaxText characters is cut there and also counts as
// read.
bool TypeAndValue::read_text(uintptr_t address, bool wide, std::string& text) const {
  const size_t unit = wide ? sizeof(wchar_t) : 1;
  text.clear();
  for (size_t i = 0; i < kMaxText; ++i) {
    uint32_t code = 0;
    unsigned char bytes[sizeof(wchar_t)] = {};
    if (!read_(address + i * unit, bytes, unit)) return false;
    std::memcpy(&code, bytes, unit < sizeof code ? unit : sizeof code);
    if (code == 0) return true;
    // Wide text goes to narrow text as characters the narrow text can hold.
    text += static_cast<char>(wide && code > 0x7F ? '?' : static_cast<char>(code));
  }
  return true;
}

// The address is where the value itself lies; for a pointer, that is where the pointer is stored.
// Each call handles one level and recurses with the pointer's value and a depth one lower.
void TypeAndValue::add_values(int depth, uintptr_t address) {
  const int basic = parameter_.basicType;
  if (depth == 1 && (basic == platform::kChar || basic == platform::kWideChar)) {
    // A pointer to memory that cannot be read at all is a bad pointer; a text that runs into
    // such memory before its end is a bad string.
    uintptr_t pointer = 0;
    unsigned char probe = 0;
    std::string text;
    // The order matters: the pointer must be read before it is tested, and the one-byte probe
    // separates a bad pointer from a text that breaks off later.
    if (!read_(address, &pointer, sizeof pointer) || pointer == 0 || !read_(pointer, &probe, 1)) {
      values_.push_back("<bad ptr>");
    } else if (!read_text(pointer, basic == platform::kWideChar, text)) {
      values_.push_back("<bad string>");
    } else {
      values_.push_back(in_quotes(text));
    }
    return;
  }
  if (depth == 0) {
    if (basic != platform::kNotBasic) add_basic_value(address);
    else add_class_value(address);
    return;
  }
  uintptr_t pointer = 0;
  if (!read_(address, &pointer, sizeof pointer)) {
    values_.push_back("<bad ptr>");
    return;
  }
  std::ostringstream text;
  if (pointer == 0) text << "0x00000000";
  else text << reinterpret_cast<const void*>(pointer);
  values_.push_back(text.str());
  // A null pointer is followed as well, so a reader that refuses address 0 makes a null int
  // pointer show "0x00000000(<bad ptr>)".
  add_values(depth - 1, pointer);
}

bool TypeAndValue::add_basic_value(uintptr_t address) {
  const size_t size = parameter_.byteSize;
  unsigned char bytes[16] = {};
  // A size of 0 or one beyond the buffer adds no value, so only the description is printed.
  if (size == 0 || size > sizeof bytes) return false;
  if (!read_(address, bytes, size)) {
    values_.push_back("<bad ptr>");
    return false;
  }
  // Starts at zero so that bytes beyond a narrow value stay clear. A two-byte 0xFFFE is 65534 in
  // raw, but bit 15 is set, so signedValue becomes -2.
  uint64_t raw = 0;
  std::memcpy(&raw, bytes, size < sizeof raw ? size : sizeof raw);
  // The sign of a number narrower than 64 bits comes from its own top bit.
  const int64_t signedValue = size < 8 && (raw >> (8 * size - 1)) & 1 ? static_cast<int64_t>(raw | (~0ull << (8 * size)))
                                                                     : static_cast<int64_t>(raw);
  std::ostringstream text;
  switch (parameter_.basicType) {
    case platform::kChar: text << '\'' << static_cast<char>(bytes[0]) << '\''; break;
    case platform::kWideChar: text << raw; break;
    case platform::kInt:
    case platform::kLong: text << signedValue; break;
    case platform::kUInt:
    case platform::kULong: text << raw; break;
    case platform::kBool: text << (bytes[0] ? "true" : "false"); break;
    case platform::kFloat:
      if (size == sizeof(float)) {
        float value;
        std::memcpy(&value, bytes, sizeof value);
        text << value;
      } else if (size == sizeof(double)) {
        double value;
        std::memcpy(&value, bytes, sizeof value);
        text << value;
      }
      break;
    default: return false;
  }
  values_.push_back(text.str());
  return true;
}

bool TypeAndValue::add_class_value(uintptr_t address) {
  const std::string& name = parameter_.typeName;
  bool floats = false;
  if (name == kStringType) {
    uintptr_t pointer = 0;
    std::string text;
    // This string type keeps the pointer to its characters as its first member, so one pointer
    // read at the object's address leads to the text.
    if (!read_(address, &pointer, sizeof pointer) || !read_text(pointer, false, text)) {
      values_.push_back("<bad ptr>");
      return false;
    }
    values_.push_back(in_quotes(text));
    return true;
  }
  // Other classes add no value.
  if (!is_vector_type(name, floats)) return false;
  // Three coordinates of 4 bytes each, read in one go so that either all of them are shown or
  // none.
  unsigned char bytes[12];
  if (!read_(address, bytes, sizeof bytes)) {
    values_.push_back("<bad ptr>");
    return false;
  }
  std::ostringstream text;
  text << "{";
  for (int i = 0; i < 3; ++i) {
    if (i) text << ", ";
    if (floats) {
      float value;
      std::memcpy(&value, bytes + 4 * i, sizeof value);
      text << value;
    } else {
      int32_t value;
      std::memcpy(&value, bytes + 4 * i, sizeof value);
      text << value;
    }
  }
  text << "}";
  values_.push_back(text.str());
  return true;
}

}  // namespace zorel
