#pragma once
// Objects that live on the 3-D device. Each joins its owner's resource list, so that all of
// them can give up their device objects at once before the device is reset, and make them
// again when next used.
#include <memory>

namespace Nimb {

class D3DInterface;

class Resource {
 public:
  explicit Resource(D3DInterface* owner);
  Resource(const Resource&) = delete;
  Resource& operator=(const Resource&) = delete;
  virtual ~Resource();

  // Makes the device object when it is missing.
  virtual void RestoreDeviceObjects() {}
  // Gives up the device object when the device is being reset.
  virtual void InvalidateDeviceObjects() {}
  // Called after the resource has joined an owner.
  virtual void OwnerAttached() {}

  // Moving to another owner gives up the device object first.
  void SetOwner(D3DInterface* owner);
  D3DInterface* GetOwner() const { return mOwner; }

 protected:
  D3DInterface* mOwner = nullptr;
};

// A resource holding one device object of type T.
template <typename T>
class ResourceD3D : public Resource {
 public:
  explicit ResourceD3D(D3DInterface* owner) : Resource(owner) {}
  ~ResourceD3D() override { mD3DObject.reset(); }

 protected:
  std::shared_ptr<T> mD3DObject;
};

}  // namespace Nimb
