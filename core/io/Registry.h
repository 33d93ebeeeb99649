#pragma once
// The per-stream tables: object identities of one pass and the factory records that turn
// names into small indexes. Registry2 serves streams with a header, Registry1 legacy ones.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/ErrorInfo.h"

namespace zorel {

class AbstractFactory;

namespace io {

class IStream;
class OStream;

// What an identity read from a stream stands for; an identity met again must be of the
// kind asked for, so that a damaged file cannot hand out an object as a count block.
enum class EntryKind : uint8_t { object, count_block, raw_block };

struct PendingRecord {
  uint32_t id = 0;
};

struct HeaderResult {
  void* object = nullptr;
  AbstractFactory* factory = nullptr;
};

class Registry {
 public:
  virtual ~Registry() = default;
  virtual void clear_all() {
    clear_objects();
    clear_factories();
  }
  virtual void clear_objects() = 0;
  virtual void clear_factories() = 0;
};

class BasicRegistry : public Registry {
 public:
  static constexpr int pending_record_size = 4;

  void clear_objects() override;
  void clear_factories() override;

  // Writes an object header; true when the body must follow.
  bool write_header(OStream& out, const void* object, const std::string& factory_name, bool in_place);
  // Reads an object header; true when a body follows.
  bool read_header(IStream& in, HeaderResult& result, PendingRecord& pending, EntryKind kind);
  void register_object(void* object, const PendingRecord& pending, EntryKind kind);
  void forget_object(const PendingRecord& pending);
  // Reads a header and, for a new object, its factory record without looking it up.
  bool skip_header(IStream& in);

  virtual bool write_factory(OStream& out, const std::string& name) = 0;
  virtual AbstractFactory* read_factory(IStream& in, bool need) = 0;

  AbstractFactory* read_factory_name(IStream& in, int32_t length, bool need);
  void invalid_factory_id(IStream& in, int32_t index);
  int factories_read() const { return static_cast<int>(read_factories_.size()); }

 protected:
  AbstractFactory* factory_at_(IStream& in, int32_t index);
  bool write_new_name_(OStream& out, const std::string& name);

  struct Entry {
    void* pointer;
    EntryKind kind;
  };
  std::unordered_map<uint32_t, Entry> read_objects_;
  std::vector<AbstractFactory*> read_factories_;
  // Identities are counters of this pass (2, 3, ...): 0 is null and 1 an object in place.
  std::unordered_map<const void*, uint32_t> written_objects_;
  uint32_t next_id_ = 2;
  std::unordered_map<std::string, int32_t> written_names_;
};

class Registry2 : public BasicRegistry {
 public:
  bool write_factory(OStream& out, const std::string& name) override;
  AbstractFactory* read_factory(IStream& in, bool need) override;
};

class Registry1 : public BasicRegistry {
 public:
  bool write_factory(OStream& out, const std::string& name) override;
  AbstractFactory* read_factory(IStream& in, bool need) override;
};

class InvalidFactoryNameLengthError : public ErrorInfo {
 public:
  explicit InvalidFactoryNameLengthError(int32_t length) : length_(length) {}
  int format(char* buffer, int size) const override;

 private:
  int32_t length_;
};

class InvalidFactoryIdError : public ErrorInfo {
 public:
  InvalidFactoryIdError(int32_t index, int count) : index_(index), count_(count) {}
  int format(char* buffer, int size) const override;

 private:
  int32_t index_;
  int count_;
};

}  // namespace io
}  // namespace zorel
