#pragma once
// The window's parts owed to it while the X server still holds both shared-memory images a
// frame could be written into: a frame that finds both images held (and waited long enough)
// keeps its parts, and the next frame that finds one free sends them with its own.
#include "platform/ChangedParts.h"
#include "platform/Window.h"

namespace platform {

class OwedParts {
 public:
  static constexpr int kImages = 2;

  // Adds a frame's parts (window pixels), cut to the window; empty ones add nothing.
  void Owe(const ScreenRect* parts, int count);
  // A window of a new size: its images are new (none is held) and all of it is owed.
  void Resized(int width, int height);
  // The server is done with the image (its completion arrived).
  void Returned(int image);
  // When something is owed and an image is free: that image (the one not sent last, if free),
  // now held by the server, with every part owed moved into `parts`. Else -1, nothing taken.
  int Take(ChangedParts* parts);
  bool IsHeld(int image) const { return mHeld[image]; }
  const ChangedParts& Owed() const { return mOwed; }

 private:
  ChangedParts mOwed;
  bool mHeld[kImages] = {};
  int mLastSent = kImages - 1;
  int mWidth = 0, mHeight = 0;
};

}  // namespace platform
