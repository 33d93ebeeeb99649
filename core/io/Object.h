#pragma once
// The base of everything the object streams save.

namespace zorel {
namespace io {

class IStream;
class OStream;

class Object {
 public:
  virtual void write(OStream& out) const = 0;
  // Called on a default-made object; reads back exactly what write wrote.
  virtual void read(IStream& in) = 0;
  virtual ~Object() = default;
};

}  // namespace io
}  // namespace zorel
