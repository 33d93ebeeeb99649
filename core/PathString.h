#pragma once
// A path text of fixed size, and ranges over characters owned elsewhere. Appending past the
// capacity never writes beyond the text: the append is refused and the path is marked as
// overflowed, so that nothing is opened under a cut-off name.

namespace zorel {

class PathString {
 public:
  static constexpr int capacity = 260;

  PathString() = default;
  PathString(const PathString& other);
  PathString(const char* chars, int length);
  PathString& operator=(const PathString& other);

  bool empty() const { return size_ == 0; }
  int size() const { return size_; }
  // Writes the terminating zero at the end, so that the text is a C string.
  PathString& terminate();
  const char* c_str() { return terminate().text_; }
  const char* begin() const { return text_; }
  const char* end() const { return text_ + size_; }
  char operator[](int i) const { return text_[i]; }
  char back() const { return size_ > 0 ? text_[size_ - 1] : '\0'; }

  PathString& assign(const char* text);
  PathString& assign(const char* chars, int length);
  PathString& append(const char* text);
  PathString& append(const char* chars, int length);
  PathString& append(const PathString& other);
  // Removes count characters at position (-1: to the end), clipped to the end.
  PathString& erase(int position, int count = -1);
  // The last index before position (-1: before the end) whose character is in the set; -1.
  int find_last_of(const char* set, int position = -1) const;

  // True once something did not fit; cleared by assign.
  bool overflowed() const { return overflowed_; }

 private:
  char text_[capacity + 1] = {};  // one more for the terminator
  int size_ = 0;
  bool overflowed_ = false;
};

struct StringRange {
  const char* begin = nullptr;
  const char* end = nullptr;

  StringRange() = default;
  StringRange(const char* chars, int length) : begin(chars), end(chars + length) {}
  StringRange(const char* text);  // null gives an empty range
  StringRange(const char* b, const char* e) : begin(b), end(e) {}

  int size() const { return static_cast<int>(end - begin); }
  bool empty() const { return begin == end; }
  int find_last_of(const char* set, int position = -1) const;
};

// Folder: everything before the last "\" or "/" (empty without one); name: what follows;
// extension: from the last "." of the name on, which the name then excludes.
void split_path(StringRange path, StringRange* folder, StringRange* name, StringRange* extension);

}  // namespace zorel
