/*
 * Turns a failed device result into one message, kept in process-wide text and written to the
 * registry through the host.
 */
#include "engine/gfx/D3DCheck.h"

#include "engine/base/DebugOutput.h"
#include "engine/gfx/D3DHost.h"

namespace Nimb {

namespace {

std::string& ErrorText() {
  static std::string text;
  return text;
}

}  // namespace

bool D3DCheckError(platform::Result3D result, const char* context) {
  if (!platform::Failed3D(result)) return false;
  // A null context counts as empty, so the message then starts with ": ".
  ErrorText() = std::string(context ? context : "") + ": " + GetDirectXErrorString(static_cast<uint32_t>(result));
  GetD3DHost()->RegistryWriteString("Test3D\\RuntimeError", ErrorText());
  return true;
}

const std::string& GetD3DErrorText() { return ErrorText(); }

void ClearD3DErrorText() { ErrorText().clear(); }

}  // namespace Nimb
