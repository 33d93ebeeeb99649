/*
 * Keeps settings as keys with typed values in memory, backed by one text file. Lookups and changes
 * go through EnsureLoaded, which reads the file at the first use and decides whether saving is
 * allowed. Maps are indexed by lower-cased names, while each entry keeps the spelling it was
 * given. A change writes the whole store anew through Serialize and Save, and is undone in memory
 * if that fails, so callers do not see settings the file lacks. Parse reads back what Serialize
 * writes and refuses the whole file at the first bad line.
 */
#include "platform/RegistryStore.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/CoreFiles.h"
#include "platform/Crc32.h"
#include "platform/FileWrite.h"
#include "platform/Folders.h"
#include "platform/WinMessages.h"

namespace platform {

namespace {

constexpr char kHeader[] = "greenvale-registry 1";
// What follows the header on the first line of a file written with its check: the size and
// the CRC-32 of everything after that line ("greenvale-registry 1 check=58:1A2B3C4D"). A file
// cut at a line's end or with a changed byte still reads as lines, so only the check tells;
// files written before it have the bare header and read as they always did.
constexpr char kCheckField[] = " check=";
// Files bigger than this are not settings written by us.
constexpr long kMaxFileBytes = 16 * 1024 * 1024;

// Changes ASCII letters only, whatever the locale, so the bytes of other characters stay intact
// and the map order is the same everywhere.
std::string LowerCase(const std::string& s) {
  std::string out(s);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

// Covers the characters with a meaning in the file, plus spaces, control characters and bytes from
// 0x7F up. Escaped text therefore has no line break, and the first '=' on a line ends the name.
bool NeedsEscape(unsigned char c) {
  return c <= 0x20 || c >= 0x7F || c == '%' || c == '=' || c == '[' || c == ']';
}

// "a b=1" becomes "a%20b%3D1".
std::string Escape(const std::string& s) {
  static const char hex[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : s) {
    if (NeedsEscape(c)) {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

bool Unescape(const std::string& s, std::string& out) {
  out.clear();
  for (size_t i = 0; i < s.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    if (c == '%') {
      // Both digits must be there: "%4" fails because 0 + 2 reaches its size of 2, while "%41"
      // passes.
      if (i + 2 >= s.size()) return false;
      int hi = HexDigit(s[i + 1]), lo = HexDigit(s[i + 2]);
      if (hi < 0 || lo < 0) return false;
      out += static_cast<char>(hi * 16 + lo);
      i += 2;
    } else if (NeedsEscape(c)) {
      // A character that Escape would have replaced cannot stand bare in a file written here, so
      // the text is refused.
      return false;
    } else {
      out += static_cast<char>(c);
    }
  }
  return true;
}

bool ParseDecimal(const std::string& s, uint32_t& value) {
  // Ten digits cannot overflow the 64-bit sum. The later range test accepts 4294967295 and refuses
  // 4294967296.
  if (s.empty() || s.size() > 10) return false;
  uint64_t v = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + static_cast<uint64_t>(c - '0');
  }
  if (v > 0xFFFFFFFFull) return false;
  value = static_cast<uint32_t>(v);
  return true;
}

bool ParseHex(const std::string& s, std::string& out) {
  if (s.size() % 2 != 0) return false;
  out.clear();
  for (size_t i = 0; i < s.size(); i += 2) {
    int hi = HexDigit(s[i]), lo = HexDigit(s[i + 1]);
    if (hi < 0 || lo < 0) return false;
    out += static_cast<char>(hi * 16 + lo);
  }
  return true;
}

// The longest result, with a 20-digit size, needs 37 bytes including the terminator, so the buffer
// of 40 is enough.
std::string CheckedHeader(const std::string& body) {
  char check[40];
  std::snprintf(check, sizeof check, "%s%zu:%08X", kCheckField, body.size(),
                static_cast<unsigned>(Crc32(body.data(), body.size())));
  return std::string(kHeader) + check;
}

// The cases are kept apart because EnsureLoaded treats them differently: Missing starts an empty
// store, Unreadable blocks saving, and TooBig is handled as damage.
enum class ReadResult { Read, Missing, Unreadable, TooBig };

ReadResult ReadWholeFile(const std::string& path, std::string& text) {
  text.clear();
  FILE* f = OpenRegularStream(path, "rb");
  if (!f) return errno == ENOENT ? ReadResult::Missing : ReadResult::Unreadable;
  char buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof(buf), f)) > 0) {
    text.append(buf, n);
    // Stops soon after the limit, so a huge file is not taken into memory whole.
    if (text.size() > static_cast<size_t>(kMaxFileBytes)) break;
  }
  const bool failed = std::ferror(f) != 0;
  std::fclose(f);
  if (failed) return ReadResult::Unreadable;
  return text.size() > static_cast<size_t>(kMaxFileBytes) ? ReadResult::TooBig : ReadResult::Read;
}

// Removes the temporary files "<name>.tmp<pid>" that a process killed while saving left
// behind; a living process's file is its save in progress and stays.
void RemoveDeadTemporaries(const std::string& path) {
  const size_t slash = path.rfind('/');
  // A file directly under the root has its slash at 0, and the folder must then be "/" and not
  // empty.
  const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash == 0 ? 1 : slash);
  const std::string prefix = (slash == std::string::npos ? path : path.substr(slash + 1)) + ".tmp";
  DIR* dir = opendir(folder.c_str());
  if (!dir) return;
  while (dirent* e = readdir(dir)) {
    const std::string name = e->d_name;
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) continue;
    const std::string digits = name.substr(prefix.size());
    // At most nine digits, so the number fits a process id; a name with anything else after the
    // prefix is left alone.
    if (digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos) continue;
    const long pid = std::strtol(digits.c_str(), nullptr, 10);
    if (pid <= 0 || pid == static_cast<long>(getpid())) continue;
    // Signal 0 only tests whether the process exists. Any error but ESRCH, such as a missing
    // permission, may mean that it is alive, so the file stays.
    if (kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;
    unlinkat(dirfd(dir), name.c_str(), 0);
  }
  closedir(dir);
}

}  // namespace

