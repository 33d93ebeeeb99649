/*
 * Wraps one dlopen handle that a single object owns at a time. Open closes whatever was held
 * before it loads, moves leave the source without a handle, and the destructor closes what
 * remains. Addresses obtained from Symbol must not be used once the handle is closed.
 */
#include "platform/SharedLibrary.h"

#include <dlfcn.h>

#include <utility>

#include "platform/Folders.h"

namespace platform {

SharedLibrary::~SharedLibrary() { Close(); }

SharedLibrary::SharedLibrary(SharedLibrary&& other) noexcept
    : handle_(std::exchange(other.handle_, nullptr)), error_(std::move(other.error_)) {}

SharedLibrary& SharedLibrary::operator=(SharedLibrary&& other) noexcept {
  if (this != &other) {
    Close();
    handle_ = std::exchange(other.handle_, nullptr);
    error_ = std::move(other.error_);
  }
  return *this;
}

bool SharedLibrary::Open(const std::string& path) {
  Close();
  std::string full = path.find('/') == std::string::npos ? ExecutableFolder() + "/" + path : path;
  handle_ = dlopen(full.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle_) {
    const char* e = dlerror();
    error_ = e ? e : "cannot load " + full;
    return false;
  }
  error_.clear();
  return true;
}

void SharedLibrary::Close() {
  if (handle_) dlclose(handle_);
  handle_ = nullptr;
}

void* SharedLibrary::Symbol(const char* name) {
  if (!handle_) return nullptr;
  // A symbol's address may itself be null, so only dlerror tells a missing name; the older error
  // is cleared first, or it would be taken for this lookup's.
  dlerror();
  void* address = dlsym(handle_, name);
  if (const char* e = dlerror()) {
    error_ = e;
    return nullptr;
  }
  return address;
}

}  // namespace platform
