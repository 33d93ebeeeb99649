#pragma once
// Opening web addresses in the user's browser. Only http and https addresses are opened, by
// starting xdg-open with the address as its one argument (no shell sees it).
#include <string>

namespace platform {

// "http://" or "https://" (any case) followed by something, without spaces or control
// characters.
bool IsOpenableUrl(const std::string& url);

// Starts the opener; false when the address is refused or the opener cannot be started.
bool OpenUrl(const std::string& url);

}  // namespace platform
