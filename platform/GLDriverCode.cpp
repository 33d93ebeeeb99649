// The pages of the OpenGL driver's code. A software driver brings its shader compiler along
// (Mesa's is over a hundred megabytes of code), which runs while the driver starts and when a
// program or a mix of states is first drawn, and hardly ever after.
#include <link.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstring>

#include "platform/Device3D.h"
#include "platform/GLContext.h"

namespace platform {

namespace {

bool IsDriverOrItsCompiler(const char* path) { return IsGLDriverModule(path) || std::strstr(path, "/libLLVM"); }

// A module whose code was patched while it was loaded holds its own copy of those pages, which
// letting go would throw away.
bool HasPatchedCode(const dl_phdr_info* info) {
  for (int i = 0; i < info->dlpi_phnum; ++i) {
    const ElfW(Phdr)& h = info->dlpi_phdr[i];
    if (h.p_type != PT_DYNAMIC) continue;
    for (auto* d = reinterpret_cast<const ElfW(Dyn)*>(info->dlpi_addr + h.p_vaddr); d->d_tag != DT_NULL; ++d)
      if (d->d_tag == DT_TEXTREL || (d->d_tag == DT_FLAGS && (d->d_un.d_val & DF_TEXTREL))) return true;
  }
  return false;
}

int ReleaseModuleCode(dl_phdr_info* info, size_t, void* released) {
  if (!info->dlpi_name || !IsDriverOrItsCompiler(info->dlpi_name) || HasPatchedCode(info)) return 0;
  const uintptr_t page = uintptr_t(sysconf(_SC_PAGESIZE));
  for (int i = 0; i < info->dlpi_phnum; ++i) {
    const ElfW(Phdr)& h = info->dlpi_phdr[i];
    // Only what the module never writes: code and constants, the same bytes as its file.
    if (h.p_type != PT_LOAD || (h.p_flags & PF_W)) continue;
    const uintptr_t first = info->dlpi_addr + h.p_vaddr, last = first + h.p_filesz;
    // The kernel maps a file's pages around each one faulted in (64 KB of them), which for a
    // compiler's code is mostly code that never runs; read at random, it maps the page alone.
    const uintptr_t adviseBegin = first & ~(page - 1), adviseEnd = (last + page - 1) & ~(page - 1);
    madvise(reinterpret_cast<void*>(adviseBegin), adviseEnd - adviseBegin, MADV_RANDOM);
    // Whole pages of the segment alone: a page it shares with a neighbour may have been written.
    const uintptr_t begin = (first + page - 1) & ~(page - 1), end = last & ~(page - 1);
    if (end > begin && madvise(reinterpret_cast<void*>(begin), end - begin, MADV_DONTNEED) == 0)
      *static_cast<size_t*>(released) += end - begin;
  }
  return 0;
}

}  // namespace

bool IsGLDriverModule(const char* path) { return std::strstr(path, "/dri/") || std::strstr(path, "libgallium"); }

size_t ReleaseGLDriverCodePages() {
  size_t released = 0;
  dl_iterate_phdr(ReleaseModuleCode, &released);
  return released;
}

}  // namespace platform
