#pragma once
// A memory image as the 3-D device draws it: a grid of pieces, each piece one texture holding
// part of the image's pixels in one of three texel formats. The record is remade when the image
// changes size, format or flags and refilled when its pixels change.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/base/Matrix3.h"
#include "engine/gfx/D3DInterface.h"
#include "engine/gfx/Rect.h"
#include "engine/gfx/TriVertex.h"
#include "platform/Device3D.h"

namespace Nimb {

class Graphics;
class MemoryImage;

struct TexturePiece {
  std::shared_ptr<platform::Texture3D> mTexture;
  int mWidth = 0;
  int mHeight = 0;
};

// Copies of one source drawn in one go: each centred at (x + copy x, y + copy y) through its
// matrix, then through the placement (a pushed transform) when there is one, tinted by its
// colour or, untinted, white.
struct CopyBatch {
  const PlacedCopy* copies = nullptr;
  int count = 0;
  float x = 0, y = 0;
  bool tinted = true;
  const Matrix3* placement = nullptr;
};

struct TextureData {
  std::vector<TexturePiece> mTextures;  // row-major, columns x rows
  int mWidth = 0;
  int mHeight = 0;
  int mTexVecWidth = 0;   // columns
  int mTexVecHeight = 0;  // rows
  int mTexPieceWidth = 64;
  int mTexPieceHeight = 64;
  int mChangeCount = 0;
  int mTexMemSize = 0;
  float mMaxTotalU = 0;
  float mMaxTotalV = 0;
  int mPixelFormat = 0;
  int mImageFlags = 0;
  bool mPremultipliedAlpha = false;
  int mDrawnInRound = 0;  // D3DInterface's round of the last draw from the texture

  TextureData() = default;
  TextureData(const TextureData&) = delete;
  TextureData& operator=(const TextureData&) = delete;
  ~TextureData();

  void ReleaseTextures();
  void PlanPieces(MemoryImage* image);
  void CreateTextures(MemoryImage* image, platform::Device3D* device);
  void Refresh(MemoryImage* image, platform::Device3D* device);
  // The texture of the piece holding image point (x, y); width and height are cut to the part
  // of the request inside that piece, the coordinates give that part within the texture.
  platform::Texture3D* GetPieceTexture(int x, int y, int& width, int& height, float& u1, float& v1, float& u2,
                                       float& v2) const;

  // Piece walkers of the blits and the triangle draws.
  // The blits pass over each piece's quad that the cut (if any) cuts away.
  void Blt(platform::Device3D* device, float x, float y, const Rect& rect, const Color& color, const CutTest& cut = {});
  // Blt of each piece. Pieces within one texture piece, in a row of the same texture, go out as
  // one triangle list built in vertices; a piece over several, as its own blit.
  void BltPieces(platform::Device3D* device, const PlacedPiece* pieces, int count, const Color& color,
                 std::vector<D3DTLVERTEX>& vertices);
  void BltTransformed(platform::Device3D* device, const Matrix3& matrix, const Rect& rect, const Color& color,
                      const Rect* clip, float x, float y, bool center, const CutTest& cut = {});
  // BltTransformed (centred, cut to the clip) of every copy. A source within one piece goes out
  // as one triangle list built in vertices; a source over several pieces, copy by copy.
  void BltTransformedCopies(platform::Device3D* device, const CopyBatch& batch, const Rect& rect, const Rect& clip,
                            std::vector<D3DTLVERTEX>& vertices);
  void BltTriangles(D3DInterface* d3d, platform::Device3D* device, const TriVertex (*triangles)[3], int count,
                    uint32_t color, Graphics* g, float tx, float ty, const TexCoordMapping& mapping);
  void BltTriangles3D(platform::Device3D* device, const TriVertex (*triangles)[3], int count, uint32_t color,
                      Graphics* g, float tx, float ty, const TexCoordMapping& mapping);
};

// A texture of the given size in one of the format codes, or null.
std::shared_ptr<platform::Texture3D> CreateTexture(platform::Device3D* device, int width, int height, int formatCode);
// Uploads the image's pixels from (x, y) into a texture of tw x th, repeating the last column
// and row into one pad texel where the texture is larger than the part.
void CopyImageToTexture(platform::Texture3D* texture, MemoryImage* image, int x, int y, int tw, int th,
                        int formatCode);
platform::Format3D FormatCodeToD3D(int formatCode);

}  // namespace Nimb
