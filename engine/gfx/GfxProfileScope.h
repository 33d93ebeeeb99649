#pragma once
// A named profiling scope around image operations. The profiler lives in the maker's runtime;
// until it is reachable from the engine the scope records nothing.

namespace Nimb {

class GfxProfileScope {
 public:
  explicit GfxProfileScope(const char* /*name*/) {}
  GfxProfileScope(const GfxProfileScope&) = delete;
  GfxProfileScope& operator=(const GfxProfileScope&) = delete;
};

}  // namespace Nimb
