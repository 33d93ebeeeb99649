/*
 * Turns values, strings, objects and shared blocks into the bytes of an object stream and hands
 * them to a streambuf. Single values pass through check_output_ and then write, which reports a
 * short transfer in the stream state. Records first ask the registry for a header, and its answer
 * decides whether contents follow. open_stream has to run before the records, because it settles
 * in flags_ whether objects carry their length.
 */
#include "core/io/OStream.h"

#include <cstring>

#include "core/Log.h"
#include "core/io/Object.h"
#include "core/io/Registry.h"
#include "engine/base/LittleEndian.h"
#include "engine/base/StringUtil.h"
#include "platform/Text.h"

namespace zorel {
namespace io {

namespace {

// skippedbit alone, set when an object's length could not be filled in, does not keep string and
// block contents from following; any further bit does.
bool may_write_more(const Stream& s) { return s.state() == 0 || s.state() == skippedbit; }

// The lines of the object trace go to a log stream without a file: they cost only their
// formatting.
LogCategory& object_trace() {
  static LogCategory* channel = new LogCategory(*new LogStream(new LogFileBuf), log_flag_info);
  return *channel;
}

}  // namespace

OStream::OStream() = default;

OStream::OStream(std::streambuf* buffer, BasicRegistry* registry) { reset_base_(buffer, registry, false); }

OStream::~OStream() = default;

void OStream::reset(std::streambuf* buffer, BasicRegistry* registry) {
  reset_base_(buffer, registry, true);
  header_size_ = 0;
}

bool OStream::check_output_() {
  if (!good()) return false;
  if (!buffer_) {
    set_state(badbit | failbit);
    return false;
  }
  return true;
}

// Looks at the buffer but not at the state, so callers check the state first. With n at or below 0
// it succeeds even without a buffer.
bool OStream::write(const void* data, int64_t n) {
  if (n <= 0) return true;
  if (!buffer_) {
    set_state(badbit | failbit);
    return false;
  }
  int64_t put = buffer_->sputn(static_cast<const char*>(data), n);
  if (put < n) set_state(eofbit | failbit);
  return put == n;
}

int64_t OStream::tellp() {
  if (!buffer_ || failed()) return -1;
  return static_cast<int64_t>(buffer_->pubseekoff(0, std::ios_base::cur, std::ios_base::out));
}

int64_t OStream::seekp(int64_t position) {
  if (!buffer_ || failed() || position == -1) return -1;
  return static_cast<int64_t>(buffer_->pubseekpos(position, std::ios_base::out));
}

void OStream::open_stream() {
  int64_t start = tellp();
  // Without a position there is no going back to fill in lengths, so the flag is dropped before
  // flags_ goes into the header.
  if (start == -1) flags_ &= ~length_prefix;
  if (good()) {
    if (!buffer_) {
      set_state(badbit | failbit);
    } else if (buffer_->sputn(stream_signature, stream_signature_size) < stream_signature_size) {
      set_state(eofbit | failbit);
    }
  }
  write_int32(static_cast<int32_t>(flags_));
  int64_t after = tellp();
  header_size_ = (start >= 0 && after >= 0) ? after - start : 0;
}

OStream& OStream::write_int32(int32_t value) {
  unsigned char b[4];
  Nimb::StoreU32(b, static_cast<uint32_t>(value));
  if (check_output_()) write(b, 4);
  return *this;
}

OStream& OStream::write_int16(int16_t value) {
  unsigned char b[2];
  Nimb::StoreU16(b, static_cast<uint16_t>(value));
  if (check_output_()) write(b, 2);
  return *this;
}

OStream& OStream::write_string(const char* data, int32_t length) {
  write_int32(length);
  if (may_write_more(*this) && length > 0) write(data, length);
  return *this;
}

OStream& OStream::write_wstring(const std::wstring& value) {
  std::string bytes = platform::WideToUtf16LeBytes(value);
  // The count is in 16-bit units, not bytes: 6 bytes are stored with count 3.
  write_int32(static_cast<int32_t>(bytes.size() / 2));
  if (may_write_more(*this) && !bytes.empty()) write(bytes.data(), static_cast<int64_t>(bytes.size()));
  return *this;
}

OStream& write_int32(OStream& out, int32_t value) { return out.write_int32(value); }
OStream& write_int32(OStream& out, uint32_t value) { return out.write_int32(static_cast<int32_t>(value)); }
OStream& write_int32(OStream& out, float value) {
  uint32_t bits;
  // Keeps the bit pattern; a cast would turn 1.5f into 1.
  std::memcpy(&bits, &value, 4);
  return out.write_int32(static_cast<int32_t>(bits));
}

OStream& write_bool(OStream& out, bool value) {
  unsigned char b = value ? 1 : 0;
  if (out.check_output_()) out.write(&b, 1);
  return out;
}

OStream& write_uint8(OStream& out, uint8_t value) {
  if (out.check_output_()) out.write(&value, 1);
  return out;
}

OStream& write_uint16(OStream& out, uint16_t value) { return out.write_int16(static_cast<int16_t>(value)); }

OStream& write_int64(OStream& out, int64_t value) {
  unsigned char b[8];
  // Low half first: 0x0000000100000002 goes out as the words 2 and 1.
  Nimb::StoreU32(b, static_cast<uint32_t>(value));
  Nimb::StoreU32(b + 4, static_cast<uint32_t>(static_cast<uint64_t>(value) >> 32));
  if (out.check_output_()) out.write(b, 8);
  return out;
}

OStream& write_int64(OStream& out, double value) {
  int64_t bits;
  std::memcpy(&bits, &value, 8);
  return write_int64(out, bits);
}

OStream& write_string(OStream& out, const std::string& value) {
  return out.write_string(value.data(), static_cast<int32_t>(value.size()));
}

namespace {

template <typename Container>
OStream& write_strings(OStream& out, const Container& value) {
  if (may_write_more(out)) out.write_int32(static_cast<int32_t>(value.size()));
  for (const std::string& s : value) {
    if (out.failed()) break;
    write_string(out, s);
  }
  return out;
}

}  // namespace

OStream& write_string_vector(OStream& out, const std::vector<std::string>& value) { return write_strings(out, value); }
OStream& write_string_list(OStream& out, const std::list<std::string>& value) { return write_strings(out, value); }
OStream& write_string_set(OStream& out, const std::set<std::string>& value) { return write_strings(out, value); }

// Unless in_place is set, the registry notes a new object before its contents are written, so an
// object that reaches itself again through its members comes out as a reference instead of
// recursing without end. Null objects and failed headers also end at the first return.
void OStream::write_object(const Object* object, const std::string& factory_name, bool in_place) {
  if (!registry().write_header(*this, object, factory_name, in_place)) {
    object_trace().entry() << "<reference/>" << std::endl;
    return;
  }
  object_trace().entry() << "<object tag=\"" << Nimb::EncodeXMLEntities(factory_name) << "\">" << std::endl;
  try {
    if (flags_ & length_prefix) {
      // The length stands before the contents but is known only after them, so -1 holds its place.
      // With before at 100 and 20 bytes of contents, after is 124 and 124 - 100 - 4 = 20 is
      // stored; the field's own 4 bytes do not count. If the position cannot be reached again, -1
      // stays.
      int64_t before = tellp();
      write_int32(-1);
      if (!failed()) object->write(*this);
      int64_t after = tellp();
      if (before < 0 || seekp(before) != before) {
        set_state(skippedbit);
      } else {
        write_int32(static_cast<int32_t>(after - before - 4));
        // Back to the end, or the next record would overwrite the contents.
        if (!failed() && seekp(after) != after) set_state(failbit);
      }
    } else {
      object->write(*this);
    }
  } catch (...) {
    state_ |= badbit | failbit;
    throw;
  }
  object_trace().entry() << "</object>" << std::endl;
}

// type_name takes the place of the factory name in the header. A null address ends there, without
// size or bytes.
void OStream::write_shared_block(const void* address, int32_t size, const char* type_name, bool in_place) {
  if (!registry().write_header(*this, address, type_name ? type_name : "", in_place)) return;
  write_int32(size);
  if (may_write_more(*this)) write(address, size);
}

}  // namespace io
}  // namespace zorel
