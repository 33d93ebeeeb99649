/*
 * Wraps a Direct3D object and the devices it makes, so that a test can count draws while the real
 * device still does the work. The test keeps one shared DrawLog and passes it to CountingDirect3D,
 * which hands it to each device it creates. A device notes the stage 0 texture when it is set and
 * adds it to the log at each draw. Results come back unchanged from the real objects.
 */
#pragma once
// A 3-D device that hands every call to a real one and counts the draws asked of it, with the
// texture bound at each: a test sees how many draws a drawing request became.
#include <memory>
#include <vector>

#include "platform/Device3D.h"

namespace gl3d {

using namespace platform;

// The texture pointers are not owning: they serve to compare which texture a draw used, and the
// log does not keep a texture alive.
struct DrawLog {
  std::vector<Texture3D*> textures;  // the stage 0 texture of each draw, in order
  // Null until a texture is set on stage 0, and then a draw is logged with a null entry.
  Texture3D* bound = nullptr;
  int copies = 0;  // render-target copies
  // Leaves bound alone, because the device still has that texture set: a draw after Clear without
  // a new SetTexture is then logged with the right one.
  void Clear() { textures.clear(), copies = 0; }
  int Draws() const { return int(textures.size()); }
};

class CountingDevice3D : public Device3D {
 public:
  // Takes over the real device, which must not be null, as the methods call through it unchecked.
  CountingDevice3D(std::unique_ptr<Device3D> real, std::shared_ptr<DrawLog> log)
      : d(std::move(real)), mLog(std::move(log)) {}

  // Methods that do not touch mLog are plain pass-through. A method added to Device3D needs a
  // forward here too, or the call will not reach the real device.
  Result3D TestCooperativeLevel() override { return d->TestCooperativeLevel(); }
  Result3D Reset(const PresentParameters3D& p) override { return d->Reset(p); }
  Result3D Present() override { return d->Present(); }
  Result3D BeginScene() override { return d->BeginScene(); }
  Result3D EndScene() override { return d->EndScene(); }
  Result3D Clear(uint32_t f, uint32_t c, float z, uint32_t s) override { return d->Clear(f, c, z, s); }
  Result3D GetDeviceCaps(Caps3D* caps) override { return d->GetDeviceCaps(caps); }
  Result3D SetViewport(const Viewport3D& v) override { return d->SetViewport(v); }
  Result3D GetViewport(Viewport3D* v) override { return d->GetViewport(v); }
  Result3D SetScissorRect(const Rect3D& r) override { return d->SetScissorRect(r); }
  Result3D GetScissorRect(Rect3D* r) override { return d->GetScissorRect(r); }
  Result3D SetScissorParts(const Rect3D* parts, uint32_t count) override { return d->SetScissorParts(parts, count); }
  uint32_t GetScissorParts(Rect3D* parts) override { return d->GetScissorParts(parts); }
  Result3D SetRenderState(uint32_t s, uint32_t v) override { return d->SetRenderState(s, v); }
  Result3D GetRenderState(uint32_t s, uint32_t* v) override { return d->GetRenderState(s, v); }
  Result3D SetTextureStageState(uint32_t st, uint32_t t, uint32_t v) override {
    return d->SetTextureStageState(st, t, v);
  }
  Result3D SetSamplerState(uint32_t s, uint32_t t, uint32_t v) override { return d->SetSamplerState(s, t, v); }
  Result3D SetTexture(uint32_t stage, Texture3D* texture) override {
    // Later stages are forwarded but not noted, so a draw with two textures is logged under its
    // stage 0 texture.
    if (stage == 0) mLog->bound = texture;
    return d->SetTexture(stage, texture);
  }
  Result3D SetTransform(uint32_t s, const Matrix3D& m) override { return d->SetTransform(s, m); }
  Result3D SetFVF(uint32_t fvf) override { return d->SetFVF(fvf); }
  Result3D GetFVF(uint32_t* fvf) override { return d->GetFVF(fvf); }
  Result3D SetStreamSource(uint32_t s, VertexBuffer3D* b, uint32_t o, uint32_t st) override {
    return d->SetStreamSource(s, b, o, st);
  }
  Result3D GetStreamSource(uint32_t s, VertexBuffer3D** b, uint32_t* o, uint32_t* st) override {
    return d->GetStreamSource(s, b, o, st);
  }
  Result3D DrawPrimitive(Primitive3D type, uint32_t start, uint32_t count) override {
    // Logged before the real call and whatever it returns, so refused draws count too. One call is
    // one entry, however many primitives it draws.
    mLog->textures.push_back(mLog->bound);
    return d->DrawPrimitive(type, start, count);
  }
  Result3D DrawPrimitiveUP(Primitive3D type, uint32_t count, const void* v, uint32_t stride) override {
    mLog->textures.push_back(mLog->bound);
    return d->DrawPrimitiveUP(type, count, v, stride);
  }
  Result3D CreateTexture(uint32_t w, uint32_t h, uint32_t l, uint32_t u, Format3D f, Pool3D p,
                         std::shared_ptr<Texture3D>* out) override {
    // The texture comes back unwrapped, so a pointer in the log can be compared directly with the
    // one the caller received.
    return d->CreateTexture(w, h, l, u, f, p, out);
  }
  Result3D CreateVertexBuffer(uint32_t len, uint32_t u, uint32_t fvf, Pool3D p,
                              std::shared_ptr<VertexBuffer3D>* out) override {
    return d->CreateVertexBuffer(len, u, fvf, p, out);
  }
  Result3D GetRenderTarget(uint32_t i, std::shared_ptr<Surface3D>* out) override { return d->GetRenderTarget(i, out); }
  Result3D SetRenderTarget(uint32_t i, const std::shared_ptr<Surface3D>& s) override {
    return d->SetRenderTarget(i, s);
  }
  Result3D GetDepthStencilSurface(std::shared_ptr<Surface3D>* out) override { return d->GetDepthStencilSurface(out); }
  Result3D GetRenderTargetData(Surface3D* t, Surface3D* dst) override { return d->GetRenderTargetData(t, dst); }
  Result3D CopyRect(Surface3D* s, const Rect3D& r, int32_t x, int32_t y) override {
    // Only CopyRect counts as a copy; GetRenderTargetData is passed on uncounted.
    ++mLog->copies;
    return d->CopyRect(s, r, x, y);
  }

 private:
  std::unique_ptr<Device3D> d;
  std::shared_ptr<DrawLog> mLog;
};

// Makes devices through the real object, each wrapped to count into the log.
class CountingDirect3D : public Direct3D {
 public:
  CountingDirect3D(std::unique_ptr<Direct3D> real, std::shared_ptr<DrawLog> log)
      : mReal(std::move(real)), mLog(std::move(log)) {}
  Result3D GetAdapterDisplayMode(DisplayMode3D* mode) override { return mReal->GetAdapterDisplayMode(mode); }
  Result3D CreateDevice(const PresentParameters3D& params, std::unique_ptr<Device3D>* out) override {
    std::unique_ptr<Device3D> real;
    const Result3D r = mReal->CreateDevice(params, &real);
    // The new device is received in a local first, so the caller only gets the wrapped one. If
    // none was made, *out is left as it was and the result code tells why. The log is copied, not
    // moved, so that further devices count into the same one.
    if (real) *out = std::make_unique<CountingDevice3D>(std::move(real), mLog);
    return r;
  }

 private:
  std::unique_ptr<Direct3D> mReal;
  std::shared_ptr<DrawLog> mLog;
};

}  // namespace gl3d
