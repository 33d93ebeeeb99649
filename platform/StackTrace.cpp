#include "platform/StackTrace.h"

#include <cxxabi.h>
#include <dlfcn.h>
#include <elfutils/libdwfl.h>
#include <execinfo.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>

#include "platform/Folders.h"
#include "platform/FrameParameters.h"

namespace platform {
namespace {

// "ns::f(int, char const*) const" -> "ns::f": the parameter list is the last balanced
// parenthesis group (qualifiers after it go with it).
std::string WithoutParameters(std::string name) {
  // ABI tags ("f[abi:cxx11]") say how a result is laid out, nothing a reader needs.
  for (size_t tag = name.find("[abi:"); tag != std::string::npos; tag = name.find("[abi:", tag)) {
    size_t end = name.find(']', tag);
    if (end == std::string::npos) break;
    name.erase(tag, end + 1 - tag);
  }
  size_t close = name.rfind(')');
  if (close == std::string::npos) return name;
  int depth = 0;
  for (size_t i = close + 1; i-- > 0;) {
    if (name[i] == ')') ++depth;
    if (name[i] == '(' && --depth == 0) return name.substr(0, i);
  }
  return name;
}

std::string Demangled(const char* symbol) {
  int status = 0;
  char* demangled = abi::__cxa_demangle(symbol, nullptr, nullptr, &status);
  std::string name = status == 0 && demangled ? WithoutParameters(demangled) : std::string(symbol);
  std::free(demangled);
  return name;
}

// One debug-information session per module file, opened on first use and kept for the
// process's life (the files do not change under a running program).
struct ModuleFiles {
  std::mutex lock;
  std::map<std::string, Dwfl_Module*> modules;
};

ModuleFiles* gModuleFiles = new ModuleFiles();

ModuleFiles& Modules() { return *gModuleFiles; }

Dwfl_Module* OpenModule(const std::string& path) {
  static const Dwfl_Callbacks callbacks = {dwfl_build_id_find_elf, dwfl_standard_find_debuginfo,
                                           dwfl_offline_section_address, nullptr};
  ModuleFiles& files = Modules();
  auto found = files.modules.find(path);
  if (found != files.modules.end()) return found->second;
  Dwfl_Module* module = nullptr;
  if (Dwfl* session = dwfl_begin(&callbacks)) {
    module = dwfl_report_offline(session, "", path.c_str(), -1);
    dwfl_report_end(session, nullptr, nullptr);
    if (!module) dwfl_end(session);
  }
  files.modules[path] = module;
  return module;
}

// A path as the stack names it; one relative to a working folder the program has since left
// is looked for in the program's folder (where the game, its libraries and the report window
// lie).
Dwfl_Module* FindModule(const std::string& path) {
  Dwfl_Module* module = OpenModule(path);
  if (module || path.empty() || path[0] == '/') return module;
  return OpenModule(ExecutableFolder() + "/" + path.substr(path.rfind('/') + 1));
}

// The module's address of a file offset: its lowest address (where the session put it) on.
Dwarf_Addr ModuleAddress(Dwfl_Module* module, uint64_t offset) {
  Dwarf_Addr low = 0;
  dwfl_module_info(module, nullptr, &low, nullptr, nullptr, nullptr, nullptr, nullptr);
  return low + offset;
}

// The module's address of a stack line's "+0x" offset, which counts from the module's load
// bias: the link-time address itself in a position-dependent program (whose bias is zero), an
// offset from its start in a shared object or a position-independent one.
Dwarf_Addr ModuleAddressOfLinkAddress(Dwfl_Module* module, uint64_t offset) {
  Dwarf_Addr bias = 0;
  if (!dwfl_module_getelf(module, &bias)) return ModuleAddress(module, offset);
  return bias + offset;
}

SourcePlace PlaceAt(Dwfl_Module* module, Dwarf_Addr address) {
  SourcePlace place;
  if (const char* symbol = dwfl_module_addrname(module, address)) place.function = Demangled(symbol);
  if (Dwfl_Line* line = dwfl_module_getsrc(module, address)) {
    int number = 0;
    if (const char* file = dwfl_lineinfo(line, nullptr, &number, nullptr, nullptr, nullptr)) {
      place.file = file;
      place.line = number;
    }
  }
  return place;
}

// The address of a named symbol of the module; false when it has none of that name.
bool SymbolAddress(Dwfl_Module* module, const std::string& name, Dwarf_Addr& address) {
  const int count = dwfl_module_getsymtab(module);
  for (int i = 0; i < count; ++i) {
    GElf_Sym symbol;
    GElf_Addr value = 0;
    const char* symbolName = dwfl_module_getsym_info(module, i, &symbol, &value, nullptr, nullptr, nullptr);
    if (symbolName && name == symbolName) {
      address = value;
      return true;
    }
  }
  return false;
}

// "module(+0x1f)[0x...]" or "module(symbol+0x1f)[0x...]" -> the place; false for other lines.
// A frame of a position-dependent program that no exported symbol covers comes as
// "module[0x...]" (or "module() [0x...]"): the bracketed address is then its link-time address.
bool PlaceOfStackLine(const std::string& line, SourcePlace& place) {
  const size_t bracket = line.rfind("[0x");
  if (bracket == std::string::npos || bracket == 0) return false;
  const size_t open = line.find('(');
  std::string modulePath;
  std::string inside;
  if (open != std::string::npos && open < bracket) {
    const size_t close = line.rfind(')', bracket);
    if (open == 0 || close == std::string::npos || close < open) return false;
    modulePath = line.substr(0, open);
    inside = line.substr(open + 1, close - open - 1);
  } else {
    modulePath = line.substr(0, bracket);
    while (!modulePath.empty() && modulePath.back() == ' ') modulePath.pop_back();
  }
  if (modulePath.empty()) return false;
  size_t plus = std::string::npos;
  uint64_t offset = 0;
  if (inside.empty()) {
    offset = std::strtoull(line.c_str() + bracket + 3, nullptr, 16);
  } else {
    plus = inside.rfind("+0x");
    if (plus == std::string::npos) return false;
    offset = std::strtoull(inside.c_str() + plus + 3, nullptr, 16);
  }
  std::lock_guard<std::mutex> hold(Modules().lock);
  Dwfl_Module* module = FindModule(modulePath);
  if (!module) return false;
  Dwarf_Addr address = 0;
  if (inside.empty() || plus == 0) {
    address = ModuleAddressOfLinkAddress(module, offset);
  } else if (SymbolAddress(module, inside.substr(0, plus), address)) {
    address += offset;
  } else {
    return false;
  }
  place = PlaceAt(module, address);
  return !place.function.empty() || !place.file.empty();
}

}  // namespace

void ForgetStackNamesAfterFork() {
  // The old sessions and their lock stay as they are (another thread of the parent may have
  // held the lock at the fork); this copy of the process starts afresh.
  gModuleFiles = new ModuleFiles();
  ForgetFrameDebugInformation();
}

SourcePlace SourcePlaceInModule(const std::string& modulePath, uint64_t offset) {
  std::lock_guard<std::mutex> hold(Modules().lock);
  Dwfl_Module* module = FindModule(modulePath);
  return module ? PlaceAt(module, ModuleAddress(module, offset)) : SourcePlace();
}

std::string AddSourcePlaces(const std::string& report) {
  std::string out;
  size_t start = 0;
  while (start < report.size()) {
    size_t end = report.find('\n', start);
    const size_t next = end == std::string::npos ? report.size() : end + 1;
    std::string line = report.substr(start, next - start);
    std::string ending;
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) {
      ending.insert(ending.begin(), line.back());
      line.pop_back();
    }
    SourcePlace place;
    out += line;
    if (PlaceOfStackLine(line, place)) {
      out += " " + (place.function.empty() ? std::string("?") : place.function);
      if (!place.file.empty()) out += " at " + place.file + ":" + std::to_string(place.line);
    }
    out += ending;
    start = next;
  }
  return out;
}

