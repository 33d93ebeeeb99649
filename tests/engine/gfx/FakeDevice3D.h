/*
 * Stands in for the whole device chain in memory. FakeDirect3D makes a FakeDevice3D and gives the
 * test a raw pointer to it, while the caller of CreateDevice owns the device. The device hands out
 * fake textures and vertex buffers, and at each draw it snapshots its current state into a
 * DrawRecord, so later state changes do not alter earlier records. Public flags such as fail,
 * failTextures and failLocks make chosen calls report errors. D3DTestHost installs itself as the
 * global image and 3-D host, and routes image events to whichever interface the test has stored in
 * it.
 */
#pragma once
// A recording 3-D device: it keeps every state it is given, copies the vertices of every draw
// and holds texture and buffer contents in memory, so tests can check exactly what the 3-D path
// asks of a device without any driver.
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/gfx/D3DHost.h"
#include "engine/gfx/D3DInterface.h"
#include "engine/gfx/D3DVertex.h"
#include "engine/gfx/ImageHost.h"
#include "engine/gfx/MemoryImage.h"
#include "platform/Device3D.h"

namespace gfxtest {

using namespace platform;
using Nimb::D3DTLVERTEX;
using Nimb::Vertex3D;

// Declared early because the surface holds a pointer to the texture; the surface's methods that
// look inside the texture are defined after both classes.
class FakeTexture3D;

// A view of a texture's top level with no pixels of its own. It shares ownership, so the texture
// lives as long as a surface on it does.
class FakeSurface3D : public Surface3D {
 public:
  explicit FakeSurface3D(std::shared_ptr<FakeTexture3D> t) : texture(std::move(t)) {}
  uint32_t GetWidth() const override;
  uint32_t GetHeight() const override;
  Format3D GetFormat() const override;
  Result3D LockRect(LockedRect3D* out, const Rect3D* rect, uint32_t flags) override;
  Result3D UnlockRect() override;
  std::shared_ptr<FakeTexture3D> texture;
};

// Must be owned by a shared_ptr before GetSurfaceLevel is called, since shared_from_this throws
// std::bad_weak_ptr otherwise.
class FakeTexture3D : public Texture3D, public std::enable_shared_from_this<FakeTexture3D> {
 public:
  // Pixels start as zero bytes, four per pixel for A8R8G8B8 and two for other formats: 16 x 8
  // gives 512 or 256 bytes. The size_t cast keeps the product from wrapping at 32 bits.
  FakeTexture3D(uint32_t w, uint32_t h, uint32_t u, Format3D f, Pool3D p)
      : width(w), height(h), usage(u), format(f), pool(p),
        bytes(size_t(w) * h * ((f == Format3D::A8R8G8B8) ? 4 : 2), 0) {}
  uint32_t GetWidth() const override { return width; }
  uint32_t GetHeight() const override { return height; }
  Format3D GetFormat() const override { return format; }
  int Pitch() const { return int(width) * ((format == Format3D::A8R8G8B8) ? 4 : 2); }
  Result3D LockRect(uint32_t level, LockedRect3D* out, const Rect3D* rect, uint32_t) override {
    // A second lock before the unlock is refused, as is a level other than 0. A refused lock
    // leaves out untouched and is not counted in lockCount.
    if (level != 0 || locked || failLocks) return kErrInvalidCall3D;
    locked = true;
    ++lockCount;
    out->pitch = Pitch();
    const int x = rect ? rect->left : 0, y = rect ? rect->top : 0;
    // The pointer goes to the rectangle's first pixel but the pitch stays that of a full row. With
    // width 16 and four-byte pixels, left 3 and top 2 give 2 * 64 + 3 * 4 = byte 140.
    out->bits = bytes.data() + size_t(y) * Pitch() + size_t(x) * (Pitch() / int(width));
    return kOk3D;
  }
  Result3D UnlockRect(uint32_t level) override {
    // Unlocking what is not locked is an error, so unbalanced calls show up in the result.
    if (level != 0 || !locked) return kErrInvalidCall3D;
    locked = false;
    return kOk3D;
  }
  // The level is ignored, and each call builds a new surface object over the same pixels, so two
  // surfaces of one texture do not compare equal by pointer.
  Result3D GetSurfaceLevel(uint32_t, std::shared_ptr<Surface3D>* out) override {
    *out = std::make_shared<FakeSurface3D>(shared_from_this());
    return kOk3D;
  }
  // Meant for four-byte formats, because x is scaled by 4 whatever the format is. The coordinates
  // are not checked; memcpy avoids alignment and aliasing trouble.
  uint32_t Texel32(int x, int y) const {
    uint32_t v;
    std::memcpy(&v, bytes.data() + size_t(y) * Pitch() + size_t(x) * 4, 4);
    return v;
  }
  uint16_t Texel16(int x, int y) const {
    uint16_t v;
    std::memcpy(&v, bytes.data() + size_t(y) * Pitch() + size_t(x) * 2, 2);
    return v;
  }

