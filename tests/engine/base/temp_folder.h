/*
 * Supplies file fixtures whose constructors make a change and whose destructors undo it. Order of
 * declaration matters: a ScopedCurrentFolder declared after its TempFolder goes first, so the
 * process has left the folder before it is deleted.
 */
#pragma once
// A temporary folder for one test, removed with everything in it afterwards, and a scoped
// change of the current folder.
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

namespace testutil {

struct TempFolder {
  std::string path;
  TempFolder() {
    // This must be a writable array, because mkdtemp puts the chosen name over the X characters.
    // On failure the path stays empty and the destructor deletes nothing.
    char pattern[] = "/tmp/gv_app_XXXXXX";
    const char* made = mkdtemp(pattern);
    path = made ? made : "";
  }
  ~TempFolder() {
    if (!path.empty()) std::system(("rm -rf '" + path + "'").c_str());
  }
  std::string operator/(const std::string& name) const { return path + "/" + name; }
};

inline void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
}

inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class ScopedCurrentFolder {
 public:
  explicit ScopedCurrentFolder(const std::string& folder) {
    // With a null buffer getcwd allocates the text itself, so it is copied and then released with
    // free.
    char* old = getcwd(nullptr, 0);
    if (old) mOld = old;
    std::free(old);
    mOk = chdir(folder.c_str()) == 0;
  }
  ~ScopedCurrentFolder() {
    // Going on in the wrong folder would upset every later relative path, so a failed return ends
    // the process.
    if (!mOld.empty() && chdir(mOld.c_str()) != 0) std::abort();
  }
  bool ok() const { return mOk; }

 private:
  std::string mOld;
  bool mOk = false;
};

}  // namespace testutil
