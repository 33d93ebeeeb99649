/*
 * Keeps the state every binary stream shares: error bits with their exception mask, and the tables
 * that belong to one pass. Errors gather in the state bits, and each change of them is tested
 * against the mask, which decides whether a Failure is thrown. The tables are made on first
 * request, and reset_base_ ties the stream to another buffer.
 */
#include "core/io/Stream.h"

#include <typeinfo>

#include "core/TypeName.h"
#include "core/BasicFileBuf.h"
#include "core/io/RefsIo.h"
#include "core/io/Registry.h"

namespace zorel {
namespace io {

namespace {

const char* const error_texts[] = {
    "",
    "reading rw1 header failed",
    "g1rw streams packed with dkpack are not supported",
    "Encrypted g1rw streams are not supported",
    "Unknown g1rw stream packer type",
    "z_uncompress() failed while opening g1rw stream",
};

}  // namespace

// Builds the message piecewise, n being the offset of the next part. Codes outside 1 to 5 add no
// text, which keeps the index inside error_texts.
int Stream::Error::format(char* buffer, int size) const {
  if (!buffer || size <= 0) return 0;
  buffer[0] = '\0';
  int n = 0;
  if (code_ > 0 && code_ <= 5) {
    n += copy_text(buffer + n, size - n, " ");
    n += copy_text(buffer + n, size - n, error_texts[code_]);
  }
  if (stream_ && stream_->file_buffer()) {
    if (const ErrorInfo* file_error = stream_->file_buffer()->error_info()) n += file_error->format(buffer + n, size - n);
  }
  return n + ErrorInfo::format(buffer + n, size - n);
}

Stream::Stream() = default;

Stream::~Stream() {
  drop_boost_registry_();
  if (registry_owned_) delete registry_;
}

void Stream::set_state(unsigned bits) {
  state_ |= bits;
  if (!buffer_) state_ |= badbit;
  if (state_ & mask_) throw_failure_(nullptr);
}

// Replaces the old bits instead of adding to them. Without a buffer, state 0 and mask 1 still
// throw, because badbit is added before the test.
void Stream::set_state_and_mask(unsigned state, unsigned mask) {
  state_ = state;
  if (!buffer_) state_ |= badbit;
  mask_ = mask;
  if (state_ & mask_) throw_failure_(nullptr);
}

void Stream::fail_with_(unsigned bits, const ErrorInfo* info) {
  state_ |= bits;
  if (!buffer_) state_ |= badbit;
  if (state_ & mask_) throw_failure_(info);
}

void Stream::throw_failure_(const ErrorInfo* info) {
  TextualErrorInfo io_error("i/o error");
  const ErrorInfo* inner = info ? info : &io_error;
  std::string name;
  // A name is looked up only if the description has no text: the file's name first, then the
  // buffer's dynamic type, then name_.
  if (!inner->text() || !*inner->text()) {
    if (file_buffer_)
      name = file_buffer_->file_name();
    else if (buffer_)
      name = type_name(typeid(*buffer_));
    else
      name = name_;
  }
  ErrorInfo outer(name.c_str(), inner);
  SourceLocation where("core/io/Stream.cpp", 0, "zorel::io::Stream::throw_failure_");
  Failure failure(outer, where);
  report_exception(where, failure);
  throw failure;
}

BasicRegistry& Stream::registry() {
  if (!registry_) {
    registry_ = new Registry2;
    registry_owned_ = true;
  }
  return *registry_;
}

void Stream::set_registry(BasicRegistry* registry) {
  // Passing the current registry again must change nothing, or an owned one would be deleted and
  // then kept.
  if (registry == registry_) return;
  drop_boost_registry_();
  if (registry_owned_) delete registry_;
  registry_ = registry;
  registry_owned_ = false;
}

stream::BoostRegistry& Stream::boost_registry() {
  if (!boost_registry_) boost_registry_ = new stream::BoostRegistry;
  return *boost_registry_;
}

void Stream::drop_boost_registry_() {
  delete boost_registry_;
  boost_registry_ = nullptr;
}

void Stream::clear_tables() {
  drop_boost_registry_();
  if (registry_) registry_->clear_all();
}

void Stream::reset_base_(std::streambuf* buffer, BasicRegistry* registry, bool as_file_buffer) {
  drop_boost_registry_();
  set_registry(registry);
  buffer_ = buffer;
  file_buffer_ = as_file_buffer ? dynamic_cast<BasicFileBuf*>(buffer) : nullptr;
  // Assigned directly, so a null buffer leaves badbit set without throwing.
  state_ = buffer ? 0 : badbit;
  mask_ = 0;
  flags_ = length_prefix;
}

}  // namespace io
}  // namespace zorel