  uint32_t width, height, usage;
  Format3D format;
  Pool3D pool;
  std::vector<uint8_t> bytes;
  bool locked = false;
  bool failLocks = false;
  int lockCount = 0;
};

inline uint32_t FakeSurface3D::GetWidth() const { return texture->width; }
inline uint32_t FakeSurface3D::GetHeight() const { return texture->height; }
inline Format3D FakeSurface3D::GetFormat() const { return texture->format; }
// The lock belongs to the texture, so locking one surface also blocks the texture's other surfaces
// until UnlockRect.
inline Result3D FakeSurface3D::LockRect(LockedRect3D* out, const Rect3D* rect, uint32_t flags) {
  return texture->LockRect(0, out, rect, flags);
}
inline Result3D FakeSurface3D::UnlockRect() { return texture->UnlockRect(0); }

class FakeVertexBuffer3D : public VertexBuffer3D {
 public:
  explicit FakeVertexBuffer3D(uint32_t length) : data(length, 0) {}
  uint32_t GetLength() const override { return uint32_t(data.size()); }
  Result3D Lock(uint32_t offset, uint32_t length, void** out, uint32_t flags) override {
    // The sum is taken in 64 bits: in 32 bits, offset 0xFFFFFFFF plus length 2 would wrap to 1 and
    // pass. Only accepted locks are recorded.
    if (uint64_t(offset) + length > data.size()) return kErrInvalidCall3D;
    locks.push_back({offset, length, flags});
    *out = data.data() + offset;
    return kOk3D;
  }
  Result3D Unlock() override { return kOk3D; }
  struct LockRecord {
    uint32_t offset, length, flags;
  };
  // Lock gives out pointers into this vector, so resizing it would leave them dangling.
  std::vector<uint8_t> data;
  std::vector<LockRecord> locks;
};

// State and vertices of one draw. Either tl or model is filled, never both by one draw. The
// texture pointers are for comparing only, since the record does not keep the textures alive.
struct DrawRecord {
  Primitive3D type;
  uint32_t primitives = 0;
  uint32_t fvf = 0;
  bool userPointer = false;
  uint32_t startVertex = 0;
  Texture3D* texture = nullptr;
  Texture3D* texture1 = nullptr;
  uint32_t srcBlend = 0, destBlend = 0, fillMode = 0;
  std::vector<D3DTLVERTEX> tl;    // pre-transformed vertices drawn
  std::vector<Vertex3D> model;    // model-space vertices drawn
};

class FakeDevice3D : public Device3D {
 public:
  Result3D TestCooperativeLevel() override { return cooperative; }
  // The attempt is counted even when resetResult is a failure, and recorded states, textures and
  // buffers stay as they were.
  Result3D Reset(const PresentParameters3D&) override {
    ++resets;
    return resetResult;
  }
  Result3D Present() override {
    ++presents;
    log.push_back("Present");
    return kOk3D;
  }
  Result3D BeginScene() override {
    ++beginScenes;
    return kOk3D;
  }
  Result3D EndScene() override {
    ++endScenes;
    return kOk3D;
  }
  Result3D Clear(uint32_t flags, uint32_t argb, float z, uint32_t) override {
    clears.push_back({flags, argb, z});
    log.push_back("Clear");
    return kOk3D;
  }
  Result3D GetDeviceCaps(Caps3D* c) override {
    *c = caps;
    return kOk3D;
  }
  Result3D SetViewport(const Viewport3D& v) override {
    viewport = v;
    return kOk3D;
  }
  Result3D GetViewport(Viewport3D* v) override {
    *v = viewport;
    return kOk3D;
  }
  Result3D SetScissorRect(const Rect3D& r) override {
    scissor = r;
    scissorSets.push_back(r);
    return kOk3D;
  }
  Result3D GetScissorRect(Rect3D* r) override {
    *r = scissor;
    return kOk3D;
  }
  Result3D SetRenderState(uint32_t s, uint32_t v) override {
    renderStates[s] = v;
    // Counts repeated sets of the same value too, which lets a test tell redundant state changes
    // from needed ones.
    ++renderStateSets[s];
    return kOk3D;
  }
  Result3D GetRenderState(uint32_t s, uint32_t* v) override {
    *v = renderStates.count(s) ? renderStates[s] : 0;
    return kOk3D;
  }
  Result3D SetTextureStageState(uint32_t stage, uint32_t t, uint32_t v) override {
    stageStates[stage][t] = v;
    return kOk3D;
  }
  Result3D SetSamplerState(uint32_t s, uint32_t t, uint32_t v) override {
    samplerStates[s][t] = v;
    ++samplerStateSets;
    return kOk3D;
  }
  Result3D SetTexture(uint32_t stage, Texture3D* t) override {
    // The binding is stored even when failSetTexture makes the call report an error.
    textures[stage] = t;
    return failSetTexture ? kErrInvalidCall3D : kOk3D;
  }
  Result3D SetTransform(uint32_t s, const Matrix3D& m) override {
    transforms[s] = m;
    transformOrder.push_back(s);
    return kOk3D;
  }
  Result3D SetFVF(uint32_t f) override {
    fvf = f;
    return kOk3D;
  }
  Result3D GetFVF(uint32_t* f) override {
    *f = fvf;
    return kOk3D;
  }
  Result3D SetStreamSource(uint32_t, VertexBuffer3D* b, uint32_t o, uint32_t s) override {
    stream = b, streamOffset = o, streamStride = s;
    return kOk3D;
  }
  Result3D GetStreamSource(uint32_t, VertexBuffer3D** b, uint32_t* o, uint32_t* s) override {
    *b = stream, *o = streamOffset, *s = streamStride;
    return kOk3D;
  }
  // Reads the bound stream as D3DTLVERTEX whatever the stride or vertex format says, so only such
  // vertices may be in the buffer. The copies are taken now because the buffer may be overwritten
  // by the next batch.
  Result3D DrawPrimitive(Primitive3D type, uint32_t start, uint32_t count) override {
    DrawRecord r = Record(type, count);
    r.startVertex = start;
    // With no stream bound the cast gives null, and the draw is recorded without vertices.
    auto* vb = dynamic_cast<FakeVertexBuffer3D*>(stream);
    const uint32_t n = VertexCount(type, count);
    if (vb)
      for (uint32_t i = 0; i < n; ++i) {
        D3DTLVERTEX v;
        // The start vertex counts from the stream offset: with 40-byte vertices, offset 0 and
        // start 300, the first copy begins at byte 12000.
        std::memcpy(&v, vb->data.data() + streamOffset + size_t(start + i) * sizeof(D3DTLVERTEX), sizeof v);
        r.tl.push_back(v);
      }
    draws.push_back(r);
    log.push_back("Draw");
    return kOk3D;
  }
  Result3D DrawPrimitiveUP(Primitive3D type, uint32_t count, const void* vertices, uint32_t stride) override {
    DrawRecord r = Record(type, count);
    r.userPointer = true;
    const uint32_t n = VertexCount(type, count);
    for (uint32_t i = 0; i < n; ++i) {
      const uint8_t* p = static_cast<const uint8_t*>(vertices) + size_t(i) * stride;
      // The stride alone decides the vertex type. Any stride other than that of D3DTLVERTEX is
      // read as Vertex3D, so it must be at least that large or the last copy would run past the
      // caller's array.
      if (stride == sizeof(D3DTLVERTEX)) {
        D3DTLVERTEX v;
        std::memcpy(&v, p, sizeof v);
        r.tl.push_back(v);
      } else {
        Vertex3D v;
        std::memcpy(&v, p, sizeof v);
        r.model.push_back(v);
      }
    }
    draws.push_back(r);
    log.push_back("Draw");
    return kOk3D;
  }
  Result3D CreateTexture(uint32_t w, uint32_t h, uint32_t, uint32_t usage, Format3D f, Pool3D p,
                         std::shared_ptr<Texture3D>* out) override {
    // Empty sizes fail with the same code as failTextures, and out is left alone. This also keeps
    // the division by width in FakeTexture3D::LockRect defined.
    if (failTextures || w == 0 || h == 0) return kErrOutOfVideoMemory3D;
    auto t = std::make_shared<FakeTexture3D>(w, h, usage, f, p);
    created.push_back(t);
    *out = t;
    return kOk3D;
  }
  Result3D CreateVertexBuffer(uint32_t length, uint32_t, uint32_t, Pool3D, std::shared_ptr<VertexBuffer3D>* out) override {
    auto b = std::make_shared<FakeVertexBuffer3D>(length);
    // Unlike textures, buffers are kept alive here, so their contents and lock records can be read
    // after the owner has let go.
    buffers.push_back(b);
    *out = b;
    return kOk3D;
  }
  Result3D GetRenderTarget(uint32_t, std::shared_ptr<Surface3D>* out) override {
    *out = target;
    return kOk3D;
  }
  Result3D SetRenderTarget(uint32_t, const std::shared_ptr<Surface3D>& s) override {
    target = s;
    log.push_back("SetRenderTarget");
    return kOk3D;
  }
  Result3D GetDepthStencilSurface(std::shared_ptr<Surface3D>* out) override {
    out->reset();
    return kErrNotFound3D;
  }
  Result3D GetRenderTargetData(Surface3D* src, Surface3D* dst) override {
    auto* s = dynamic_cast<FakeSurface3D*>(src);
    auto* d = dynamic_cast<FakeSurface3D*>(dst);
    if (!s || !d) return kErrInvalidCall3D;
    // Replaces the whole byte array without comparing sizes or formats, so both textures must
    // match for the texel readers to address the result properly.
    d->texture->bytes = s->texture->bytes;
    ++readBacks;
    return kOk3D;
  }

