#pragma once
// A standard stream buffer over a zorel::AbstractFile that it does not own. It behaves as
// the standard file buffer does in the default locale (bytes pass unchanged): one buffer
// made on the first read or write, reading and writing switched only by a seek, up to 8
// characters put back beyond the start of the buffer, and a short write blocking the
// buffer until the next seek or close.
#include <memory>
#include <streambuf>
#include <string>

#include "core/File.h"

namespace zorel {
namespace io {

class BasicFileBuf : public std::streambuf {
 public:
  BasicFileBuf() = default;
  explicit BasicFileBuf(AbstractFile* file) : file_(file) {}
  ~BasicFileBuf() override;
  BasicFileBuf(const BasicFileBuf&) = delete;
  BasicFileBuf& operator=(const BasicFileBuf&) = delete;

  virtual const ErrorInfo* error_info() const { return file_ ? file_->error_info() : nullptr; }
  virtual const std::string& file_name() const { return file_name_; }

  AbstractFile* file() const { return file_; }
  bool in_error_mode() const { return error_; }

 protected:
  // Writes pending output, leaves the current mode and forgets the buffer contents; false
  // when pending output could not be written.
  bool end_mode_();
  void attach_file_(AbstractFile* file) { file_ = file; }

  std::streambuf* setbuf(char_type* memory, std::streamsize n) override;
  int_type underflow() override;
  int_type pbackfail(int_type c) override;
  int_type overflow(int_type c) override;
  int sync() override;
  std::streamsize showmanyc() override;
  pos_type seekoff(off_type offset, std::ios_base::seekdir direction, std::ios_base::openmode which) override;
  pos_type seekpos(pos_type position, std::ios_base::openmode which) override;
  void imbue(const std::locale& locale) override;

 private:
  bool file_open_() const { return file_ && file_->is_open(); }
  bool make_buffer_();
  bool enter_input_();
  bool enter_output_();
  bool write_pending_();
  void leave_putback_();
  int64_t unread_bytes_() const;

  AbstractFile* file_ = nullptr;
  std::unique_ptr<char[]> own_buffer_;
  char* buffer_ = nullptr;
  std::streamsize buffer_size_ = 0;
  bool unbuffered_ = false;
  bool input_ = false;
  bool output_ = false;
  bool error_ = false;
  bool putback_ = false;
  char putback_area_[8] = {};
  char* saved_eback_ = nullptr;
  char* saved_gptr_ = nullptr;
  char* saved_egptr_ = nullptr;
  std::string file_name_;
};

}  // namespace io
}  // namespace zorel
