/*
 * Holds the published host in an atomic pointer, with a default host behind it.
 */
#include "engine/gfx/D3DHost.h"

#include <atomic>

namespace Nimb {

namespace {

D3DHost& NullHost() {
  static D3DHost host;
  return host;
}

std::atomic<D3DHost*> gPublishedHost{nullptr};

}  // namespace

std::recursive_mutex& D3DHost::DisplayLock() {
  // Shared by every host that keeps this default; its holder may lock again.
  static std::recursive_mutex lock;
  return lock;
}

D3DHost* GetD3DHost() {
  D3DHost* host = gPublishedHost.load();
  return host ? host : &NullHost();
}

void SetD3DHost(D3DHost* host) { gPublishedHost.store(host); }

}  // namespace Nimb
