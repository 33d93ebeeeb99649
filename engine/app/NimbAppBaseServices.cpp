// Opening a web address, the product version and the loading progress.
#include "engine/app/NimbAppBase.h"
#include "platform/ProductVersion.h"
#include "platform/UrlOpener.h"

namespace Nimb {

bool NimbAppBase::OpenURL(const std::string& theURL, bool shutdownOnOpen) {
  if (mIsOpeningURL && mOpeningURL == theURL) return true;
  mShutdownOnURLOpen = shutdownOnOpen;
  mIsOpeningURL = true;
  mOpeningURL = theURL;
  mOpeningURLTime = GetTickCount();
  // Only web addresses are handed on, and never through a shell: a data file naming a
  // program cannot start it.
  if (!platform::OpenUrl(theURL)) {
    URLOpenFailed(theURL);
    return false;
  }
  return true;
}

void NimbAppBase::URLOpenFailed(const std::string& /*theURL*/) { mIsOpeningURL = false; }

void NimbAppBase::URLOpenSucceeded(const std::string& /*theURL*/) {
  mIsOpeningURL = false;
  if (mShutdownOnURLOpen) Shutdown();
}

std::string NimbAppBase::GetProductVersion(const std::string& thePath) { return platform::FileProductVersion(thePath); }

double NimbAppBase::GetLoadingThreadProgress() {
  if (mLoaded) return 1.0;
  if (!mLoadingThreadStarted || mNumLoadingThreadTasks == 0) return 0.0;
  double progress = static_cast<double>(mCompletedLoadingThreadTasks) / mNumLoadingThreadTasks;
  return progress > 1.0 ? 1.0 : progress;
}

}  // namespace Nimb
