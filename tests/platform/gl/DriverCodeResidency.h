#pragma once
// How much of the OpenGL driver's code (and its shader compiler's) is resident, read from
// /proc/self/smaps, and how its mappings are advised.
#include <cstdio>
#include <cstring>

namespace device3d_test {

struct DriverCode {
  size_t residentBytes = 0;  // of the mappings the driver never writes
  int mappings = 0;          // of its code (executable)
  int mappingsReadAtRandom = 0;
};

inline DriverCode DriverCodeNow() {
  DriverCode code;
  FILE* f = std::fopen("/proc/self/smaps", "r");
  if (!f) return code;
  char line[512];
  bool driver = false, readOnly = false, executable = false;
  while (std::fgets(line, sizeof(line), f)) {
    char perms[8] = {};
    unsigned long long begin = 0, end = 0;
    if (std::sscanf(line, "%llx-%llx %7s", &begin, &end, perms) == 3 && std::strchr(line, '/') != nullptr) {
      driver = std::strstr(line, "/dri/") || std::strstr(line, "libgallium") || std::strstr(line, "/libLLVM");
      readOnly = perms[1] != 'w';
      executable = perms[2] == 'x';
      if (driver && executable) ++code.mappings;
      continue;
    }
    if (std::sscanf(line, "%llx-%llx %7s", &begin, &end, perms) == 3) {
      driver = false;  // a mapping of no file
      continue;
    }
    unsigned long long kb = 0;
    if (driver && readOnly && std::sscanf(line, "Rss: %llu kB", &kb) == 1) code.residentBytes += kb * 1024;
    if (driver && executable && std::strncmp(line, "VmFlags:", 8) == 0 && std::strstr(line, " rr"))
      ++code.mappingsReadAtRandom;
  }
  std::fclose(f);
  return code;
}

}  // namespace device3d_test
