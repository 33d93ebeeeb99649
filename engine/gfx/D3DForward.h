#pragma once
// The drawing operations of an image drawn by the 3-D device (a render target, or the screen
// in 3-D mode), handed to the interface with the image's drawing context: sources linked into
// a shared texture are replaced by their texture, and plain blits are cut to the image.
#include "engine/gfx/Image.h"

namespace Nimb {

class D3DInterface;
class Graphics;

namespace d3dforward {

void PolyFill3D(D3DInterface* d3d, Graphics* g, const Point* points, int count, const Rect* clip, const Color& color,
                int drawMode, int tx, int ty);
void FillRect(D3DInterface* d3d, Graphics* g, const Rect& rect, const Color& color, int drawMode);
void DrawLine(D3DInterface* d3d, Graphics* g, double x1, double y1, double x2, double y2, const Color& color,
              int drawMode);
// The destination is width x height: the blit is cut to it.
void Blt(D3DInterface* d3d, Graphics* g, int width, int height, Image* src, int x, int y, const Rect& srcRect,
         const Color& color, int drawMode);
// Blt of each piece, cut to the target, in one draw (see Image::BltPieces).
void BltPieces(D3DInterface* d3d, Graphics* g, int width, int height, Image* src, const PlacedPiece* pieces, int count,
               const Color& color, int drawMode);
void BltF(D3DInterface* d3d, Graphics* g, Image* src, float x, float y, const Rect& srcRect, const Rect& clip,
          const Color& color, int drawMode);
void BltRotated(D3DInterface* d3d, Graphics* g, Image* src, float x, float y, const Rect& srcRect, const Rect& clip,
                const Color& color, int drawMode, double angle, float centerX, float centerY);
void StretchBlt(D3DInterface* d3d, Graphics* g, Image* src, const Rect& destRect, const Rect& srcRect,
                const Rect& clip, const Color& color, int drawMode, bool fastStretch, bool mirror);
void BltMirror(D3DInterface* d3d, Graphics* g, Image* src, int x, int y, const Rect& srcRect, const Color& color,
               int drawMode);
void BltMatrix(D3DInterface* d3d, Graphics* g, Image* src, float x, float y, const Matrix3& matrix, const Rect& clip,
               const Color& color, int drawMode, const Rect& srcRect, bool linearBlend);
// The copies of one source in one draw (see Image::BltMatrices).
void BltMatrices(D3DInterface* d3d, Graphics* g, Image* src, const PlacedCopy* copies, int count, float x, float y,
                 const Rect& clip, bool tinted, int drawMode, const Rect& srcRect, bool linearBlend);
void BltTrianglesTex(D3DInterface* d3d, Graphics* g, Image* texture, const TriVertex (*triangles)[3], int count,
                     const Color& color, int drawMode, float tx, float ty, bool linearBlend, bool model3D);

}  // namespace d3dforward
}  // namespace Nimb
