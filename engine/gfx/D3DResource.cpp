/*
 * Moves a resource between owners' lists, giving up its device objects before it leaves the old
 * one.
 */
#include "engine/gfx/D3DResource.h"

#include "engine/gfx/D3DInterface.h"

namespace Nimb {

// While this constructor runs, the virtual calls inside SetOwner reach Resource's own empty
// versions, not a derived class's.
Resource::Resource(D3DInterface* owner) { SetOwner(owner); }

Resource::~Resource() {
  if (mOwner) mOwner->RemoveResource(this);
}

void Resource::SetOwner(D3DInterface* owner) {
  if (owner == mOwner) return;
  if (mOwner) {
    InvalidateDeviceObjects();
    mOwner->RemoveResource(this);
  }
  mOwner = owner;
  if (mOwner) {
    mOwner->AddResource(this);
    OwnerAttached();
  }
}

}  // namespace Nimb
