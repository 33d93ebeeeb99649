#include "engine/base/DebugOutput.h"

#include <cstdarg>
#include <cstdio>

#include "engine/base/StringUtil.h"

namespace Nimb {

void OutputDebugText(const std::string& text) {
  std::fwrite(text.data(), 1, text.size(), stderr);
  std::fflush(stderr);
}

void OutputDebug(const wchar_t* format, ...) {
  va_list args;
  va_start(args, format);
  std::wstring text = WVFormat(format, args);
  va_end(args);
  OutputDebugText(WStringToString(text));
}

}  // namespace Nimb
