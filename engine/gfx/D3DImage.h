/*
 * Declares the overrides that redirect drawing from memory to the device, all resting on one
 * interface pointer. Each operation obtains that pointer through Ready() and gives up when it
 * yields null, so an image may exist before its device does or after it is gone. ReInit swaps the
 * pointer without touching the rest of the image.
 */
#pragma once
// A memory image whose own drawing (everything drawn into it) is done by the 3-D device
// instead of the software blitters. Only ever made as the base of a render-target image.
#include "engine/gfx/MemoryImage.h"

namespace Nimb {

class D3DInterface;

class D3DImage : public MemoryImage {
 public:
  // Stores the interface without taking ownership; null is accepted and leaves drawing without
  // effect.
  D3DImage(ImageHost* app, D3DInterface* d3d);
  ~D3DImage() override;

  // Answers false when there is no device to draw with, true once the call has been handed on.
  bool PolyFill3D(const Point* points, int count, const Rect* clip, const Color& color, int drawMode, int tx,
                  int ty) override;
  void FillRect(const Rect& rect, const Color& color, int drawMode) override;
  void DrawLine(double x1, double y1, double x2, double y2, const Color& color, int drawMode) override;
  // Draws exactly as DrawLine does.
  void DrawLineAA(double x1, double y1, double x2, double y2, const Color& color, int drawMode) override;
  void Blt(Image* src, int x, int y, const Rect& srcRect, const Color& color, int drawMode) override;
  void BltPieces(Image* src, const PlacedPiece* pieces, int count, const Color& color, int drawMode) override;
  void BltF(Image* src, float x, float y, const Rect& srcRect, const Rect& clip, const Color& color,
            int drawMode) override;
  void BltRotated(Image* src, float x, float y, const Rect& srcRect, const Rect& clip, const Color& color,
                  int drawMode, double angle, float centerX, float centerY) override;
  void StretchBlt(Image* src, const Rect& destRect, const Rect& srcRect, const Rect& clip, const Color& color,
                  int drawMode, bool fastStretch) override;
  void BltMatrix(Image* src, float x, float y, const Matrix3& matrix, const Rect& clip, const Color& color,
                 int drawMode, const Rect& srcRect, bool linearBlend) override;
  void BltMatrices(Image* src, const PlacedCopy* copies, int count, float x, float y, const Rect& clip, bool tinted,
                   int drawMode, const Rect& srcRect, bool linearBlend) override;
  // The clip is ignored in this and the 3D variant.
  void BltTrianglesTex(Image* texture, const TriVertex (*triangles)[3], int count, const Rect& clip,
                       const Color& color, int drawMode, float tx, float ty, bool linearBlend) override;
  void BltTrianglesTex3D(Image* texture, const TriVertex (*triangles)[3], int count, const Rect& clip,
                         const Color& color, int drawMode, float tx, float ty, bool linearBlend) override;
  void BltMirror(Image* src, int x, int y, const Rect& srcRect, const Color& color, int drawMode) override;
  void StretchBltMirror(Image* src, const Rect& destRect, const Rect& srcRect, const Rect& clip, const Color& color,
                        int drawMode, bool fastStretch) override;
  // Fetches the interface again from the application's host, for use after that has changed.
  void ReInit() override;

  // The stored pointer as it is, without the device test that Ready() makes, so it can be null or
  // have no device.
  D3DInterface* GetD3D() const { return mD3D; }

 protected:
  // The interface to draw through, or null when it has no device.
  D3DInterface* Ready() const;

  // Not owned; replaced by ReInit.
  D3DInterface* mD3D;
};

}  // namespace Nimb
