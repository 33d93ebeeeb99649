#pragma once
// The binary object streams: a shared base with the buffer, the error state and its
// exception mask, the format flags and the per-stream tables; IStream reads and OStream
// writes. Every multi-byte value is little-endian, with no padding between values.
#include <cstdint>
#include <streambuf>
#include <string>

#include "core/ErrorInfo.h"
#include "core/Exception.h"

namespace zorel {
namespace io {

class BasicFileBuf;
class BasicRegistry;
namespace stream {
class BoostRegistry;
}

// State bits, which also serve as the exception mask.
constexpr unsigned badbit = 1;
constexpr unsigned eofbit = 2;
constexpr unsigned failbit = 4;
constexpr unsigned skippedbit = 8;

// Format flags.
constexpr unsigned reserved_flag = 1;
constexpr unsigned length_prefix = 2;

constexpr char stream_signature[] = "zorel::io::Stream";
constexpr int stream_signature_size = 17;

// What every stream failure throws.
class Failure : public Exception {
 public:
  explicit Failure(const char* text) : Exception(text && *text ? text : "i/o error") {}
  Failure(const ErrorInfo& info, const SourceLocation& where) : Exception(info, where) {}
};

class Stream {
 public:
  // An error of the stream itself (codes 1 to 5; nothing raises them today).
  class Error : public ErrorInfo {
   public:
    Error(int code, const Stream* stream, const char* text = nullptr, const ErrorInfo* next = nullptr)
        : ErrorInfo(text, next), code_(code), stream_(stream) {}
    int format(char* buffer, int size) const override;

   private:
    int code_;
    const Stream* stream_;
  };

  virtual ~Stream();
  Stream(const Stream&) = delete;
  Stream& operator=(const Stream&) = delete;

  unsigned state() const { return state_; }
  unsigned exceptions() const { return mask_; }
  unsigned flags() const { return flags_; }
  bool good() const { return (state_ & ~skippedbit) == 0; }
  bool failed() const { return (state_ & failbit) != 0; }

  // state |= bits (plus badbit without buffer); throws when the state meets the mask.
  void set_state(unsigned bits);
  // Sets the state and the mask at once; throws when they meet.
  void set_state_and_mask(unsigned state, unsigned mask);
  [[noreturn]] void throw_failure_(const ErrorInfo* info);
  // Sets the bits (plus badbit without buffer) and, when the state meets the mask, throws
  // with the description.
  void fail_with_(unsigned bits, const ErrorInfo* info);

  std::streambuf* rdbuf() const { return buffer_; }
  BasicFileBuf* file_buffer() const { return file_buffer_; }
  const std::string& name() const { return name_; }

  // The per-stream tables, made on first need.
  BasicRegistry& registry();
  void set_registry(BasicRegistry* registry);
  stream::BoostRegistry& boost_registry();
  // Forgets every object and factory of this pass.
  void clear_tables();

 protected:
  Stream();
  void reset_base_(std::streambuf* buffer, BasicRegistry* registry, bool as_file_buffer);
  void drop_boost_registry_();

  std::string name_;
  std::streambuf* buffer_ = nullptr;
  BasicFileBuf* file_buffer_ = nullptr;
  BasicRegistry* registry_ = nullptr;
  bool registry_owned_ = false;
  unsigned state_ = 0;
  unsigned mask_ = 0;
  unsigned flags_ = length_prefix;
  stream::BoostRegistry* boost_registry_ = nullptr;
};

}  // namespace io
}  // namespace zorel
