#pragma once
// The containers the game's saves hold: maps of shared references by number, vectors and
// lists of records stored by value, and maps from a name to a number. Every count read from
// a file is checked before anything is made from it: -2 is the marker that the real count
// follows, any other negative count fails the stream, and a count the bytes left cannot
// hold fails it before any element is built.
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/io/IStream.h"
#include "core/io/OStream.h"
#include "core/io/RefsIo.h"

namespace zorel {
namespace io {

// The smallest number of bytes each kind of element takes in a file.
constexpr int64_t ref_record_bytes = 24;        // object record and count record headers
constexpr int64_t ref_map_entry_bytes = 4 + ref_record_bytes;
constexpr int64_t string_map_entry_bytes = 8;  // name length and value

// The element count of a container read from the stream, or -1 when nothing is to be read
// (a failed stream, which this sets for a bad count, or a count of 0).
int32_t read_container_count(IStream& in, int64_t min_element_bytes);

template <typename T>
OStream& write_ref_map(OStream& out, const std::map<int32_t, std::shared_ptr<T>>& map) {
  write_int32(out, static_cast<int32_t>(map.size()));
  for (const auto& entry : map) {
    if (!out.good()) break;
    write_int32(out, entry.first);
    write_ref(out, entry.second);
  }
  return out;
}

template <typename T>
IStream& read_ref_map(IStream& in, std::map<int32_t, std::shared_ptr<T>>& map) {
  map.clear();
  int32_t count = read_container_count(in, ref_map_entry_bytes);
  for (int32_t i = 0; i < count; ++i) {
    int32_t key = 0;
    read_int32(in, key);
    if (in.failed()) break;
    std::shared_ptr<T> value;
    read_ref(in, value);
    if (in.failed()) break;
    map[key] = value;
  }
  return in;
}

// A list of shared references: int32 0, the count, then each reference in list order.
// Writing stops at the first element after which the stream is no longer good.
template <typename T>
OStream& write_ref_list(OStream& out, const std::list<std::shared_ptr<T>>& list) {
  write_int32(out, 0);
  write_int32(out, static_cast<int32_t>(list.size()));
  for (const auto& element : list) {
    write_ref(out, element);
    if (!out.good()) break;
  }
  return out;
}

// Reads what write_ref_list wrote, stopping at a failure of the stream with the elements
// read whole. Owners use every element, so an empty reference fails the stream.
template <typename T>
IStream& read_ref_list(IStream& in, std::list<std::shared_ptr<T>>& list) {
  list.clear();
  int32_t version = 0;
  read_int32(in, version);  // every version holds the same
  int32_t count = read_container_count(in, ref_record_bytes);
  for (int32_t i = 0; i < count; ++i) {
    std::shared_ptr<T> element;
    read_ref(in, element);
    if (in.failed()) break;
    if (!element) {
      in.fail_damaged_("A saved list holds an empty reference.");
      break;
    }
    list.push_back(std::move(element));
  }
  return in;
}

// Records by value; write_one (stream, record) and read_one (stream, record) are the
// record's own writer and in-place reader.
template <typename Record, typename WriteOne>
OStream& write_record_vector(OStream& out, const std::vector<Record>& records, WriteOne write_one) {
  write_int32(out, static_cast<int32_t>(records.size()));
  for (const Record& record : records) {
    if (!out.good()) break;
    write_one(out, record);
  }
  return out;
}

template <typename Record, typename WriteOne>
OStream& write_record_list(OStream& out, const std::list<Record>& records, WriteOne write_one) {
  write_int32(out, static_cast<int32_t>(records.size()));
  for (const Record& record : records) {
    if (!out.good()) break;
    write_one(out, record);
  }
  return out;
}

// Each record takes at least its leading int32.
template <typename Container, typename ReadOne>
IStream& read_records_(IStream& in, Container& records, ReadOne read_one) {
  records.clear();
  int32_t count = read_container_count(in, 4);
  for (int32_t i = 0; i < count; ++i) {
    records.emplace_back();
    read_one(in, records.back());
    if (in.failed()) break;
  }
  return in;
}

template <typename Record, typename ReadOne>
IStream& read_record_vector(IStream& in, std::vector<Record>& records, ReadOne read_one) {
  return read_records_(in, records, read_one);
}

template <typename Record, typename ReadOne>
IStream& read_record_list(IStream& in, std::list<Record>& records, ReadOne read_one) {
  return read_records_(in, records, read_one);
}

// A map from a name to an int32 (or float32) value, in ascending byte order of the names.
template <typename Value>
OStream& write_string_value_map(OStream& out, const std::map<std::string, Value>& map) {
  static_assert(sizeof(Value) == 4, "values are stored as four bytes");
  write_int32(out, static_cast<int32_t>(map.size()));
  for (const auto& entry : map) {
    if (!out.good()) break;
    write_string(out, entry.first);
    write_int32(out, entry.second);
  }
  return out;
}

template <typename Value>
IStream& read_string_value_map(IStream& in, std::map<std::string, Value>& map) {
  static_assert(sizeof(Value) == 4, "values are stored as four bytes");
  map.clear();
  int32_t count = read_container_count(in, string_map_entry_bytes);
  for (int32_t i = 0; i < count; ++i) {
    std::string name;
    Value value{};
    in.read_string(name);
    read_int32(in, value);
    if (in.failed()) break;
    map[name] = value;
  }
  return in;
}

inline OStream& write_string_int_map(OStream& out, const std::map<std::string, int32_t>& map) {
  return write_string_value_map(out, map);
}
inline IStream& read_string_int_map(IStream& in, std::map<std::string, int32_t>& map) {
  return read_string_value_map(in, map);
}

}  // namespace io
}  // namespace zorel
