#pragma once
// Convex polygons of device vertices and their clipping against axis-aligned boundaries, one
// boundary a pass, every vertex field interpolated at the cut. Small polygons live inside the
// object; larger ones move to the heap.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <new>

#include "engine/gfx/D3DVertex.h"

namespace Nimb {

// Vertex components a boundary can test.
constexpr int kClipX = 0;
constexpr int kClipY = 1;
constexpr int kClipZ = 2;
constexpr int kClipU = 3;
constexpr int kClipV = 4;

template <typename V>
class ClipPolygon {
 public:
  static constexpr int kInsideRoom = 100;

  ClipPolygon() = default;
  ClipPolygon(const ClipPolygon&) = delete;
  ClipPolygon& operator=(const ClipPolygon&) = delete;

  void Add(const V& v) {
    if (mCount == mCapacity) Reserve(2 * mCapacity);
    mData[mCount++] = v;
  }
  void Reserve(int n) {
    if (mCapacity >= n) return;
    std::unique_ptr<V[]> storage(new V[size_t(n)]);
    std::copy(mData, mData + mCount, storage.get());
    mHeap = std::move(storage);
    mData = mHeap.get();
    mCapacity = n;
  }
  void Assign(const ClipPolygon& other) {
    Reserve(other.mCount);
    mCount = other.mCount;
    std::copy(other.mData, other.mData + other.mCount, mData);
  }
  void Clear() { mCount = 0; }
  int Count() const { return mCount; }
  int Capacity() const { return mCapacity; }
  V* Data() { return mData; }
  const V* Data() const { return mData; }
  V& operator[](int i) { return mData[i]; }
  const V& operator[](int i) const { return mData[i]; }

 private:
  V mRoom[kInsideRoom];
  std::unique_ptr<V[]> mHeap;
  V* mData = mRoom;
  int mCount = 0;
  int mCapacity = kInsideRoom;
};

using TLPolygon = ClipPolygon<D3DTLVERTEX>;
using Polygon3D = ClipPolygon<Vertex3D>;

float ClipComponent(const D3DTLVERTEX& v, int component);
float ClipComponent(const Vertex3D& v, int component);

D3DTLVERTEX InterpolateVertex(const D3DTLVERTEX& a, const D3DTLVERTEX& b, float t);
Vertex3D InterpolateVertex(const Vertex3D& a, const Vertex3D& b, float t);

// One pass keeping component >= boundary; appends to the output.
template <typename V>
void ClipPolygonMin(int component, float boundary, const ClipPolygon<V>& in, ClipPolygon<V>& out) {
  const int n = in.Count();
  if (n < 2) return;
  for (int i = 0; i < n; ++i) {
    const V& prev = in[i == 0 ? n - 1 : i - 1];
    const V& cur = in[i];
    const float a = ClipComponent(prev, component), b = ClipComponent(cur, component);
    if (a < boundary) {
      if (b < boundary) continue;
      out.Add(InterpolateVertex(prev, cur, (boundary - a) / (b - a)));
      out.Add(cur);
    } else if (b < boundary) {
      out.Add(InterpolateVertex(prev, cur, (boundary - a) / (b - a)));
    } else {
      out.Add(cur);
    }
  }
}

// One pass keeping component < boundary; appends to the output.
template <typename V>
void ClipPolygonMax(int component, float boundary, const ClipPolygon<V>& in, ClipPolygon<V>& out) {
  const int n = in.Count();
  if (n < 2) return;
  for (int i = 0; i < n; ++i) {
    const V& prev = in[i == 0 ? n - 1 : i - 1];
    const V& cur = in[i];
    const float a = ClipComponent(prev, component), b = ClipComponent(cur, component);
    if (a >= boundary) {
      if (b >= boundary) continue;
      out.Add(InterpolateVertex(prev, cur, (boundary - a) / (b - a)));
      out.Add(cur);
    } else if (b >= boundary) {
      out.Add(InterpolateVertex(prev, cur, (boundary - a) / (b - a)));
    } else {
      out.Add(cur);
    }
  }
}

// Keeps the part with 0 <= tu1 < 1 and 0 <= tv1 < 1, in place.
template <typename V>
void ClipToPieceUV(ClipPolygon<V>& polygon) {
  ClipPolygon<V> work;
  work.Reserve(polygon.Count());
  ClipPolygonMin(kClipU, 0.0f, polygon, work);
  polygon.Clear();
  ClipPolygonMin(kClipV, 0.0f, work, polygon);
  work.Clear();
  ClipPolygonMax(kClipU, 1.0f, polygon, work);
  polygon.Clear();
  ClipPolygonMax(kClipV, 1.0f, work, polygon);
}

// Cuts the polygon to the rectangle (integer bounds as floats) into out.
void ClipPolygonToRect(int x, int y, int width, int height, const TLPolygon& polygon, TLPolygon& out);

}  // namespace Nimb

namespace platform {
class Device3D;
}

namespace Nimb {

class Rect;

// Clips the polygon to the rectangle and draws what is left as a triangle fan.
void ClipAndDrawPolygon(platform::Device3D* device, const Rect& clip, const TLPolygon& polygon);

}  // namespace Nimb
