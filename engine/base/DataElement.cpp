/*
 * Deep copying for nested lists: each element clones itself through Duplicate, which for a list
 * comes back to the copy constructor here, so every level is copied.
 */
#include "engine/base/DataElement.h"

namespace Nimb {

ListDataElement::ListDataElement(const ListDataElement& other) : DataElement(true) {
  mElementVector.reserve(other.mElementVector.size());
  for (const auto& element : other.mElementVector) mElementVector.emplace_back(element->Duplicate());
}

ListDataElement& ListDataElement::operator=(const ListDataElement& other) {
  if (this == &other) return *this;
  // Copy first: the source may be nested inside this list.
  std::vector<std::unique_ptr<DataElement>> copies;
  copies.reserve(other.mElementVector.size());
  for (const auto& element : other.mElementVector) copies.emplace_back(element->Duplicate());
  // The old elements leave with copies and are destroyed on return.
  mElementVector.swap(copies);
  return *this;
}

}  // namespace Nimb