  // Vertices needed for n primitives. Two triangles take 6 as a list but 4 as a strip or fan; two
  // lines take 4 as a list and 3 as a strip.
  static uint32_t VertexCount(Primitive3D type, uint32_t n) {
    switch (type) {
      case Primitive3D::LineList: return 2 * n;
      case Primitive3D::LineStrip: return n + 1;
      case Primitive3D::TriangleList: return 3 * n;
      case Primitive3D::TriangleStrip:
      case Primitive3D::TriangleFan: return n + 2;
      default: return n;
    }
  }

  // Looks before indexing so that asking for a state never set gives 0 without adding it to the
  // map.
  uint32_t RS(uint32_t s) { return renderStates.count(s) ? renderStates[s] : 0; }

  Result3D cooperative = kOk3D;
  Result3D resetResult = kOk3D;
  Caps3D caps{4096, 4096, 0};
  bool failTextures = false;
  bool failSetTexture = false;
  int resets = 0, presents = 0, beginScenes = 0, endScenes = 0, samplerStateSets = 0, readBacks = 0;
  struct ClearRecord {
    uint32_t flags, argb;
    float z;
  };
  std::vector<ClearRecord> clears;
  // Order of presents, clears, draws and target changes among each other; other calls leave no
  // entry.
  std::vector<std::string> log;
  Viewport3D viewport;
  Rect3D scissor;
  std::vector<Rect3D> scissorSets;
  std::map<uint32_t, uint32_t> renderStates;
  std::map<uint32_t, int> renderStateSets;
  std::map<uint32_t, std::map<uint32_t, uint32_t>> stageStates, samplerStates;
  std::map<uint32_t, Texture3D*> textures;
  std::map<uint32_t, Matrix3D> transforms;
  std::vector<uint32_t> transformOrder;
  uint32_t fvf = 0;
  VertexBuffer3D* stream = nullptr;
  uint32_t streamOffset = 0, streamStride = 0;
  std::vector<DrawRecord> draws;
  std::vector<std::weak_ptr<FakeTexture3D>> created;  // not kept alive: releases must show
  std::vector<std::shared_ptr<FakeVertexBuffer3D>> buffers;
  std::shared_ptr<Surface3D> target;

