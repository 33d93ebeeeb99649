/*
 * Numbers objects and factory names, so that a stream can hold them in full once and by number
 * afterwards. write_header and read_header are counterparts: id 0 is null, 1 is an in-place
 * record, and after clear_objects new objects count from 2. Names are numbered from 1 in order of
 * appearance on both sides, so the reader must go through every name the writer stored. Registry1
 * and Registry2 differ in how a factory record tells a new name from a number.
 */
#include "core/io/Registry.h"

#include <string>

#include "core/io/Factory.h"
#include "core/Log.h"
#include "core/io/IStream.h"
#include "core/io/OStream.h"

namespace zorel {
namespace io {

namespace {

constexpr uint32_t header_word = 0xFFFFFF01u;
constexpr int32_t max_name_length = 4096;

}  // namespace

int InvalidFactoryNameLengthError::format(char* buffer, int size) const {
  if (!buffer || size <= 0) return 0;
  std::string text = "Invalid factory name length (" + std::to_string(length_) + ").";
  int n = copy_text(buffer, size, text.c_str());
  return n + ErrorInfo::format(buffer + n, size - n);
}

int InvalidFactoryIdError::format(char* buffer, int size) const {
  if (!buffer || size <= 0) return 0;
  std::string text = "Invalid factory id (" + std::to_string(index_) + ") while loading object. There are " +
                     std::to_string(count_) + " factories loaded at this time.";
  int n = copy_text(buffer, size, text.c_str());
  return n + ErrorInfo::format(buffer + n, size - n);
}

// Writer and reader have to clear at the same points of the stream, because ids start over here
// while the factory tables stay.
void BasicRegistry::clear_objects() {
  read_objects_.clear();
  written_objects_.clear();
  next_id_ = 2;
}

void BasicRegistry::clear_factories() {
  read_factories_.clear();
  written_names_.clear();
}

// True only when the caller must write the contents. A first object gives header_word, 2, 0 and
// its factory; the same address later gives just header_word, 2, 0.
bool BasicRegistry::write_header(OStream& out, const void* object, const std::string& factory_name, bool in_place) {
  uint32_t id = 0;
  bool known = false;
  if (in_place) {
    id = 1;
  } else if (object) {
    // Objects are told apart by address alone, so they must stay alive for the whole pass: a new
    // object at a freed one's address would count as already written.
    auto it = written_objects_.find(object);
    known = it != written_objects_.end();
    id = known ? it->second : next_id_;
  }
  write_int32(out, header_word);
  write_int32(out, id);
  if (out.failed()) return false;
  write_int32(out, static_cast<int32_t>(0));
  if (out.failed()) return false;
  if (!object || known) return false;
  if (!write_factory(out, factory_name)) return false;
  if (!in_place) {
    // Noted only after the factory went out, so a failure there uses up no id.
    written_objects_.emplace(object, id);
    ++next_id_;
  }
  return true;
}

// False covers failure, a null record, and an object read earlier, which alone sets result.object.
// True means contents follow, with pending holding the id for register_object.
bool BasicRegistry::read_header(IStream& in, HeaderResult& result, PendingRecord& pending, EntryKind kind) {
  uint32_t first = 0;
  read_int32(in, first);
  if (in.failed()) return false;
  uint32_t id = first;
  // These two markers precede a one-word id and header_word a two-word one, whose upper half is
  // only read past; any other first word is the id itself.
  if (first == 0xFFFFFF00u || first == 0xFFFFFF02u) {
    read_int32(in, id);
  } else if (first == header_word) {
    uint32_t high = 0;
    read_int32(in, id);
    read_int32(in, high);
  }
  if (in.failed()) return false;
  if (id == 0) return false;
  if (id != 1) {
    auto it = read_objects_.find(id);
    if (it != read_objects_.end()) {
      if (it->second.kind != kind) {
        in.fail_damaged_("Object id refers to a record of another kind.");
        return false;
      }
      result.object = it->second.pointer;
      return false;
    }
  }
  pending.id = id;
  bool need = result.factory == nullptr;
  // The factory record is read even when the caller brought a factory, to get past it and to keep
  // the name numbering in step.
  AbstractFactory* factory = read_factory(in, need && kind == EntryKind::object);
  if (!result.factory) result.factory = factory;
  return true;
}

void BasicRegistry::register_object(void* object, const PendingRecord& pending, EntryKind kind) {
  // In-place records share id 1, so nothing can refer back to them.
  if (pending.id == 1) return;
  read_objects_[pending.id] = Entry{object, kind};
}

void BasicRegistry::forget_object(const PendingRecord& pending) { read_objects_.erase(pending.id); }

bool BasicRegistry::skip_header(IStream& in) {
  HeaderResult result;
  PendingRecord pending;
  bool body = read_header(in, result, pending, EntryKind::object);
  return body || result.object != nullptr;
}

// Numbers start at 1, so number 1 is element 0. The result is also null for a stored name that had
// no factory.
AbstractFactory* BasicRegistry::factory_at_(IStream& in, int32_t index) {
  if (index > 0 && index <= factories_read()) return read_factories_[static_cast<size_t>(index - 1)];
  invalid_factory_id(in, index);
  return nullptr;
}

AbstractFactory* BasicRegistry::read_factory_name(IStream& in, int32_t length, bool need) {
  // Checked before the string is allocated, so a damaged length cannot ask for more than 4096
  // bytes.
  if (length <= 0 || length > max_name_length) {
    io_error_log().entry() << "Invalid factory name length (" << length << ")." << std::endl;
    InvalidFactoryNameLengthError error(length);
    in.fail_with_(failbit, &error);
    return nullptr;
  }
  std::string name(static_cast<size_t>(length), '\0');
  if (in.check_input_()) in.read(&name[0], length);
  if (in.failed()) {
    io_error_log().entry() << "Reading factory name failed." << std::endl;
    return nullptr;
  }
  AbstractFactory* factory = AbstractFactory::find(name);
  // An unknown name is kept as null: if the first were left out, the second would get number 1
  // instead of the writer's 2.
  read_factories_.push_back(factory);
  if (!factory && need) io_warning_log().entry() << "`" << name << "' factory not found." << std::endl;
  return factory;
}

void BasicRegistry::invalid_factory_id(IStream& in, int32_t index) {
  io_error_log().entry() << "Invalid factory id (" << index << ") while loading object. There are "
                         << factories_read() << " factories loaded at the time." << std::endl;
  InvalidFactoryIdError error(index, factories_read());
  in.fail_with_(failbit, &error);
}

bool BasicRegistry::write_new_name_(OStream& out, const std::string& name) {
  write_string(out, name);
  if (out.failed()) {
    io_error_log().entry() << "Failed to write factory name." << std::endl;
    return false;
  }
  // The size is taken before the insertion, so the first name gets 1.
  written_names_.emplace(name, static_cast<int32_t>(written_names_.size() + 1));
  return true;
}

// A known name is its number; a new one is 0, length and bytes. The first "Foo" gives 0, 3, Foo
// and the next gives 1.
bool Registry2::write_factory(OStream& out, const std::string& name) {
  auto it = written_names_.find(name);
  if (it != written_names_.end()) {
    write_int32(out, it->second);
    if (out.failed()) {
      io_error_log().entry() << "Failed to write factory id." << std::endl;
      return false;
    }
    return true;
  }
  // read_factory_name refuses a length of 0, so an empty name could not be read back.
  if (name.empty()) {
    const char* text = "Invalid attempt to store empty factory name.";
    SourceLocation where = ZOREL_HERE("zorel::io::Registry2::write_factory");
    report_exception(where, Exception(text, where));
    throw Exception(text, where);
  }
  write_int32(out, static_cast<int32_t>(0));
  if (out.failed()) {
    io_error_log().entry() << "Failed to write factory name." << std::endl;
    return false;
  }
  return write_new_name_(out, name);
}

AbstractFactory* Registry2::read_factory(IStream& in, bool need) {
  int32_t value = 0;
  read_int32(in, value);
  if (in.failed()) return nullptr;
  if (value != 0) return factory_at_(in, value);
  int32_t length = 0;
  read_int32(in, length);
  if (in.failed()) {
    io_error_log().entry() << "Failed to read factory name length." << std::endl;
    return nullptr;
  }
  return read_factory_name(in, length, need);
}

// The reverse of Registry2: a new name starts with its length, a known one with 0 and then its
// number, so "Foo" gives 3, Foo and later 0, 1.
bool Registry1::write_factory(OStream& out, const std::string& name) {
  auto it = written_names_.find(name);
  if (it != written_names_.end()) {
    write_int32(out, static_cast<int32_t>(0));
    write_int32(out, it->second);
    if (out.failed()) {
      io_error_log().entry() << "Failed to write factory id." << std::endl;
      return false;
    }
    return true;
  }
  // A length of 0 would be read as the mark before a number.
  if (name.empty()) {
    const char* text = "Invalid attempt to store empty factory name.";
    SourceLocation where = ZOREL_HERE("zorel::io::Registry1::write_factory");
    report_exception(where, Failure(text));
    throw Failure(text);
  }
  return write_new_name_(out, name);
}

AbstractFactory* Registry1::read_factory(IStream& in, bool need) {
  int32_t value = 0;
  read_int32(in, value);
  if (in.failed()) return nullptr;
  if (value != 0) return read_factory_name(in, value, need);
  int32_t index = 0;
  read_int32(in, index);
  if (in.failed()) {
    io_error_log().entry() << "Failed to read factory id." << std::endl;
    return nullptr;
  }
  return factory_at_(in, index);
}

}  // namespace io
}  // namespace zorel
