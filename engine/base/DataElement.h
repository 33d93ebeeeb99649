#pragma once
// The values of a descriptor script: single texts and lists that may nest. Every value
// is owned by exactly one container; copies are always deep.
#include <memory>
#include <string>
#include <vector>

namespace Nimb {

class DataElement {
 public:
  explicit DataElement(bool isList) : mIsList(isList) {}
  virtual ~DataElement() = default;
  // A new deep copy of the same concrete type, owned by the caller.
  virtual DataElement* Duplicate() const = 0;

  bool mIsList;

 protected:
  DataElement(const DataElement&) = default;
  DataElement& operator=(const DataElement&) = default;
};

class SingleDataElementW : public DataElement {
 public:
  SingleDataElementW() : DataElement(false) {}
  explicit SingleDataElementW(const std::wstring& text) : DataElement(false), mString(text) {}
  SingleDataElementW(const SingleDataElementW& other) = default;
  SingleDataElementW& operator=(const SingleDataElementW& other) = default;
  DataElement* Duplicate() const override { return new SingleDataElementW(*this); }

  std::wstring mString;
};

class ListDataElement : public DataElement {
 public:
  ListDataElement() : DataElement(true) {}
  ListDataElement(const ListDataElement& other);
  ListDataElement& operator=(const ListDataElement& other);
  DataElement* Duplicate() const override { return new ListDataElement(*this); }

  size_t size() const { return mElementVector.size(); }
  DataElement* at(size_t i) const { return mElementVector[i].get(); }
  // Takes ownership.
  void Append(DataElement* element) { mElementVector.emplace_back(element); }
  void Clear() { mElementVector.clear(); }

  std::vector<std::unique_ptr<DataElement>> mElementVector;
};

}  // namespace Nimb