RegistryStore::RegistryStore(std::string path) : path_(std::move(path)) {}

std::string RegistryStore::UserPath() {
  // Without a configuration folder the path is empty: the store then loads nothing, and changes
  // that need a save fail.
  std::string config = ConfigHome();
  if (config.empty()) return std::string();
  return config + "/greenvale/registry";
}

RegistryStore& RegistryStore::User() {
  static RegistryStore store(UserPath());
  // The store follows the configuration folder as it is now: a later run in the process with
  // another home (replays one after another) reads its own settings, not the first run's.
  std::string path = UserPath();
  // The store is replaced in place, so a reference obtained earlier now shows the new folder's
  // settings.
  if (path != store.path_) store = RegistryStore(std::move(path));
  return store;
}

std::string RegistryStore::NormalKey(const std::string& key) {
  std::string out, part;
  // Runs one step past the end so that the last part is added too. Empty parts vanish: "\A\\B\"
  // becomes "A\B", and a key of backslashes alone becomes empty, which callers refuse or do not
  // find.
  for (size_t i = 0; i <= key.size(); ++i) {
    if (i == key.size() || key[i] == '\\') {
      if (!part.empty()) {
        if (!out.empty()) out += '\\';
        out += part;
      }
      part.clear();
    } else {
      part += key[i];
    }
  }
  return out;
}