std::vector<void*> CaptureStack(int maxFrames, int skip) {
  if (maxFrames <= 0) return {};
  std::vector<void*> frames(static_cast<size_t>(maxFrames + skip + 1));
  int count = backtrace(frames.data(), static_cast<int>(frames.size()));
  // Frames up to this function's own go too (a checker's wrapper of backtrace may come first).
  int own = 0;
  for (int i = 0; i < count; ++i) {
    Dl_info info{};
    if (dladdr(frames[i], &info) != 0 && info.dli_saddr == reinterpret_cast<void*>(&CaptureStack)) {
      own = i;
      break;
    }
  }
  int first = std::min(count, own + skip + 1);
  std::vector<void*> result(frames.begin() + first, frames.begin() + count);
  if (result.size() > static_cast<size_t>(maxFrames)) result.resize(static_cast<size_t>(maxFrames));
  return result;
}

std::string FunctionNameAt(void* address) {
  Dl_info info{};
  if (!address || dladdr(address, &info) == 0) return std::string();
  if (info.dli_sname) return Demangled(info.dli_sname);
  if (!info.dli_fname || !info.dli_fbase) return std::string();
  const uint64_t offset = reinterpret_cast<uintptr_t>(address) - reinterpret_cast<uintptr_t>(info.dli_fbase);
  return SourcePlaceInModule(info.dli_fname, offset).function;
}

}  // namespace platform