 private:
  // Reads the state at the moment of the draw. Indexing textures adds a null entry for a stage
  // that was never set, so the map's size is no count of bound stages.
  DrawRecord Record(Primitive3D type, uint32_t count) {
    DrawRecord r;
    r.type = type;
    r.primitives = count;
    r.fvf = fvf;
    r.texture = textures[0];
    r.texture1 = textures[1];
    r.srcBlend = RS(kRsSrcBlend);
    r.destBlend = RS(kRsDestBlend);
    r.fillMode = RS(kRsFillMode);
    return r;
  }
};

class FakeDirect3D : public Direct3D {
 public:
  // The slot is optional. It is overwritten at each successful creation, and its pointer is valid
  // only while the device's owner keeps the device.
  explicit FakeDirect3D(FakeDevice3D** slot = nullptr) : mSlot(slot) {}
  Result3D GetAdapterDisplayMode(DisplayMode3D* mode) override {
    *mode = DisplayMode3D();
    mode->format = Format3D::X8R8G8B8;
    return kOk3D;
  }
  Result3D CreateDevice(const PresentParameters3D& params, std::unique_ptr<Device3D>* out) override {
    // Kept before the failure check so that the parameters of a refused attempt can be inspected
    // as well.
    lastParams = params;
    if (fail) return kErrNotAvailable3D;
    auto d = std::make_unique<FakeDevice3D>();
    // Copied once at creation, so a test must set caps here before the device is made.
    d->caps = caps;
    if (mSlot) *mSlot = d.get();
    *out = std::move(d);
    return kOk3D;
  }
  Caps3D caps{4096, 4096, 0};
  bool fail = false;
  PresentParameters3D lastParams;

