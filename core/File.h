#pragma once
// The maker's own small file layer: an abstract file and one implementation over the
// system's file descriptors. Failures never throw: they return false, 0 or -1, keep the
// system's error number and are logged on the "zorel.io" channel.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/ErrorInfo.h"

namespace zorel {

// Open modes, with the values the object streams store and pass around.
namespace open_mode {
constexpr int in = 1;
constexpr int out = 2;
constexpr int ate = 4;      // seek to the end after opening
constexpr int app = 8;      // every write goes to the end
constexpr int trunc = 16;   // empty the file when opening
constexpr int binary = 32;  // no text translation
// Ours, for writing: the file must not exist yet (it is made new, never one already there),
// and a symbolic link at the name is never followed.
constexpr int create_new = 64;
}  // namespace open_mode

class AbstractFile {
 public:
  virtual ~AbstractFile() = default;

  // Opens through do_open and keeps the mode on success.
  bool open(const char* path, int mode);
  // Closes through do_close when open; the mode becomes 0 on success.
  bool close();
  bool is_open() const { return mode_ != 0; }
  int mode() const { return mode_; }

  virtual int64_t size() = 0;
  virtual bool flush() = 0;
  virtual int64_t read(void* data, int64_t n) = 0;
  virtual int64_t write(const void* data, int64_t n) = 0;
  // origin: 0 begin, 1 current, 2 end. The new position, or -1.
  virtual int64_t seek(int64_t offset, int origin) = 0;
  virtual const ErrorInfo* error_info() const = 0;

 protected:
  virtual bool do_open(const char* path, int mode) = 0;
  virtual bool do_close() = 0;
  void set_mode(int mode) { mode_ = mode; }

 private:
  int mode_ = 0;  // 0 while closed
};

class File : public AbstractFile {
 public:
  File();
  ~File() override;
  File(const File&) = delete;
  File& operator=(const File&) = delete;

  // Takes a descriptor opened elsewhere without owning it; only while closed.
  bool attach(int handle, int mode);
  int handle() const { return handle_; }
  // The path the file was opened with, as the system took it; empty when attached or closed.
  const std::string& path() const { return path_; }

  int64_t size() override;
  bool flush() override;
  int64_t read(void* data, int64_t n) override;
  int64_t write(const void* data, int64_t n) override;
  int64_t seek(int64_t offset, int origin) override;
  const ErrorInfo* error_info() const override { return &error_; }

 protected:
  bool do_open(const char* path, int mode) override;
  bool do_close() override;

 private:
  void fail_(const char* what);

  int handle_ = -1;
  bool owns_handle_ = false;
  SystemErrorInfo error_;
  std::string path_;
};

}  // namespace zorel
