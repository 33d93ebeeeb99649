#pragma once
// The input object stream.
#include <cstdint>
#include <list>
#include <set>
#include <string>
#include <vector>

#include "core/io/Registry.h"
#include "core/io/Stream.h"

namespace zorel {

class AbstractFactory;

namespace io {

class Object;

class IStream : public virtual Stream {
 public:
  IStream(std::streambuf* buffer, BasicRegistry* registry = nullptr);
  ~IStream() override;

  void reset(std::streambuf* buffer, BasicRegistry* registry = nullptr);
  // Reads the stream header, or finds a legacy stream and goes back to its start.
  void open_stream();

  // Exact read: fewer bytes set eofbit and failbit. The count read.
  int64_t read(void* data, int64_t n);
  // Fewer bytes set eofbit; no bytes at all also failbit.
  int64_t read_partial(void* data, int64_t n);
  // The read position, kept by the stream as it reads, so that the frequent questions about
  // it (bytes_left before every string and reference) cost no call to the file.
  int64_t tellg();
  int64_t seekg(int64_t position);
  // The bytes between the position and the end of the data; -1 when the buffer cannot tell.
  int64_t bytes_left();
  // Gives the n bytes just read back to the stream, so that the next read returns them
  // again (records whose first word turned out to be data). The bytes are those read; a
  // buffer that can take them back neither by putback nor by seeking fails the stream.
  void give_back(const void* bytes, int n);

  IStream& read_int16(int16_t& value);
  IStream& read_uint16(uint16_t& value);
  IStream& read_pod8(void* value);
  IStream& read_pod16(void* value);
  IStream& read_string(std::string& value);
  IStream& read_wstring(std::wstring& value);

  // An object record: null, an object read earlier in this pass, or a new object made by
  // the factory (the one named in the stream when none is given), which the caller owns.
  Object* read_object(AbstractFactory* factory = nullptr);
  // The same, telling whether the object was made now.
  Object* read_object(AbstractFactory* factory, bool* made_now);
  // A shared raw block: null, a block read earlier, or new memory holding the stored bytes.
  void* read_shared_block(AbstractFactory* factory = nullptr, EntryKind kind = EntryKind::raw_block);

  int64_t header_size() const { return header_size_; }

  // Objects nested deeper than this are taken for a damaged stream, so that no file can
  // exhaust the stack.
  static constexpr int max_depth = 1024;

  // The input check made before every value: false (with the state set) when nothing may
  // be read.
  bool check_input_();
  // Fails the stream as a damaged one: failbit, and a Failure with the text when masked.
  void fail_damaged_(const char* text);

 protected:
  IStream();

 private:
  Object* read_object_body_(AbstractFactory* factory, const PendingRecord& pending);
  void check_object_length_(int64_t start, int32_t length, const std::string& name);
  bool skip_object_(int32_t length);
  // Moves the kept position by bytes read or given back (nothing while it is not known).
  void advance_(int64_t n) {
    if (position_ >= 0) position_ += n;
  }
  // Whether bytes delivered are bytes of the buffer's positions: not so in a text-mode file,
  // whose line ends are two bytes read as one.
  bool counts_positions_() const;

  Registry1* legacy_registry_ = nullptr;
  int64_t header_size_ = 0;
  int64_t end_position_ = -2;  // -2: not asked yet
  int64_t position_ = -1;      // the buffer's read position; -1: not known, asked of the buffer
  int depth_ = 0;              // objects being read inside each other
};

IStream& read_int32(IStream& in, int32_t& value);
IStream& read_int32(IStream& in, uint32_t& value);
IStream& read_int32(IStream& in, float& value);
IStream& read_bool(IStream& in, bool& value);
IStream& operator>>(IStream& in, char& value);
IStream& operator>>(IStream& in, uint8_t& value);
// The element count of a container; -1 when the read should stop. A count of -2 with the
// escape allowed is followed by the real count. A negative count reads as no elements. A
// count the bytes left cannot hold (each element takes at least min_element_bytes) fails the
// stream before anything is reserved.
int32_t read_element_count(IStream& in, bool allow_escape, int64_t min_element_bytes = 4);
IStream& read_string_vector(IStream& in, std::vector<std::string>& value);
IStream& read_string_list(IStream& in, std::list<std::string>& value);
IStream& read_string_set(IStream& in, std::set<std::string>& value);

}  // namespace io
}  // namespace zorel
