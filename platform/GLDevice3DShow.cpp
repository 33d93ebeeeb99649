// Showing the device's frames in the window: the parts drawn since the last one, fitted to the
// drawable, and the fence that lets at most one frame run behind.
#include "platform/GLDevice3D.h"

#include <algorithm>

namespace platform {

void GLDevice3D::BlitToWindow(int dw, int dh) {
  const int bw = int(mBackBuffer->GetWidth()), bh = int(mBackBuffer->GetHeight());
  // Fit the picture into the window with its aspect kept, as the software frames are.
  const ScreenRect fit = FitWithAspect(bw, bh, dw, dh);
  // Only the borders beside a picture that does not fill the window need black: a software
  // rasterizer spends about as much on clearing the whole window as on copying the picture.
  const bool borders = fit.x > 0 || fit.y > 0 || fit.w < dw || fit.h < dh;
  CopyToWindow(fit, Rect3D{0, 0, bw, bh}, borders);
}

void GLDevice3D::CopyToWindow(const ScreenRect& fit, const Rect3D& part, bool blackBorders) {
  const int bw = int(mBackBuffer->GetWidth()), bh = int(mBackBuffer->GetHeight());
  gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  gl.Disable(GL_SCISSOR_TEST);
  gl.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  if (blackBorders) {
    gl.ClearColor(0, 0, 0, 1);
    gl.Clear(GL_COLOR_BUFFER_BIT);
  }
  gl.BindFramebuffer(GL_READ_FRAMEBUFFER, mBackBuffer->FramebufferName());
  // The window's rows run upwards: the picture's top row goes to the top of the window. The part
  // lands where it stands in the fitted picture, scaled with it.
  const int top = fit.y + fit.h;
  const bool unscaled = fit.w == bw && fit.h == bh;
  auto x = [&](int px) { return fit.x + int(int64_t(px) * fit.w / bw); };
  auto y = [&](int py) { return top - int(int64_t(py) * fit.h / bh); };
  gl.BlitFramebuffer(part.left, part.top, part.right, part.bottom, x(part.left), y(part.top), x(part.right),
                     y(part.bottom), GL_COLOR_BUFFER_BIT, unscaled ? GL_NEAREST : GL_LINEAR);
  gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
}

void GLDevice3D::ShowInWindow(int dw, int dh) {
  const int bw = int(mBackBuffer->GetWidth()), bh = int(mBackBuffer->GetHeight());
  const ScreenRect fit = FitWithAspect(bw, bh, dw, dh);
  // A scaled picture is filtered across the parts' edges, so it goes whole. A frame with
  // nothing drawn since the last is a repaint of a window that may have lost its pixels.
  const bool partsOnly = mWindowHoldsFrame && dw == mWindowWidth && dh == mWindowHeight && fit.w == bw &&
                         fit.h == bh && !mDrawnSinceShown.IsEmpty();
  mWindowParts.clear();
  if (!partsOnly) {
    BlitToWindow(dw, dh);
    mWindowParts.push_back(ScreenRect{0, 0, dw, dh});
  } else {
    for (const Rect3D& part : mDrawnSinceShown) {
      CopyToWindow(fit, part, false);
      mWindowParts.push_back(WindowPartOf(fit, part));
    }
  }
  mDrawnSinceShown.Clear();
  mWindowWidth = dw, mWindowHeight = dh;
}

void GLDevice3D::NoteDrawn() {
  if (mTargetTexture != mBackBuffer.get()) return;
  if (mState.scissorPartCount > 1 && mState.renderStates[kRsScissorTestEnable]) {
    for (uint32_t i = 0; i < mState.scissorPartCount; ++i) mDrawnSinceShown.Add(PartBox(mState.scissorParts[i]));
    return;
  }
  mDrawnSinceShown.Add(DrawBox());
}

Result3D GLDevice3D::Present() {
  if (!MakeCurrent()) return kErrDeviceLost3D;
  ChangingState();
  int dw = 0, dh = 0;
  if (!mContext->DrawableSize(&dw, &dh) || dw <= 0 || dh <= 0) {
    // A window that cannot take a context is shown the frame the way software frames are;
    // with no window at all the frame stays in the back buffer for whoever reads it.
    if (mParams.window != 0 && WindowExists(mParams.window)) {
      const uint32_t bw = mBackBuffer->GetWidth(), bh = mBackBuffer->GetHeight();
      mFrame.resize(size_t(bw) * bh);
      gl.BindFramebuffer(GL_READ_FRAMEBUFFER, mBackBuffer->FramebufferName());
      gl.PixelStorei(GL_PACK_ALIGNMENT, 1);
      gl.PixelStorei(GL_PACK_ROW_LENGTH, 0);
      gl.ReadPixels(0, 0, GLsizei(bw), GLsizei(bh), GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, mFrame.data());
      gl.BindFramebuffer(GL_READ_FRAMEBUFFER, 0);
      const Result3D r = CheckGL();
      PresentFrame(mParams.window, mFrame.data(), int(bw), int(bh), int(bw));
      return r;
    }
    gl.Finish();
    return CheckGL();
  }
  ShowInWindow(dw, dh);
  mContext->ShowWindow(mWindowParts.data(), int(mWindowParts.size()));
  mWindowHoldsFrame = mContext->WindowKeepsItsPixels();
  LimitFramesInFlight();
  return CheckGL();
}

void GLDevice3D::LimitFramesInFlight() {
  if (mFrameInFlight) {
    // A second at most: a driver that never signals must not stop the game.
    gl.ClientWaitSync(mFrameInFlight, GL_SYNC_FLUSH_COMMANDS_BIT, 1000000000ull);
    gl.DeleteSync(mFrameInFlight);
  }
  mFrameInFlight = gl.FenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
  // The frame's end marks its parts' end too.
  if (mPartInFlight) gl.DeleteSync(mPartInFlight);
  mPartInFlight = nullptr;
  mDrawsInPart = 0;
}

}  // namespace platform
