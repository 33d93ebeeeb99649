/*
 * Turns settings text into the maxima that log entries are tested against. One loop picks its
 * action from the next character: a section header chooses the record, a level word narrows the
 * next number to one level, and a number changes that record. Channels hold on to their records,
 * so these are changed in place and never replaced.
 */
#include "core/LogSettings.h"

#include <cctype>
#include <iterator>

namespace zorel {

int log_level_from_flags(int flags) {
  if (flags & log_flag_error) return log_level_error;
  if (flags & log_flag_warning) return log_level_warning;
  return log_level_info;
}

// INT_MAX is at least any entry value, so nothing is filtered until a setting lowers it.
LogSettings::LogSettings() {
  for (auto& m : maximum) m.store(INT_MAX, std::memory_order_relaxed);
}

LogSettings::LogSettings(const LogSettings& other) { *this = other; }

LogSettings& LogSettings::operator=(const LogSettings& other) {
  suspend.store(other.suspend.load(std::memory_order_relaxed), std::memory_order_relaxed);
  for (int i = 0; i < 3; ++i)
    maximum[i].store(other.maximum[i].load(std::memory_order_relaxed), std::memory_order_relaxed);
  return *this;
}

// A positive value only raises and a negative one only lowers: 5 turns a maximum of 2 into 5 but
// leaves 8 alone, while -3 brings 8 down to 2, the highest value below 3. -INT_MAX, which "-*"
// yields, caps at -1, so that even entries of value 0 are barred; the general formula would give a
// huge limit instead.
void LogSettings::apply(int level, int value) {
  int current = maximum[level].load(std::memory_order_relaxed);
  int next;
  if (value > 0)
    next = current > value ? current : value;
  else if (value == 0)
    next = 0;
  else if (value == -INT_MAX)
    next = current < -1 ? current : -1;
  else
    next = current < -value - 1 ? current : -value - 1;
  maximum[level].store(next, std::memory_order_relaxed);
}

void LogSettings::lower_below(int level, int value) {
  // Computed in long long because INT_MIN - 1 does not fit an int.
  long long limit = static_cast<long long>(value) - 1;
  if (limit < INT_MIN) limit = INT_MIN;
  int current = maximum[level].load(std::memory_order_relaxed);
  if (current > limit) maximum[level].store(static_cast<int>(limit), std::memory_order_relaxed);
}

// Rehashing an unordered_map does not move its elements, so channels can keep the address. The map
// itself has no lock; callers hold log_lock().
LogSettings& LogSettingsTable::record(const std::string& name) {
  auto it = records_.find(name);
  if (it == records_.end()) it = records_.emplace(name, defaults_).first;
  return it->second;
}

LogSettings* LogSettingsTable::find(const std::string& name) {
  auto it = records_.find(name);
  return it == records_.end() ? nullptr : &it->second;
}

// Assigns into the existing records, so channels see the change at once; whatever a record had of
// its own is overwritten.
void LogSettingsTable::copy_defaults_to_records() {
  for (auto& entry : records_) entry.second = defaults_;
}

namespace {

constexpr int all_levels = -1;

// A cursor over the settings text that knows its line.
struct Reader {
  const std::string& s;
  size_t i = 0;
  int line = 1;