 private:
  FakeDevice3D** mSlot;
};

// The application as the 3-D path sees it: images register with it and their 3-D data goes
// to the interface; device failures are kept like the registry would keep them.
class D3DTestHost : public Nimb::ImageHost, public Nimb::D3DHost {
 public:
  // The hosts are global, so only one of these may live at a time: destroying a second one would
  // clear the registration of the first.
  D3DTestHost() {
    Nimb::SetImageHost(this);
    Nimb::SetD3DHost(this);
  }
  ~D3DTestHost() override {
    Nimb::SetImageHost(nullptr);
    Nimb::SetD3DHost(nullptr);
  }
  void RemoveMemoryImage(Nimb::MemoryImage* image) override {
    if (d3d) d3d->ForgetImage(image);
  }
  void RemoveImageFromDisplay(Nimb::MemoryImage* image) override {
    if (d3d) d3d->RemoveImageTexture(image);
  }
  // With software set this answers false while CurrentD3DInterface still returns the interface, so
  // the two can be tested apart.
  bool Is3DAccelerated() override { return d3d != nullptr && !software; }
  bool CopyTextureToBits(Nimb::MemoryImage* image) override { return d3d && d3d->CopyTextureToBits(image); }
  bool IsMinimized() override { return minimized; }
  bool IsWireframe() override { return wireframe; }
  void AddTriangles(int n) override { triangles += n; }
  void AddDrawCalls(int n) override { drawCalls += n; }
  Nimb::D3DInterface* CurrentD3DInterface() override { return d3d; }
  void RegistryWriteString(const std::string& path, const std::string& value) override { registry[path] = value; }

  // Not owned. While it is null, image events are dropped and CopyTextureToBits returns false.
  Nimb::D3DInterface* d3d = nullptr;
  bool software = false;  // the display draws in software although a 3-D interface exists
  bool minimized = false;
  bool wireframe = false;
  int triangles = 0, drawCalls = 0;
  std::map<std::string, std::string> registry;
};

}  // namespace gfxtest
