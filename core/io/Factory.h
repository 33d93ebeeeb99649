#pragma once
// Factories that make empty objects again from the names an object stream stores. Names are
// the literal class names the save format uses ("class zorel::green_vale::GameHolder"),
// given at registration; they are never taken from the compiler's type information.
#include <new>
#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_map>

#include "core/Exception.h"
#include "core/io/Object.h"

namespace zorel {

class AbstractFactory {
 public:
  AbstractFactory() = default;
  // Unregisters: the name goes back to the factory it shadowed, or away.
  virtual ~AbstractFactory();
  AbstractFactory(const AbstractFactory&) = delete;
  AbstractFactory& operator=(const AbstractFactory&) = delete;

  // Raw memory for one object, not constructed; null on failure.
  virtual void* allocate() = 0;
  // Destroys and frees an object made by this factory; null is ignored.
  virtual void delete_obj(void* object) = 0;
  // A new default-made object. For classes of the object streams the result points to the
  // io::Object part.
  virtual void* create_obj() = 0;
  virtual void uninitialized_copy(void* memory, const void* source) = 0;
  // The bytes that create_obj provides when it serves as a shared block; 0 when it does not.
  virtual int block_size() const { return 0; }
  // Whether create_obj makes io::Object instances that a stream may read into.
  virtual bool makes_objects() const { return false; }

  void register_name(const std::string& name);
  const std::string& name() const { return name_; }

  static AbstractFactory* find(const std::string& name);
  static AbstractFactory* find(const char* name);

 private:
  std::string name_;
  AbstractFactory* shadowed_ = nullptr;
};

// The process-wide map from name to the newest factory of that name.
std::unordered_map<std::string, AbstractFactory*>& factory_map();

// Applies the namespace abbreviations of older files in place; true when anything changed.
bool abbreviate_type_name(std::string& name);

// The name under which the dynamic class of the object was registered; for a class with
// no factory, "class " and its readable name.
std::string factory_name_of(const io::Object& object);
// Remembers the stream name of a class (done by every Factory); the first name stays.
void register_class_name(const std::type_info& type, const std::string& name);

class FactoryExc : public Exception {
 public:
  explicit FactoryExc(const std::string& text) : text_(text) {}
  const std::string& text() const { return text_; }
  int code() const { return 0; }
  void describe(char* buffer) const override;

 private:
  std::string text_;
};

[[noreturn]] void throw_factory_exception(const std::string& text);
[[noreturn]] void throw_factory_exception(const char* text);

template <typename T, int Policy = 3>
class Factory : public AbstractFactory {
 public:
  explicit Factory(const char* name) {
    register_name(name);
    register_class_name(typeid(T), name);
  }

  void* allocate() override { return ::operator new(sizeof(T), std::nothrow); }
  void delete_obj(void* object) override {
    if (object) delete from_void_(object);
  }
  void* create_obj() override { return to_void_(new T()); }
  void uninitialized_copy(void* memory, const void* source) override {
    if constexpr (std::is_copy_constructible<T>::value)
      new (memory) T(*from_void_(const_cast<void*>(source)));
    else
      throw_factory_exception("z::Factory::uninitialized_copy(): The factory does not support this method.");
  }
  int block_size() const override { return static_cast<int>(sizeof(T)); }
  bool makes_objects() const override { return std::is_base_of<io::Object, T>::value; }

 private:
  static void* to_void_(T* p) {
    if constexpr (std::is_base_of<io::Object, T>::value)
      return static_cast<void*>(static_cast<io::Object*>(p));
    else
      return static_cast<void*>(p);
  }
  static T* from_void_(void* p) {
    if constexpr (std::is_base_of<io::Object, T>::value)
      return static_cast<T*>(static_cast<io::Object*>(p));
    else
      return static_cast<T*>(p);
  }
};

}  // namespace zorel