  bool done() const { return i >= s.size(); }
  // Yields '\0' past the end, so callers may look ahead without testing done().
  char peek(size_t ahead = 0) const { return i + ahead < s.size() ? s[i + ahead] : '\0'; }
  char take() {
    char c = s[i++];
    if (c == '\n') ++line;
    return c;
  }
  void skip_line() {
    while (!done() && peek() != '\n') ++i;
  }
  void skip_blanks() {
    while (!done() && (peek() == ' ' || peek() == '\t')) ++i;
  }
};

char unescape(char c) {
  switch (c) {
    case 'a': return '\a';
    case 'b': return '\b';
    case 'f': return '\f';
    case 'n': return '\n';
    case 'r': return '\r';
    case 't': return '\t';
    case 'v': return '\v';
    default: return c;
  }
}

// Reads a section name up to the closing character on the same line.
bool read_name(Reader& r, char close, std::string* name) {
  // Stops before the newline, leaving it for take() to count. A backslash lets the closing
  // character into the name.
  while (!r.done() && r.peek() != '\n') {
    char c = r.take();
    if (c == close) return true;
    if (c == '\\' && !r.done() && r.peek() != '\n') c = unescape(r.take());
    name->push_back(c);
  }
  return false;
}

// Digits or "*" after an optional sign that the caller has read.
int read_magnitude(Reader& r, bool negative) {
  if (r.peek() == '*') {
    r.take();
    return negative ? -INT_MAX : INT_MAX;
  }
  long long v = 0;
  while (std::isdigit(static_cast<unsigned char>(r.peek()))) {
    v = v * 10 + (r.take() - '0');
    // Clamped at every digit, so v cannot overflow however long the number is.
    if (v > INT_MAX) v = INT_MAX;
  }
  return static_cast<int>(negative ? -v : v);
}

bool starts_magnitude(char c) { return c == '*' || std::isdigit(static_cast<unsigned char>(c)); }

// A section's name after its '[': quoted or up to the ']'; false when the line ends first.
bool read_section_name(Reader& r, std::string* name) {
  r.skip_blanks();
  if (r.peek() != '"' && r.peek() != '\'') return read_name(r, ']', name);
  char quote = r.take();
  if (!read_name(r, quote, name)) return false;
  r.skip_blanks();
  if (r.peek() == ']') r.take();
  return true;
}

}  // namespace

std::vector<std::string> LogSettingsTable::read(std::istream& in) {
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<std::string> problems;
  Reader r{text};
  // Numbers ahead of the first header go to the record of the empty name, not to the defaults.
  LogSettings* current = &record(std::string());
  int pending = all_levels;

  auto apply = [&](int value) {
    for (int level = 0; level < 3; ++level)
      if (pending == all_levels || pending == level) current->apply(level, value);
    // A level word serves one number only: "e-3 -1" caps errors at 2, then all three levels at 0.
    pending = all_levels;
    if (current == &defaults_) copy_defaults_to_records();
  };
  auto skip_bad_line = [&](int line, const char* why) {
    problems.push_back("line " + std::to_string(line) + ": " + why);
    r.skip_line();
    pending = all_levels;
  };

  while (!r.done()) {
    char c = r.peek();
    int line = r.line;
    if (std::isspace(static_cast<unsigned char>(c))) {
      r.take();
    } else if (c == '[') {
      r.take();
      std::string name;
      if (!read_section_name(r, &name)) {
        skip_bad_line(line, "unterminated section name");
        continue;
      }
      if (name == "!")
        current = &global_;
      else if (name == "*")
        current = &defaults_;
      else
        current = &record(name);
    } else if (c == 'e' || c == 'w' || c == 'i') {
      // The first letter alone decides, so "e" and "error" are equal; blanks and newlines keep the
      // level pending.
      pending = c == 'e' ? log_level_error : c == 'w' ? log_level_warning : log_level_info;
      r.take();
      while (std::isalpha(static_cast<unsigned char>(r.peek()))) r.take();
    } else if (c == ';' || (c == '/' && r.peek(1) == '/')) {
      r.skip_line();
    } else if (c == '#') {
      r.skip_line();
      pending = all_levels;
    } else if (c == '=') {
      r.take();
      bool negative = false;
      if (r.peek() == '+' || r.peek() == '-') negative = r.take() == '-';
      // "=" with no number right behind it sets 0.
      apply(starts_magnitude(r.peek()) ? read_magnitude(r, negative) : 0);
    } else if (c == '+' || c == '-') {
      if (starts_magnitude(r.peek(1))) {
        r.take();
        apply(read_magnitude(r, c == '-'));
      } else if (r.peek(1) == '=') {
        skip_bad_line(line, "NOT IMPLEMENTED");
      } else {
        r.take();
        pending = all_levels;
      }
    } else if (c == '*') {
      r.take();
      apply(INT_MAX);
    } else {
      // Other characters, bare digits included, are dropped unreported and cancel a pending level.
      r.take();
      pending = all_levels;
    }
  }
  return problems;
}

LogSettingsTable& log_settings() {
  // Never destroyed: channels may log while other static objects are torn down.
  static LogSettingsTable* table = new LogSettingsTable;
  return *table;
}

// Recursive because reading the settings holds it while the file layer may log, which asks for it
// again on the same thread.
std::recursive_mutex& log_lock() {
  static std::recursive_mutex* lock = new std::recursive_mutex;
  return *lock;
}

}  // namespace zorel