bool RegistryStore::Parse(const std::string& text, std::map<std::string, Key>& keys, int& badLine) {
  keys.clear();
  Key* current = nullptr;
  size_t pos = 0;
  int line = 0;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    std::string l = text.substr(pos, end - pos);
    pos = end + 1;
    ++line;
    // Set before the line is examined, so each early return leaves the number of the line at
    // fault.
    badLine = line;
    if (line == 1) {
      // Every line we write ends with a line break: a file without one was cut.
      if (text.back() != '\n') return false;
      // The line break test must come first: without a break pos would be past the end, and substr
      // would throw.
      if (l != kHeader && l != CheckedHeader(text.substr(pos))) return false;
      continue;
    }
    if (l.empty()) continue;
    if (l.front() == '[') {
      if (l.back() != ']') return false;
      std::string name;
      if (!Unescape(l.substr(1, l.size() - 2), name)) return false;
      std::string normal = NormalKey(name);
      if (normal.empty()) return false;
      // A key that appears twice is one key: its values are merged, and the later spelling of the
      // name stays.
      Key& k = keys[LowerCase(normal)];
      k.name = normal;
      // Stays valid while more keys are added, because a std::map does not move its elements.
      current = &k;
      continue;
    }
    size_t eq = l.find('=');
    if (eq == std::string::npos || !current) return false;
    Value v;
    if (!Unescape(l.substr(0, eq), v.name)) return false;
    std::string rest = l.substr(eq + 1);
    if (rest.compare(0, 6, "dword:") == 0) {
      uint32_t number = 0;
      if (!ParseDecimal(rest.substr(6), number)) return false;
      v.type = REG_DWORD;
      v.data.resize(4);
      // Stored low byte first: 258 becomes the bytes 02 01 00 00.
      for (int i = 0; i < 4; ++i) v.data[static_cast<size_t>(i)] = static_cast<char>((number >> (8 * i)) & 0xFF);
    } else if (rest.compare(0, 3, "sz:") == 0) {
      v.type = REG_SZ;
      if (!Unescape(rest.substr(3), v.data)) return false;
    } else if (rest.compare(0, 4, "hex(") == 0) {
      size_t close = rest.find("):");
      if (close == std::string::npos) return false;
      // The type stands between the brackets: "hex(3):0AFF" is type 3 with two bytes.
      if (!ParseDecimal(rest.substr(4, close - 4), v.type)) return false;
      if (!ParseHex(rest.substr(close + 2), v.data)) return false;
    } else {
      return false;
    }
    // A repeated name replaces the earlier value.
    current->values[LowerCase(v.name)] = v;
  }
  if (line == 0) {
    badLine = 1;
    return false;
  }
  return true;
}

bool RegistryStore::ParseText(const std::string& text, std::string* canonical, int* badLine) {
  std::map<std::string, Key> keys;
  int line = 0;
  bool ok = Parse(text, keys, line);
  if (badLine) *badLine = ok ? 0 : line;
  // Filled on success only. The result carries a check even if the text read had the bare header.
  if (ok && canonical) *canonical = Serialize(keys);
  return ok;
}

std::string RegistryStore::Serialize(const std::map<std::string, Key>& keys) {
  static const char hex[] = "0123456789ABCDEF";
  std::string out;
  // The maps are sorted by lower-cased name, so equal contents give the same text. A key Sound
  // with Volume = 80 gives "[Sound]" and "Volume=dword:80", a body of 24 bytes with the line
  // breaks.
  for (const auto& entry : keys) {
    const Key& k = entry.second;
    out += "[" + Escape(k.name) + "]\n";
    for (const auto& ventry : k.values) {
      const Value& v = ventry.second;
      out += Escape(v.name) + "=";
      // A REG_DWORD that is not four bytes long falls through to the hex form, which keeps its
      // data as it is.
      if (v.type == REG_DWORD && v.data.size() == 4) {
        uint32_t number = 0;
        for (int i = 3; i >= 0; --i) number = (number << 8) | static_cast<unsigned char>(v.data[static_cast<size_t>(i)]);
        out += "dword:" + std::to_string(number);
      } else if (v.type == REG_SZ) {
        out += "sz:" + Escape(v.data);
      } else {
        out += "hex(" + std::to_string(v.type) + "):";
        for (unsigned char c : v.data) {
          out += hex[c >> 4];
          out += hex[c & 15];
        }
      }
      out += "\n";
    }
  }
  return CheckedHeader(out) + "\n" + out;
}

