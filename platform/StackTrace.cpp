#include "platform/StackTrace.h"

#include <cxxabi.h>
#include <dlfcn.h>
#include <execinfo.h>

#include <algorithm>
#include <cstdlib>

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

}  // namespace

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
  if (!address || dladdr(address, &info) == 0 || !info.dli_sname) return std::string();
  int status = 0;
  char* demangled = abi::__cxa_demangle(info.dli_sname, nullptr, nullptr, &status);
  std::string name = status == 0 && demangled ? WithoutParameters(demangled) : info.dli_sname;
  std::free(demangled);
  return name;
}

}  // namespace platform
