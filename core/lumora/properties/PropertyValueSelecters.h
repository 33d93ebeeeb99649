#pragma once
// The allowed texts of enumerated values, for the developer property window, and the
// registry where controls leave them (made only when the window is in use).
#include <map>
#include <memory>
#include <string>

namespace zorel {
namespace properties {

class PropertyValueSelecter {
 public:
  virtual ~PropertyValueSelecter() = default;
};

class StringListPropertyValueSelecter : public PropertyValueSelecter {
 public:
  // Flags read only by the property window, which gives them their meaning.
  virtual bool flag_1() const { return false; }
  virtual bool flag_2() const { return false; }
  virtual bool flag_3() const { return false; }
  virtual bool flag_4() const { return true; }
  virtual int count() const = 0;
  // The text of a choice; null for an index out of range.
  virtual const char* name(int index) const = 0;
};

class BooleanPropertyValueSelecter : public StringListPropertyValueSelecter {
 public:
  int count() const override;
  const char* name(int index) const override;
};

class HorAligmentPropertyValueSelecter : public StringListPropertyValueSelecter {
 public:
  int count() const override;
  const char* name(int index) const override;
};

class RectHorAligmentPropertyValueSelecter : public StringListPropertyValueSelecter {
 public:
  int count() const override;
  const char* name(int index) const override;
};

class RectVerAligmentPropertyValueSelecter : public StringListPropertyValueSelecter {
 public:
  int count() const override;
  const char* name(int index) const override;
};

}  // namespace properties

namespace lumora {

class PropertyValueSelecters {
 public:
  // Replaces an earlier selecter of the same pair.
  void add(const std::string& holder_name, const std::string& property_name,
           std::shared_ptr<properties::PropertyValueSelecter> selecter);
  std::shared_ptr<properties::PropertyValueSelecter> find(const std::string& holder_name,
                                                          const std::string& property_name) const;

 private:
  std::map<std::string, std::map<std::string, std::shared_ptr<properties::PropertyValueSelecter>>> selecters_;
};

// Makes an empty registry (replacing one that exists).
void create_property_value_selecters();
// The registry, or null when none was made.
PropertyValueSelecters* property_value_selecters();
// Drops the registry; the application does it when it ends.
void clear_property_value_selecters();

}  // namespace lumora
}  // namespace zorel