void RegistryStore::EnsureLoaded() {
  if (loaded_) return;
  // Set before reading, so the file is tried once, whatever comes of it.
  loaded_ = true;
  keys_.clear();
  saveBlocked_ = false;
  if (path_.empty()) return;
  RemoveDeadTemporaries(WriteTargetPath(path_));
  std::string text;
  const ReadResult read = ReadWholeFile(path_, text);
  // No file yet is the normal first run: the store is empty and may be saved.
  if (read == ReadResult::Missing) return;
  if (read == ReadResult::Unreadable) {
    // Nothing says the settings are damaged: leave them for a later run that can read them.
    saveBlocked_ = true;
    std::fprintf(stderr, "[settings] warning: %s cannot be read; using defaults and not saving over it\n",
                 path_.c_str());
    return;
  }
  int badLine = 0;
  if (read == ReadResult::Read && Parse(text, keys_, badLine)) return;
  // Parse may have stored the keys before the bad line; a partly read file is not used.
  keys_.clear();
  // A store that is a link is set aside where it really lives; the link stays.
  const std::string aside = SetFileAside(WriteTargetPath(path_));
  // A first line with a check that fails: the file was cut or changed after it was written.
  const bool checkFailed = badLine == 1 && text.compare(0, std::strlen(kHeader) + std::strlen(kCheckField),
                                                        std::string(kHeader) + kCheckField) == 0;
  const std::string where = checkFailed ? "it does not match its check" : "line " + std::to_string(badLine);
  if (!aside.empty()) {
    std::fprintf(stderr, "[settings] warning: %s is damaged (%s); set aside as %s, using defaults\n",
                 path_.c_str(), where.c_str(), aside.c_str());
  } else {
    // The damaged file is still in its place, and a save would overwrite it.
    saveBlocked_ = true;
    std::fprintf(stderr, "[settings] warning: %s is damaged and cannot be set aside; using defaults and not saving\n",
                 path_.c_str());
  }
}

bool RegistryStore::Save() {
  if (path_.empty() || saveBlocked_) return false;
  size_t slash = path_.rfind('/');
  // No folder is made for a bare file name or for a file directly under the root.
  if (slash != std::string::npos && slash > 0 && !MakeFolders(path_.substr(0, slash))) return false;
  std::string text = Serialize(keys_);
  const bool ok = WriteFileReplacing(path_, text.data(), text.size(), FileWriteMode::Private);
  if (!ok) std::fprintf(stderr, "[settings] error: cannot write %s: %s\n", path_.c_str(), std::strerror(errno));
  return ok;
}

// Adds each level from the top: "A\B\C" adds "A", "A\B" and "A\B\C". A level that exists keeps its
// spelling and values. The key must already be normal and not empty.
void RegistryStore::AddKeyWithParents(const std::string& normal) {
  size_t pos = 0;
  for (;;) {
    size_t slash = normal.find('\\', pos);
    std::string prefix = normal.substr(0, slash);
    Key& k = keys_[LowerCase(prefix)];
    if (k.name.empty()) k.name = prefix;
    if (slash == std::string::npos) break;
    pos = slash + 1;
  }
}

bool RegistryStore::KeyExists(const std::string& key) {
  EnsureLoaded();
  std::string normal = NormalKey(key);
  return !normal.empty() && keys_.count(LowerCase(normal)) != 0;
}

bool RegistryStore::CreateKey(const std::string& key) {
  EnsureLoaded();
  std::string normal = NormalKey(key);
  if (normal.empty()) return false;
  if (keys_.count(LowerCase(normal))) return true;
  // A copy of the whole store, since parents may be added as well; it is put back if the save
  // fails.
  std::map<std::string, Key> before = keys_;
  AddKeyWithParents(normal);
  if (Save()) return true;
  keys_ = before;
  return false;
}

bool RegistryStore::SetValue(const std::string& key, const std::string& name, uint32_t type, const std::string& data) {
  EnsureLoaded();
  std::string normal = NormalKey(key);
  if (normal.empty()) return false;
  auto k = keys_.find(LowerCase(normal));
  if (k != keys_.end()) {
    // Rewriting the file for a value it already holds would only cost a disk flush.
    auto same = k->second.values.find(LowerCase(name));
    // The name is compared with its letter case, so a change of spelling alone is still saved.
    if (same != k->second.values.end() && same->second.name == name && same->second.type == type &&
        same->second.data == data) {
      return true;
    }
  }
  std::map<std::string, Key> before = keys_;
  AddKeyWithParents(normal);
  Value& v = keys_[LowerCase(normal)].values[LowerCase(name)];
  v.name = name;
  v.type = type;
  v.data = data;
  if (Save()) return true;
  keys_ = before;
  return false;
}

bool RegistryStore::QueryValue(const std::string& key, const std::string& name, uint32_t& type, std::string& data) {
  EnsureLoaded();
  auto k = keys_.find(LowerCase(NormalKey(key)));
  // An empty key is not found either, as none is ever stored. On a miss, type and data keep what
  // the caller had in them.
  if (k == keys_.end()) return false;
  auto v = k->second.values.find(LowerCase(name));
  if (v == k->second.values.end()) return false;
  type = v->second.type;
  data = v->second.data;
  return true;
}

}  // namespace platform
