#pragma once
// What the 3-D path asks of the application: whether its window is minimised, whether frames
// wait for the vertical blank, the wireframe debug switch, the per-frame drawing statistics, the
// display lock and the registry value that keeps the last device failure. The application
// publishes its host; until then the null host answers with defaults.
#include <mutex>
#include <string>

namespace Nimb {

class D3DInterface;

class D3DHost {
 public:
  virtual ~D3DHost() = default;

  virtual bool IsMinimized() { return false; }
  virtual bool WaitForVSync() { return false; }
  virtual bool IsWireframe() { return false; }
  virtual void AddTriangles(int /*count*/) {}
  virtual void AddDrawCalls(int /*count*/) {}
  // The display lock; the null host keeps one of its own.
  virtual std::recursive_mutex& DisplayLock();
  // The application's current 3-D interface (render-target images draw through it).
  virtual D3DInterface* CurrentD3DInterface() { return nullptr; }
  // Writes a string value under the application's registry key.
  virtual void RegistryWriteString(const std::string& /*valuePath*/, const std::string& /*value*/) {}
};

D3DHost* GetD3DHost();
// Publishes the application's host; null goes back to the null host.
void SetD3DHost(D3DHost* host);

}  // namespace Nimb
