#pragma once
// The output object stream.
#include <cstdint>
#include <list>
#include <set>
#include <string>
#include <vector>

#include "core/io/Stream.h"

namespace zorel {
namespace io {

class Object;

class OStream : public virtual Stream {
 public:
  explicit OStream(std::streambuf* buffer, BasicRegistry* registry = nullptr);
  ~OStream() override;

  void reset(std::streambuf* buffer, BasicRegistry* registry = nullptr);
  // Writes the stream header.
  void open_stream();

  // Nothing for n = 0; fewer bytes set eofbit and failbit. Whether all went out.
  bool write(const void* data, int64_t n);
  int64_t tellp();
  int64_t seekp(int64_t position);

  OStream& write_int32(int32_t value);
  OStream& write_int16(int16_t value);
  OStream& write_string(const char* data, int32_t length);
  OStream& write_wstring(const std::wstring& value);

  // An object record: the factory name the first time in this pass, the identity after.
  void write_object(const Object* object, const std::string& factory_name, bool in_place = false);
  void write_shared_block(const void* address, int32_t size, const char* type_name, bool in_place = false);

  int64_t header_size() const { return header_size_; }

  // The output check made before every value: false when nothing may be written.
  bool check_output_();

 protected:
  OStream();

 private:
  int64_t header_size_ = 0;
};

OStream& write_int32(OStream& out, int32_t value);
OStream& write_int32(OStream& out, uint32_t value);
OStream& write_int32(OStream& out, float value);
OStream& write_bool(OStream& out, bool value);
OStream& write_uint8(OStream& out, uint8_t value);
OStream& write_uint16(OStream& out, uint16_t value);
OStream& write_int64(OStream& out, int64_t value);
OStream& write_int64(OStream& out, double value);
OStream& write_string(OStream& out, const std::string& value);
OStream& write_string_vector(OStream& out, const std::vector<std::string>& value);
OStream& write_string_list(OStream& out, const std::list<std::string>& value);
OStream& write_string_set(OStream& out, const std::set<std::string>& value);

}  // namespace io
}  // namespace zorel
