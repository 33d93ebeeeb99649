/*
 * Reads numbers, strings, containers, whole objects and shared memory blocks from a stream buffer.
 * The typed readers first ask check_input_ and then call read, which reports short data through
 * the state bits. open_stream must come before objects are read, as it chooses the registry and
 * the flags that decide how records are laid out. Objects and blocks start with a header handled
 * by the registry, which either supplies the result or leaves a body to be read here. Counts and
 * lengths are compared with bytes_left before memory is set aside for them, where the end of the
 * stream can be found.
 */
#include "core/io/IStream.h"

#include <cstring>

#include "core/Allocator.h"
#include "core/BasicFileBuf.h"
#include "core/io/Factory.h"
#include "core/Log.h"
#include "core/io/Object.h"
#include "engine/base/LittleEndian.h"
#include "platform/Text.h"

namespace zorel {
namespace io {

namespace {

// Strings of unknown length are read in pieces of this size, so that a damaged count in a
// stream whose end cannot be seen never reserves more than the data delivered.
constexpr int64_t piece = 65536;

}  // namespace

IStream::IStream() = default;

IStream::IStream(std::streambuf* buffer, BasicRegistry* registry) { reset_base_(buffer, registry, false); }

IStream::~IStream() {
  // The registry is detached before it is deleted, so registry_ does not keep pointing at freed
  // memory.
  if (registry_ == legacy_registry_) set_registry(nullptr);
  delete legacy_registry_;
}

void IStream::reset(std::streambuf* buffer, BasicRegistry* registry) {
  reset_base_(buffer, registry, true);
  // In end_position_, -2 means not measured yet and -1 means that it cannot be known; in
  // position_, -1 means that the buffer has to be asked. Values from the previous buffer would be
  // wrong for the new one.
  header_size_ = 0;
  end_position_ = -2;
  position_ = -1;
}

// Reading on after a failure sets failbit again, so a chain of reads can be tested once at its
// end.
bool IStream::check_input_() {
  if (!good()) {
    set_state(failbit);
    return false;
  }
  if (!buffer_) {
    set_state(badbit | failbit);
    return false;
  }
  return true;
}

void IStream::fail_damaged_(const char* text) {
  TextualErrorInfo error(text);
  io_error_log().entry() << text << std::endl;
  fail_with_(failbit, &error);
}

// Looks at the buffer but not at the state, which is why the typed readers call check_input_
// first. On a short read the bytes that did arrive are already in data.
int64_t IStream::read(void* data, int64_t n) {
  if (n <= 0) return 0;
  if (!buffer_) {
    set_state(badbit | failbit);
    return 0;
  }
  int64_t got = buffer_->sgetn(static_cast<char*>(data), n);
  advance_(got);
  if (got < n) set_state(eofbit | failbit);
  return got;
}

int64_t IStream::read_partial(void* data, int64_t n) {
  if (n <= 0) return 0;
  if (!buffer_) {
    set_state(badbit | failbit);
    return 0;
  }
  int64_t got = buffer_->sgetn(static_cast<char*>(data), n);
  advance_(got);
  // Some data is a success that reached the end: 6 bytes of 12 asked for return 6 with eofbit
  // alone. No data at all fails as well.
  if (got < n) set_state(got > 0 ? eofbit : eofbit | failbit);
  return got;
}

// In a text-mode file, line end translation can make the bytes delivered differ from the distance
// moved in the file. A position kept by counting bytes would drift there, so it is not cached.
bool IStream::counts_positions_() const {
  const BasicFileBuf* file = file_buffer();
  return !file || !file->file() || (file->file()->mode() & open_mode::binary);
}

int64_t IStream::tellg() {
  if (!buffer_ || failed()) return -1;
  if (position_ >= 0) return position_;
  const int64_t position = static_cast<int64_t>(buffer_->pubseekoff(0, std::ios_base::cur, std::ios_base::in));
  if (position >= 0 && counts_positions_()) position_ = position;
  return position;
}

int64_t IStream::seekg(int64_t position) {
  // -1 is refused because it is what tellg returns on failure, so a failed tellg can be passed on
  // without moving the stream.
  if (!buffer_ || failed() || position == -1) return -1;
  const int64_t reached = static_cast<int64_t>(buffer_->pubseekpos(position, std::ios_base::in));
  position_ = reached >= 0 && counts_positions_() ? reached : -1;
  return reached;
}

// Returns -1 when the end cannot be found, which callers take as unknown, not as empty. With the
// end at 100 and the position at 40 it returns 60.
int64_t IStream::bytes_left() {
  int64_t position = tellg();
  if (position < 0) return -1;
  // The end is measured once by seeking there and back, and remembered. If the way back misses,
  // the end counts as unknown and the cached position is dropped.
  if (end_position_ == -2) {
    int64_t end = static_cast<int64_t>(buffer_->pubseekoff(0, std::ios_base::end, std::ios_base::in));
    int64_t back = static_cast<int64_t>(buffer_->pubseekpos(position, std::ios_base::in));
    end_position_ = (end >= 0 && back == position) ? end : -1;
    if (back != position) position_ = -1;
  }
  if (end_position_ < 0) return -1;
  return end_position_ > position ? end_position_ - position : 0;
}

// The bytes are passed in stream order and put back last first, so the next read meets them in
// their old order. If the buffer takes only two of four, the other two are regained by seeking
// back 2.
void IStream::give_back(const void* bytes, int n) {
  if (n <= 0 || failed() || !buffer_) return;
  const char* data = static_cast<const char*>(bytes);
  int given = 0;
  while (given < n && buffer_->sputbackc(data[n - 1 - given]) != std::char_traits<char>::eof()) ++given;
  advance_(-given);
  if (given == n) return;
  // The rest by seeking back from where the putback stopped.
  int64_t back = n - given;
  const int64_t reached = static_cast<int64_t>(buffer_->pubseekoff(-back, std::ios_base::cur, std::ios_base::in));
  position_ = reached >= 0 && counts_positions_() ? reached : -1;
  if (reached < 0) fail_damaged_("Cannot give bytes back to the stream.");
}

IStream& read_int32(IStream& in, int32_t& value) {
  unsigned char b[4];
  // The value changes only when all four bytes have arrived; callers rely on their default
  // surviving a failed read.
  if (in.check_input_() && in.read(b, 4) == 4) value = static_cast<int32_t>(Nimb::LoadU32(b));
  return in;
}

IStream& read_int32(IStream& in, uint32_t& value) {
  unsigned char b[4];
  if (in.check_input_() && in.read(b, 4) == 4) value = Nimb::LoadU32(b);
  return in;
}

IStream& read_int32(IStream& in, float& value) {
  unsigned char b[4];
  if (in.check_input_() && in.read(b, 4) == 4) {
    uint32_t bits = Nimb::LoadU32(b);
    // The bits are copied, not converted, so the float gets exactly the stored pattern.
    std::memcpy(&value, &bits, 4);
  }
  return in;
}

IStream& read_bool(IStream& in, bool& value) {
  unsigned char b;
  if (in.check_input_() && in.read(&b, 1) == 1) value = b != 0;
  return in;
}

IStream& operator>>(IStream& in, char& value) {
  if (in.check_input_()) in.read(&value, 1);
  return in;
}

IStream& operator>>(IStream& in, uint8_t& value) {
  if (in.check_input_()) in.read(&value, 1);
  return in;
}

IStream& IStream::read_int16(int16_t& value) {
  unsigned char b[2];
  if (check_input_() && read(b, 2) == 2) value = static_cast<int16_t>(Nimb::LoadU16(b));
  return *this;
}

IStream& IStream::read_uint16(uint16_t& value) {
  // Goes through the signed reader: bytes FF FF arrive as -1 and become 65535.
  int16_t v = 0;
  if (read_int16(v).failed()) return *this;
  value = static_cast<uint16_t>(v);
  return *this;
}

// Like the narrower values, a plain value cut short keeps what it held instead of taking
// the few bytes that were there.
IStream& IStream::read_pod8(void* value) {
  unsigned char b[8];
  if (check_input_() && read(b, 8) == 8) std::memcpy(value, b, 8);
  return *this;
}

IStream& IStream::read_pod16(void* value) {
  unsigned char b[16];
  if (check_input_() && read(b, 16) == 16) std::memcpy(value, b, 16);
  return *this;
}

namespace {

// Reads n bytes into the string, checking n against what the stream still holds.
void read_counted_bytes(IStream& in, std::string& target, int64_t n) {
  int64_t left = in.bytes_left();
  if (left >= 0 && n > left) {
    in.set_state(eofbit | failbit);  // what reading them would come to, without the allocation
    return;
  }
  // With a known end the size has been checked, so one allocation is enough.
  if (left >= 0) {
    target.resize(static_cast<size_t>(n));
    if (in.check_input_()) in.read(&target[0], n);
    return;
  }
  // With an unknown end the string grows only as data arrives: 150000 bytes are read as 65536,
  // 65536 and 18928. After a short piece it is trimmed to what was delivered.
  while (n > 0 && in.check_input_()) {
    int64_t step = n < piece ? n : piece;
    size_t at = target.size();
    target.resize(at + static_cast<size_t>(step));
    int64_t got = in.read(&target[at], step);
    target.resize(at + static_cast<size_t>(got));
    n -= step;
    if (got < step) break;
  }
}

}  // namespace

IStream& IStream::read_string(std::string& value) {
  value.clear();
  int32_t count = 0;
  read_int32(*this, count);
  // Both -1 and 0 stand for an empty string. Any other negative count fails as if the data had
  // ended.
  if (failed() || count == -1 || count == 0) return *this;
  if (count < 0) {
    set_state(eofbit | failbit);
    return *this;
  }
  read_counted_bytes(*this, value, count);
  return *this;
}

IStream& IStream::read_wstring(std::wstring& value) {
  value.clear();
  int32_t count = 0;
  read_int32(*this, count);
  if (failed() || count == -1 || count == 0) return *this;
  if (count < 0) {
    set_state(eofbit | failbit);
    return *this;
  }
  std::string bytes;
  // The count is in 16-bit units. It is widened before doubling, since 2000000000 units are
  // 4000000000 bytes, more than 32 signed bits hold.
  read_counted_bytes(*this, bytes, static_cast<int64_t>(count) * 2);
  if (!failed()) value = platform::Utf16LeBytesToWide(bytes);
  return *this;
}

// Returns a positive count, or -1 for an empty, negative or failed one, so a loop from 0 simply
// does not run; the stream state tells failure from empty. With the escape allowed, the words -2
// and 3 give 3.
int32_t read_element_count(IStream& in, bool allow_escape, int64_t min_element_bytes) {
  int32_t count = 0;
  read_int32(in, count);
  if (in.failed()) return -1;
  if (allow_escape && count == -2) {
    read_int32(in, count);
    if (in.failed()) return -1;
  }
  if (count <= 0) return -1;
  int64_t left = in.bytes_left();
  // Each element takes at least min_element_bytes, so 1000 elements of 4 bytes cannot fit in 100
  // remaining bytes. Checking here stops callers from reserving memory for them.
  if (left >= 0 && static_cast<int64_t>(count) * min_element_bytes > left) {
    in.set_state(eofbit | failbit);
    return -1;
  }
  return count;
}

namespace {

template <typename Container>
void read_sequence(IStream& in, Container& value) {
  value.clear();
  int32_t count = read_element_count(in, true);
  for (int32_t i = 0; i < count; ++i) {
    value.emplace_back();
    in.read_string(value.back());
    if (in.failed()) break;
  }
}

}  // namespace

IStream& read_string_vector(IStream& in, std::vector<std::string>& value) {
  value.clear();
  int64_t left = in.bytes_left();
  int32_t count = read_element_count(in, true);
  // The full count is reserved only if it was checked against the end. Otherwise at most 1024
  // places are reserved, and the vector grows as strings really arrive.
  if (count > 0) value.reserve(static_cast<size_t>(left >= 0 ? count : (count < 1024 ? count : 1024)));
  for (int32_t i = 0; i < count; ++i) {
    value.emplace_back();
    in.read_string(value.back());
    if (in.failed()) break;
  }
  return in;
}

IStream& read_string_list(IStream& in, std::list<std::string>& value) {
  read_sequence(in, value);
  return in;
}

IStream& read_string_set(IStream& in, std::set<std::string>& value) {
  value.clear();
  int32_t count = read_element_count(in, false);
  for (int32_t i = 0; i < count; ++i) {
    // Read into a local because elements inside a set cannot be changed. A string cut short is not
    // inserted, and duplicates merge, so the set may end up smaller than the count.
    std::string element;
    in.read_string(element);
    if (in.failed()) break;
    value.insert(element);
  }
  return in;
}

// ---- the header ----

void IStream::open_stream() {
  int64_t start = tellg();
  if (start == -1) flags_ &= ~length_prefix;
  if (registry_ == legacy_registry_) set_registry(nullptr);
  delete legacy_registry_;
  legacy_registry_ = nullptr;
  set_registry(nullptr);

  // The signature test throws only for a missing buffer.
  unsigned saved_state = state_, saved_mask = mask_;
  // A stream too short for the signature may still be a legacy one, so running out of data must
  // not throw here. The saved state is put back afterwards for the same reason.
  mask_ = badbit;
  unsigned char first[4];
  bool read_first = check_input_() && read(first, 4) == 4;
  state_ = saved_state | (buffer_ ? 0 : badbit);
  mask_ = saved_mask;

  if (read_first && std::memcmp(first, stream_signature, 4) == 0) {
    char rest[stream_signature_size - 4];
    if (check_input_() && read_partial(rest, sizeof rest) == static_cast<int64_t>(sizeof rest) &&
        std::memcmp(rest, stream_signature + 4, sizeof rest) == 0) {
      uint32_t word = 0;
      read_int32(*this, word);
      if (!failed()) {
        // The stream's own word decides whether objects carry a length; the setting from before
        // does not survive.
        flags_ = (flags_ & ~length_prefix) | (word & ~reserved_flag);
        int64_t after = tellg();
        header_size_ = (start >= 0 && after >= 0) ? after - start : 0;
        return;
      }
    }
  }

  // A legacy stream: read again from its first byte, with the legacy factory records.
  set_state_and_mask(0, mask_);
  legacy_registry_ = new Registry1;
  set_registry(legacy_registry_);
  flags_ &= ~length_prefix;
  // The bytes used for the signature test have to be read again as data, so a stream that cannot
  // return to its start cannot be read as legacy.
  if (start < 0 || seekg(start) != start) {
    TextualErrorInfo error("Failed to open legacy stream.");
    fail_with_(failbit, &error);
  }
}

// ---- objects ----

Object* IStream::read_object(AbstractFactory* factory) {
  bool made_now = false;
  return read_object(factory, &made_now);
}

Object* IStream::read_object(AbstractFactory* factory, bool* made_now) {
  *made_now = false;
  BasicRegistry& table = registry();
  PendingRecord pending;
  HeaderResult result{nullptr, factory};
  // No body follows for this record; whatever the header left in the result, which may be null, is
  // the answer, and made_now stays false.
  if (!table.read_header(*this, result, pending, EntryKind::object)) return static_cast<Object*>(result.object);
  // A name in the stream may only pick a factory of stream objects.
  if (result.factory && result.factory != factory && !result.factory->makes_objects()) result.factory = nullptr;

  if (!result.factory) {
    // Without a factory the body can only be passed over, which needs its length. The null result
    // comes with skippedbit, which tells it apart from a null taken from the header.
    int32_t length = 0;
    read_int32(*this, length);
    if (failed()) return nullptr;
    if (!skip_object_(length)) return nullptr;
    table.register_object(nullptr, pending, EntryKind::object);
    io_warning_log().entry() << "Object skipped." << std::endl;
    set_state(skippedbit);
    return nullptr;
  }
  Object* object = read_object_body_(result.factory, pending);
  *made_now = object != nullptr;
  return object;
}

Object* IStream::read_object_body_(AbstractFactory* factory, const PendingRecord& pending) {
  int32_t length = -1;
  if (flags_ & length_prefix) {
    read_int32(*this, length);
    if (failed()) return nullptr;
  }
  if (depth_ >= max_depth) {
    fail_damaged_("Objects nested too deeply.");
    return nullptr;
  }
  // Taken after the length word, because the length counts the body alone.
  int64_t start = tellg();
  const std::string& name = factory->name();
  void* made = nullptr;
  // Lowers the depth on every way out, exceptions included; otherwise each failed object would use
  // up part of max_depth for good.
  struct Depth {
    int& depth;
    explicit Depth(int& d) : depth(d) { ++depth; }
    ~Depth() { --depth; }
  } nesting(depth_);
  try {
    made = factory->create_obj();
    Object* object = static_cast<Object*>(made);
    // Registered before its body is read, so that a reference back to this object from within the
    // body can be resolved.
    registry().register_object(made, pending, EntryKind::object);
    object->read(*this);
    check_object_length_(start, length, name);
    // If the mask throws nothing, an object whose reading failed is returned too; the caller has
    // to look at the stream state.
    return object;
  } catch (...) {
    if (made) factory->delete_obj(made);
    registry().forget_object(pending);
    // What the half-read object held is gone: nothing more may be read from this pass.
    state_ |= badbit | failbit;
    // The state bits were set directly, since set_state may throw under the mask and would replace
    // the exception being passed on.
    throw;
  }
}

void IStream::check_object_length_(int64_t start, int32_t length, const std::string& name) {
  // Nothing can be compared without a length prefix, with the length given as -1, or where
  // positions are unknown.
  if (!(flags_ & length_prefix) || length == -1 || start < 0) return;
  int64_t position = tellg();
  if (position < 0) return;
  // A body starting at 100 with length 40 must end at 140; both 139 and 141 fail the stream, as
  // the next record would be read from the wrong place.
  int64_t expected = start + length;
  if (position == expected) return;
  default_error_log().entry() << "Object: " << name << " - "
                              << (position > expected ? "loaded more than must" : "loaded less than must") << std::endl;
  set_state(badbit | failbit);
}

bool IStream::skip_object_(int32_t length) {
  const char* problem = nullptr;
  if (!(flags_ & length_prefix)) {
    problem = "Failed to skip object.";
  } else if (length == -1) {
    problem = "Data length is not available for skipping.";
  } else {
    int64_t left = bytes_left();
    // With an unknown end the seek is tried and its result decides. A negative length never fits,
    // as it would move the stream backwards.
    bool fits = length >= 0 && (left < 0 || length <= left);
    const int64_t reached =
        fits ? static_cast<int64_t>(buffer_->pubseekoff(length, std::ios_base::cur, std::ios_base::in)) : -1;
    position_ = reached >= 0 && counts_positions_() ? reached : -1;
    if (reached < 0) problem = "Seek failed while skipping data.";
  }
  if (!problem) return true;
  io_error_log().entry() << problem << std::endl;
  set_state(failbit);
  return false;
}

void* IStream::read_shared_block(AbstractFactory* factory, EntryKind kind) {
  BasicRegistry& table = registry();
  PendingRecord pending;
  HeaderResult result{nullptr, factory};
  // The block is already known or there is none to read, so the result of the header is returned
  // as it is.
  if (!table.read_header(*this, result, pending, kind)) return result.object;
  int32_t size = 0;
  read_int32(*this, size);
  if (failed()) return nullptr;

  AbstractFactory* maker = result.factory;
  int64_t left = bytes_left();
  bool named_by_stream = maker && maker != factory;
  // A count block is exactly its count word: a shorter one would leave part of the count
  // as whatever the memory held.
  bool wrong_count_size = kind == EntryKind::count_block && maker && size != maker->block_size();
  // The bytes go straight into the maker's memory, so they must not exceed block_size. A maker
  // picked by a name in the stream must not make stream objects either, because raw bytes would
  // overwrite their inner structure.
  if (size < 0 || wrong_count_size ||
      (maker && ((named_by_stream && maker->makes_objects()) || size > maker->block_size()))) {
    fail_damaged_("Shared block of a size its memory cannot hold.");
    return nullptr;
  }
  if (left >= 0 && size > left) {
    set_state(eofbit | failbit);
    return nullptr;
  }
  // Without a maker plain memory is used, and an empty block still asks for one byte.
  void* memory = maker ? maker->create_obj() : Allocator::allocate(static_cast<size_t>(size > 0 ? size : 1));
  // Memory must go back the way it came: through the maker that created it, or to the allocator.
  auto release = [&] {
    if (maker)
      maker->delete_obj(memory);
    else
      Allocator::deallocate(memory);
  };
  try {
    if (check_input_()) read(memory, size);
  } catch (...) {
    release();
    throw;
  }
  // Unlike an object, a block is registered only once complete. Raw bytes cannot refer back to it
  // while they are read, and a failed block then leaves no entry behind.
  if (!failed()) {
    table.register_object(memory, pending, kind);
    return memory;
  }
  release();
  return nullptr;
}

}  // namespace io
}  // namespace zorel
