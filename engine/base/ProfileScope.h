#pragma once
// Named profiling scopes of the engine. The profiler itself lives in the maker's runtime,
// above the engine; it installs its hooks here when it is linked in, and the engine's scopes
// then open and close its scopes. Without it they cost a load and a branch.
#include <atomic>
#include <cstddef>

namespace Nimb {

// How a profiler opens and closes one scope: it builds its own scope object in the storage
// the engine's scope gives it, and destroys it there.
struct ProfilerHooks {
  static constexpr size_t kScopeStorage = 96;
  void (*open)(void* storage, const char* name);
  void (*close)(void* storage);
};

// The installed hooks, or none. Constant-initialised, so installing from a static
// initialiser is safe.
inline std::atomic<const ProfilerHooks*> gProfilerHooks{nullptr};

// Installs the profiler's hooks (null removes them). Scopes open at that moment close
// through the hooks they were opened with.
inline void SetProfilerHooks(const ProfilerHooks* hooks) { gProfilerHooks.store(hooks); }

// A scope from construction to destruction; name must be a static text (the profiler tells
// nodes apart by its address).
class ProfileScope {
 public:
  explicit ProfileScope(const char* name) : mHooks(gProfilerHooks.load(std::memory_order_acquire)) {
    if (mHooks) mHooks->open(mStorage, name);
  }
  ~ProfileScope() {
    if (mHooks) mHooks->close(mStorage);
  }
  ProfileScope(const ProfileScope&) = delete;
  ProfileScope& operator=(const ProfileScope&) = delete;

 private:
  const ProfilerHooks* mHooks;
  alignas(std::max_align_t) unsigned char mStorage[ProfilerHooks::kScopeStorage];
};

}  // namespace Nimb
