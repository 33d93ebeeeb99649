// The application as the display and the widgets see it: answers from its own settings and
// state, so the folders below the shell never include the application class.
#include "engine/app/NimbAppBase.h"
#include "engine/gfx/D3DInterface.h"
#include "engine/swrender/DDInterface.h"

namespace Nimb {

DisplayRequest NimbAppBase::GetDisplayRequest() {
  DisplayRequest request;
  request.width = mWidth;
  request.height = mHeight;
  request.fullScreenBits = mFullScreenBits;
  request.aspect = mAspect;
  request.aspectCorrect = mAspectCorrect;
  request.stretchToAspect = mStretchToAspect;
  return request;
}

bool NimbAppBase::IsDisplayMinimized() { return mMinimized; }

bool NimbAppBase::DisplayWaitsForVSync() { return mWaitForVSync; }

bool NimbAppBase::IsDisplayWireframe() { return mWireframe; }

void NimbAppBase::SetVSyncBroken() { mVSyncBroken = true; }

void NimbAppBase::AddDisplayTriangles(int count) { mDrawStatTriangles += count; }

void NimbAppBase::AddDisplayDrawCalls(int count) { mDrawStatCalls += count; }

std::recursive_mutex& NimbAppBase::GetDisplayLock() { return mDisplayLock; }

void NimbAppBase::DisplayRegistryWrite(const std::string& valuePath, const std::string& value) {
  RegistryWriteString(valuePath, value);
}

ImageHost* NimbAppBase::GetDisplayImageHost() { return this; }

DialogListener* NimbAppBase::GetDefaultDialogListener() { return this; }

bool NimbAppBase::CutScreenDrawing(const Rect* parts, int count) {
  if (!mDDInterface || !Is3DAccelerated()) return true;
  D3DInterface* d3d = mDDInterface->GetD3DInterface();
  return d3d == nullptr || d3d->CutDrawing(parts, count);
}

}  // namespace Nimb
