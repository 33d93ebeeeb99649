#pragma once
// An image that draws nothing: it notes the pixels the draws made into it would reach and a
// digest of what they were (the call, the source picture and every argument). The field draws
// each of its objects into one to learn whether the object's look changed since the last frame
// and where, so that a frame redraws only the pixels that changed. Draws whose pixels it does
// not follow (scan lines, triangles, polygons) reach the whole image and count as changed every
// time.
#include <cstdint>
#include <initializer_list>

#include "engine/gfx/Image.h"
#include "engine/gfx/Rect.h"

namespace zorel {
namespace green_vale {

class DrawFootprint : public Nimb::Image {
 public:
  DrawFootprint(int width, int height);

  // Forgets the draws noted so far.
  void reset();
  bool empty() const { return empty_; }
  // The pixels the draws reach (when not empty).
  const Nimb::Rect& box() const { return box_; }
  uint64_t digest() const { return digest_; }
  // Mixes a value of the caller's into the digest (an object's depth key).
  void note_value(double value);

  void FillRect(const Nimb::Rect& rect, const Nimb::Color& color, int drawMode) override;
  void DrawRect(const Nimb::Rect& rect, const Nimb::Color& color, int drawMode) override;
  void ClearRect(const Nimb::Rect& rect) override;
  void DrawLine(double x1, double y1, double x2, double y2, const Nimb::Color& color, int drawMode) override;
  void DrawLineAA(double x1, double y1, double x2, double y2, const Nimb::Color& color, int drawMode) override;
  bool PolyFill3D(const Nimb::Point* points, int count, const Nimb::Rect* clip, const Nimb::Color& color,
                  int drawMode, int tx, int ty) override;
  void FillScanLines(const Nimb::Span* spans, int count, const Nimb::Color& color, int drawMode) override;
  void FillScanLinesWithCoverage(const Nimb::Span* spans, int count, const Nimb::Color& color, int drawMode,
                                 const uint8_t* coverage, int coverX, int coverY, int coverPitch,
                                 int coverHeight) override;
  void Blt(Nimb::Image* src, int x, int y, const Nimb::Rect& srcRect, const Nimb::Color& color,
           int drawMode) override;
  void BltF(Nimb::Image* src, float x, float y, const Nimb::Rect& srcRect, const Nimb::Rect& clip,
            const Nimb::Color& color, int drawMode) override;
  void BltRotated(Nimb::Image* src, float x, float y, const Nimb::Rect& srcRect, const Nimb::Rect& clip,
                  const Nimb::Color& color, int drawMode, double angle, float centerX, float centerY) override;
  void StretchBlt(Nimb::Image* src, const Nimb::Rect& destRect, const Nimb::Rect& srcRect, const Nimb::Rect& clip,
                  const Nimb::Color& color, int drawMode, bool fastStretch) override;
  void BltMatrix(Nimb::Image* src, float x, float y, const Nimb::Matrix3& matrix, const Nimb::Rect& clip,
                 const Nimb::Color& color, int drawMode, const Nimb::Rect& srcRect, bool linearBlend) override;
  void BltMatrices(Nimb::Image* src, const Nimb::PlacedCopy* copies, int count, float x, float y,
                   const Nimb::Rect& clip, bool tinted, int drawMode, const Nimb::Rect& srcRect,
                   bool linearBlend) override;
  void BltTrianglesTex(Nimb::Image* texture, const Nimb::TriVertex (*triangles)[3], int count,
                       const Nimb::Rect& clip, const Nimb::Color& color, int drawMode, float tx, float ty,
                       bool linearBlend) override;
  void BltTrianglesTex3D(Nimb::Image* texture, const Nimb::TriVertex (*triangles)[3], int count,
                         const Nimb::Rect& clip, const Nimb::Color& color, int drawMode, float tx, float ty,
                         bool linearBlend) override;
  void BltMirror(Nimb::Image* src, int x, int y, const Nimb::Rect& srcRect, const Nimb::Color& color,
                 int drawMode) override;
  void StretchBltMirror(Nimb::Image* src, const Nimb::Rect& destRect, const Nimb::Rect& srcRect,
                        const Nimb::Rect& clip, const Nimb::Color& color, int drawMode, bool fastStretch) override;

 private:
  // A draw reaching `box` (cut to the image), described by its call, its source and values.
  void note_(const Nimb::Rect& box, int call, const void* source, std::initializer_list<double> values);
  // A draw whose pixels are not followed: the whole image, changed every time.
  void note_everywhere_(int call);
  // A source rectangle placed through a matrix at (x, y), cut to the clip.
  void note_matrix_(int call, Nimb::Image* src, float x, float y, const Nimb::Matrix3& matrix, const Nimb::Rect& clip,
                    const Nimb::Color& color, int drawMode, const Nimb::Rect& srcRect, bool linearBlend);
  void mix_(uint64_t bits);

  Nimb::Rect box_;
  bool empty_ = true;
  uint64_t digest_ = 0;
  uint64_t unfollowed_ = 0;  // draws not followed so far: each makes a new digest
};

}  // namespace green_vale
}  // namespace zorel
