/*
 * Builds paths in a fixed buffer and cuts them into pieces without allocating. A piece that does
 * not fit is left out whole and flagged, never cut short. The views from split_path point into the
 * caller's characters, which must outlive them.
 */
#include "core/PathString.h"

#include <cstring>

namespace zorel {

namespace {

// The search runs backwards from just before position; a negative or too large one means the end.
// In "a/b/c", position 3 finds the slash at 1.
int last_of(const char* begin, int size, const char* set, int position) {
  int limit = (position < 0 || position > size) ? size : position;
  for (int i = limit - 1; i >= 0; --i)
    if (std::strchr(set, begin[i]) && begin[i] != '\0') return i;
  return -1;
}

}  // namespace

PathString::PathString(const PathString& other) { *this = other; }

PathString::PathString(const char* chars, int length) { assign(chars, length); }

PathString& PathString::operator=(const PathString& other) {
  if (this != &other) {
    std::memcpy(text_, other.text_, static_cast<size_t>(other.size_));
    size_ = other.size_;
    overflowed_ = other.overflowed_;
  }
  return *this;
}

PathString& PathString::terminate() {
  text_[size_] = '\0';
  return *this;
}

PathString& PathString::assign(const char* text) { return assign(text, text ? static_cast<int>(std::strlen(text)) : 0); }

PathString& PathString::assign(const char* chars, int length) {
  size_ = 0;
  overflowed_ = false;
  return append(chars, length);
}

PathString& PathString::append(const char* text) { return append(text, text ? static_cast<int>(std::strlen(text)) : 0); }

PathString& PathString::append(const char* chars, int length) {
  if (length <= 0 || !chars) return *this;
  // Subtracting avoids an int overflow in size_ + length. The flag stays up through later appends
  // until assign or a copy resets it.
  if (length > capacity - size_) {
    overflowed_ = true;
    return *this;
  }
  // memmove, since the source may lie in this same buffer.
  std::memmove(text_ + size_, chars, static_cast<size_t>(length));
  size_ += length;
  return *this;
}

PathString& PathString::append(const PathString& other) {
  if (other.overflowed_) overflowed_ = true;
  return append(other.text_, other.size_);
}

PathString& PathString::erase(int position, int count) {
  if (position < 0 || position >= size_) return *this;
  // A negative or too large count erases to the end.
  if (count < 0 || count > size_ - position) count = size_ - position;
  std::memmove(text_ + position, text_ + position + count, static_cast<size_t>(size_ - position - count));
  size_ -= count;
  return *this;
}

int PathString::find_last_of(const char* set, int position) const { return last_of(text_, size_, set, position); }

StringRange::StringRange(const char* text) {
  if (text) {
    begin = text;
    end = text + std::strlen(text);
  }
}

int StringRange::find_last_of(const char* set, int position) const { return last_of(begin, size(), set, position); }

void split_path(StringRange path, StringRange* folder, StringRange* name, StringRange* extension) {
  int slash = path.find_last_of("\\/");
  const char* name_begin = slash < 0 ? path.begin : path.begin + slash + 1;
  *folder = StringRange(path.begin, slash < 0 ? path.begin : path.begin + slash);
  // The dot is sought after the last slash only, so "v1.2/data" has no extension. "a/b.tar.gz"
  // gives "a", "b.tar" and ".gz", dot included.
  StringRange rest(name_begin, path.end);
  int dot = rest.find_last_of(".");
  if (dot < 0) {
    *name = rest;
    *extension = StringRange(path.end, path.end);
  } else {
    *name = StringRange(name_begin, name_begin + dot);
    *extension = StringRange(name_begin + dot, path.end);
  }
}

}  // namespace zorel
