#pragma once
// The record of 3-D device failures. A failure's message ("context: error name") becomes the
// process-wide error text, which the display reads before it presents, and is kept in the
// registry value "Test3D\RuntimeError" so that it survives the process.
#include <string>

#include "platform/Device3D.h"

namespace Nimb {

// False for a success. For a failure: records the message and answers true.
bool D3DCheckError(platform::Result3D result, const char* context = "");

const std::string& GetD3DErrorText();
void ClearD3DErrorText();

}  // namespace Nimb
