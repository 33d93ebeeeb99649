/*
 * Connects the standard stream buffer pointers to an AbstractFile through one buffer that serves
 * either reading or writing. The first underflow or overflow enters a mode, and from then on
 * input_, output_ and error_ decide which calls are refused. Characters put back beyond the
 * buffer's start live in a small side area while the real get pointers are saved. A seek resets
 * this state through end_mode_, except where it can be answered from the buffer as it stands.
 */
#include "core/BasicFileBuf.h"

#include "platform/CoreFiles.h"

namespace zorel {
namespace io {

namespace {

// The smallest multiple of the page size that holds at least 4096 bytes.
std::streamsize default_buffer_size() {
  static const std::streamsize size = [] {
    std::streamsize page = static_cast<std::streamsize>(platform::PageSize());
    if (page <= 0) page = 4096;
    // Rounds up to whole pages: a 4096-byte page gives 4096, and a 16384-byte page gives 20479 /
    // 16384 = 1 page, so 16384.
    return (4096 + page - 1) / page * page;
  }();
  return size;
}

}  // namespace

BasicFileBuf::~BasicFileBuf() = default;

bool BasicFileBuf::make_buffer_() {
  if (buffer_) return true;
  if (unbuffered_) buffer_size_ = 1;
  if (buffer_size_ <= 0) buffer_size_ = default_buffer_size();
  own_buffer_.reset(new char[static_cast<size_t>(buffer_size_)]);
  buffer_ = own_buffer_.get();
  return true;
}

std::streambuf* BasicFileBuf::setbuf(char_type* memory, std::streamsize n) {
  // Once a buffer is in place the call is ignored, since the stream pointers may already point
  // into it.
  if (buffer_ || input_ || output_ || error_) return this;
  if (memory && n > 0) {
    // The caller still owns this memory and must keep it alive while the stream buffer uses it.
    buffer_ = memory;
    buffer_size_ = n;
  } else if (!memory && n == 0) {
    // make_buffer_ turns this into a one-character buffer, so a written character can wait there
    // until the next overflow or sync.
    unbuffered_ = true;
  }
  return this;
}

bool BasicFileBuf::enter_input_() {
  if (input_) return true;
  // Reading is refused while output_ is set; a seek has to end the output mode first.
  if (!file_open_() || !(file_->mode() & open_mode::in) || output_ || error_) return false;
  make_buffer_();
  input_ = true;
  // The get area starts empty, so underflow goes on to fill it from the file.
  setg(buffer_, buffer_, buffer_);
  return true;
}

bool BasicFileBuf::enter_output_() {
  if (output_) return true;
  if (!file_open_() || !(file_->mode() & open_mode::out) || input_ || error_) return false;
  make_buffer_();
  output_ = true;
  setp(buffer_, buffer_ + buffer_size_);
  return true;
}

bool BasicFileBuf::write_pending_() {
  std::streamsize n = pptr() - pbase();
  if (n <= 0) return true;
  int64_t written = file_->write(pbase(), n);
  if (written != n) {
    // A short write drops the put area and sets error_, so both enter functions refuse until
    // end_mode_ clears it.
    output_ = false;
    error_ = true;
    setp(nullptr, nullptr);
    return false;
  }
  setp(buffer_, buffer_ + buffer_size_);
  return true;
}

void BasicFileBuf::leave_putback_() {
  if (!putback_) return;
  putback_ = false;
  setg(saved_eback_, saved_gptr_, saved_egptr_);
}

BasicFileBuf::int_type BasicFileBuf::underflow() {
  if (putback_) {
    leave_putback_();
    if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
  }
  if (gptr() && gptr() < egptr()) return traits_type::to_int_type(*gptr());
  if (!enter_input_()) return traits_type::eof();
  int64_t got = file_->read(buffer_, buffer_size_);
  // End of file and a failed read look the same to the stream; the empty get area makes a later
  // call read again.
  if (got <= 0) {
    setg(buffer_, buffer_, buffer_);
    return traits_type::eof();
  }
  setg(buffer_, buffer_, buffer_ + got);
  return traits_type::to_int_type(*gptr());
}

BasicFileBuf::int_type BasicFileBuf::pbackfail(int_type c) {
  if (!input_ || error_) return traits_type::eof();
  bool given = !traits_type::eq_int_type(c, traits_type::eof());
  if (gptr() > eback()) {
    gbump(-1);
    // Only the buffered copy changes, not the file.
    if (given) *gptr() = traits_type::to_char_type(c);
    return traits_type::not_eof(c);
  }
  if (!given) return traits_type::eof();
  if (putback_) return traits_type::eof();  // all 8 places are taken
  saved_eback_ = eback();
  saved_gptr_ = gptr();
  saved_egptr_ = egptr();
  putback_ = true;
  char* end = putback_area_ + sizeof putback_area_;
  // The area fills from its end downwards: the first character takes the last place, and up to
  // seven more follow through the gbump branch above.
  end[-1] = traits_type::to_char_type(c);
  setg(putback_area_, end - 1, end);
  return c;
}

BasicFileBuf::int_type BasicFileBuf::overflow(int_type c) {
  if (!enter_output_()) return traits_type::eof();
  // Writing out what is pending empties the put area, which leaves room for c below.
  if (!write_pending_()) return traits_type::eof();
  if (!traits_type::eq_int_type(c, traits_type::eof())) {
    *pptr() = traits_type::to_char_type(c);
    pbump(1);
  }
  return traits_type::not_eof(c);
}

int BasicFileBuf::sync() {
  if (output_ && !write_pending_()) return -1;
  return 0;
}

std::streamsize BasicFileBuf::showmanyc() {
  if (!file_open_() || output_ || error_) return -1;
  if (putback_) return egptr() - gptr();
  int64_t position = file_->seek(0, 1);
  int64_t size = file_->size();
  return (position >= 0 && position < size) ? static_cast<std::streamsize>(size - position) : 0;
}

int64_t BasicFileBuf::unread_bytes_() const {
  auto count = [this](const char* from, const char* to) {
    int64_t n = to - from;
    if (!(file_->mode() & open_mode::binary))
      for (const char* p = from; p < to; ++p)
        if (*p == '\n') ++n;  // it stood for CR LF in the file
    return n;
  };
  int64_t n = count(gptr(), egptr());
  // While characters are put back, the set-aside get area still holds unread ones, so both ranges
  // count.
  if (putback_) n += count(saved_gptr_, saved_egptr_);
  return n;
}

bool BasicFileBuf::end_mode_() {
  bool ok = true;
  if (output_) ok = write_pending_();
  output_ = false;
  input_ = false;
  error_ = false;
  putback_ = false;
  // With null pointers the next read or write has to pass through underflow or overflow, which
  // enters a mode afresh.
  setg(nullptr, nullptr, nullptr);
  setp(nullptr, nullptr);
  return ok;
}

BasicFileBuf::pos_type BasicFileBuf::seekoff(off_type offset, std::ios_base::seekdir direction, std::ios_base::openmode) {
  const pos_type failed = pos_type(off_type(-1));
  if (!file_open_()) return failed;
  if (direction == std::ios_base::cur && input_ && !error_) {
    // With characters put back, the get pointers lie in the side area, so only a zero offset can
    // be answered in place.
    bool stays = offset == 0 || (!putback_ && gptr() + offset >= eback() && gptr() + offset <= egptr());
    if (stays) {
      if (offset != 0) gbump(static_cast<int>(offset));
      int64_t position = file_->seek(0, 1);
      return position < 0 ? failed : pos_type(off_type(position - unread_bytes_()));
    }
  }
  if (direction == std::ios_base::cur && output_ && offset == 0) {
    int64_t position = file_->seek(0, 1);
    return position < 0 ? failed : pos_type(off_type(position + (pptr() - pbase())));
  }
  // Everything else goes to the file: a relative seek counts from the logical position.
  int64_t logical_shift = 0;
  // Measured before end_mode_ clears the get pointers. With the file at 100, 20 bytes unread and
  // an offset of 5, the seek below moves by -15 to 85.
  if (direction == std::ios_base::cur && input_) logical_shift = -unread_bytes_();
  if (direction == std::ios_base::cur && output_) logical_shift = pptr() - pbase();
  if (!end_mode_()) return failed;
  int origin = direction == std::ios_base::beg ? 0 : direction == std::ios_base::cur ? 1 : 2;
  int64_t position = file_->seek(offset + logical_shift, origin);
  return position < 0 ? failed : pos_type(off_type(position));
}

BasicFileBuf::pos_type BasicFileBuf::seekpos(pos_type position, std::ios_base::openmode which) {
  return seekoff(off_type(position), std::ios_base::beg, which);
}

void BasicFileBuf::imbue(const std::locale& locale) {
  // Bytes pass unchanged in every locale this system uses; only the standard part is kept.
  std::streambuf::imbue(locale);
}

}  // namespace io
}  // namespace zorel
