#pragma once
// The engine's 3-D path: it holds the device of our small 3-D layer and draws images,
// rectangles, lines, polygons and textured triangles through it, keeps the textures made from
// memory images and every other device object it made, and ends each frame.
#include <cstdint>
#include <list>
#include <memory>
#include <set>
#include <vector>

#include "engine/base/Matrix3.h"
#include "engine/gfx/Color.h"
#include "engine/gfx/D3DVertex.h"
#include "engine/gfx/DrawCut.h"
#include "engine/gfx/PlacedCopy.h"
#include "engine/gfx/PlacedPiece.h"
#include "engine/gfx/Rect.h"
#include "engine/gfx/TriVertex.h"
#include "platform/Device3D.h"

namespace Nimb {

class Graphics;
class Image;
class MemoryImage;
class RTImage;
class Resource;
class VertexBuffer;
struct TextureData;

// Where the texture coordinates of a triangle draw go: each set is scaled, then offset.
struct TexCoordMapping {
  float offsetU0 = 0, offsetV0 = 0, scaleU0 = 1, scaleV0 = 1;
  float offsetU1 = 0, offsetV1 = 0, scaleU1 = 1, scaleV1 = 1;
};

class D3DInterface {
 public:
  // Takes the object devices are made from; by default the OpenGL one.
  D3DInterface();
  explicit D3DInterface(std::unique_ptr<platform::Direct3D> d3d);
  D3DInterface(const D3DInterface&) = delete;
  D3DInterface& operator=(const D3DInterface&) = delete;
  virtual ~D3DInterface();

  // --- Device (start-up, states). ---
  // Starts the device for the window (0 for none) with a back buffer of width x height.
  bool Init(uint32_t window, int width, int height, bool windowed);
  bool CreateDevice();
  platform::Result3D SetupViewport();
  // The states that follow a drawing context (null: the defaults of a draw without one).
  bool Setup3DState(Graphics* g);
  // Setup3DState, then once per scene the fixed states; every draw calls it first.
  bool PreDraw(Graphics* g);

  // --- Textured drawing. ---
  void SetupDrawMode(int drawMode, Graphics* g);
  static void SetTextureFilter(platform::Device3D* device, bool linear);
  // The last filter set on sampler 0: 0 point, 1 linear.
  static int GetTextureFilterCache();
  static void ResetTextureFilterCache();
  void Blt(Image* src, float x, float y, const Rect& srcRect, const Color& color, int drawMode, Graphics* g,
           bool linear);
  void BltTransformed(Image* src, const Rect* clip, const Color& color, int drawMode, const Rect& srcRect,
                      const Matrix3& matrix, bool linear, Graphics* g, float x, float y, bool center);
  // BltTransformed (centred) for each copy at (x + copy x, y + copy y), tinted by the copy's
  // colour (or white), with the states set once and the copies' quads sent in one draw.
  void BltTransformedCopies(Image* src, const Rect& clip, int drawMode, const Rect& srcRect, const PlacedCopy* copies,
                            int count, float x, float y, bool tinted, bool linear, Graphics* g);
  // Blt (point sampled) of each piece, cut to the target already, with the states set once and
  // every piece that lies within one texture sent in one draw.
  void BltPieces(Image* src, const PlacedPiece* pieces, int count, const Color& color, int drawMode, Graphics* g);
  // Room for the pieces of a BltPieces call, kept for the next.
  std::vector<PlacedPiece>& PieceScratch() { return mPieces; }
  void BltMirror(Image* src, float x, float y, const Rect& srcRect, const Color& color, int drawMode, Graphics* g,
                 bool linear);
  void BltClipF(Image* src, float x, float y, const Rect& srcRect, const Rect& clip, const Color& color, int drawMode,
                Graphics* g);
  void StretchBlt(Image* src, const Rect& destRect, const Rect& srcRect, const Rect* clip, const Color& color,
                  int drawMode, bool fastStretch, Graphics* g, bool mirror);
  void BltRotated(Image* src, float x, float y, const Rect& srcRect, const Color& color, int drawMode, double angle,
                  float centerX, float centerY, const Rect* clip, Graphics* g);

  // --- Untextured drawing, scenes, frames. ---
  void FillRect(const Rect& rect, const Color& color, int drawMode, Graphics* g);
  void DrawLine(double startX, double startY, double endX, double endY, const Color& color, int drawMode,
                Graphics* g);
  void FillPoly(const Point* points, int count, const Rect* clip, const Color& color, int drawMode, int tx, int ty,
                Graphics* g);
  void BeginScene();
  void EndScene();
  // Ends the frame's scene and presents; false while the device is lost or its reset failed.
  // The back buffer keeps its picture after a present, so a frame may draw only what changed.
  bool Flush();
  // Cuts every later draw into the back buffer to the parts (rectangles that do not overlap;
  // their pixels, as a software clip to each would), or lifts the cut (no parts). A draw into a
  // render-target image is not cut; a draw that lies wholly outside every part is not even
  // sent. False, and nothing cut, when the device cannot cut to that many parts at once.
  bool CutDrawing(const Rect* parts, int count);
  bool CutDrawing(const Rect* area) { return CutDrawing(area, area ? 1 : 0); }
  // True once after the back buffer lost the picture drawn into it (a new device, a reset, a
  // clear after a present): the next frame must be drawn whole.
  bool TakeLostFrame();
  // The picture drawn into the current target (the back buffer between frames) so far, read
  // back from the device into the image at the target's size, top row first; false when the
  // device cannot read it. Held-back draws go out first.
  bool ReadBackFrame(MemoryImage* image);
  // A pooled buffer of at least max(count, 10000) vertices that nobody holds locked.
  VertexBuffer* GetVertexBuffer(uint32_t fvf, uint32_t vertexSize, uint32_t count, uint32_t usage);
  void SetStreamSource(uint32_t stream, platform::VertexBuffer3D* buffer, uint32_t stride, uint32_t offset);

  // --- Textured triangles. ---
  void DrawTrianglesTex(const TriVertex (*triangles)[3], int count, const Color& color, int drawMode, Image* texture,
                        Graphics* g, float tx, float ty, bool linear, const TexCoordMapping& mapping);
  void DrawTrianglesTex3D(const TriVertex (*triangles)[3], int count, const Color& color, int drawMode,
                          Image* texture, Graphics* g, float tx, float ty, bool linear,
                          const TexCoordMapping& mapping);

  // --- Device objects. ---
  bool CreateImageTexture(MemoryImage* image);
  void RemoveImageTexture(MemoryImage* image);
  // Drops the image's textures without keeping its pixels (the image is going away).
  void ForgetImage(MemoryImage* image);
  bool CopyTextureToBits(MemoryImage* image);
  // Ends a round of drawing (the time between two calls). The textures of plain memory images
  // whose source makes their pixels again and that were drawn in none of the last
  // kRoundsKeptUndrawn rounds go (their next draw makes them again from the source): pictures
  // of a place left behind would otherwise hold their textures for the rest of the run.
  // Returns the bytes of texels given back.
  size_t EndDrawingRound();
  static constexpr int kRoundsKeptUndrawn = 2;
  void AddRTImage(RTImage* image);
  void RemoveRTImage(RTImage* image);
  void AddResource(Resource* resource);
  void RemoveResource(Resource* resource);
  void ReleaseDeviceObjects();
  void Cleanup();

  platform::Device3D* GetDevice() const { return mD3DDevice.get(); }
  bool HasDevice() const { return mD3DDevice != nullptr; }
  bool IsInScene() const { return mSceneBegun; }
  int GetSceneDepth() const { return mSceneDepth; }
  int GetClearFrames() const { return mClearFrames; }
  const std::set<MemoryImage*>& GetImageSet() const { return mImageSet; }
  const std::set<RTImage*>& GetRTImageSet() const { return mRTImageSet; }
  const std::list<Resource*>& GetResources() const { return mResources; }
  const std::list<std::shared_ptr<VertexBuffer>>& GetVertexBufferPool() const { return mVertexBufferPool; }
  const platform::PresentParameters3D& GetPresentParameters() const { return mPresentParams; }

  // 2-D transforms pushed by the application; while one is pushed, blits are drawn through the
  // top one.
  std::vector<Matrix3> transformStack;
  uint32_t mWindow = 0;
  int mWidth = 640;
  int mHeight = 480;
  int mClearFrames = 0;
  bool mLostFrame = false;
  int mSceneDepth = 0;
  bool mSceneBegun = false;
  bool mIsWindowed = true;

 private:
  // The states of a textured draw of the image, its texture made; the image as a memory image,
  // or null when it cannot be drawn.
  MemoryImage* PrepareDraw(Image* src, int drawMode, bool linear, Graphics* g);
  // The same with clamped coordinates.
  MemoryImage* PrepareClampedDraw(Image* src, int drawMode, bool linear, Graphics* g);
  // A render-target picture its owner declared opaque (SetImageMode without transparent or
  // translucent pixels), drawn untinted at whole pixels with the normal blend, lands as its
  // pixels stand: the device copies them instead of drawing them through a shader. True when
  // so done (or when nothing may be drawn now); false leaves the blit to be drawn.
  bool CopyOpaqueTarget(Image* src, float x, float y, const Rect& srcRect, const Color& color, int drawMode,
                        Graphics* g);
  // Whether a draw into the box lies wholly outside the parts the back buffer is cut to, and
  // so is passed over; its picture (if any) still counts as drawn this round, being on screen.
  bool CutAway(const VertexBox& box, Image* picture);
  // The cut for the quads of one draw into the current target.
  CutTest PieceCut();
  // Gives an image whose pixels were given up for its textures its pixels back from them, so
  // that dropping the textures never leaves it blank.
  void KeepPixels(MemoryImage* image);

  std::unique_ptr<platform::Direct3D> mD3D;
  std::unique_ptr<platform::Device3D> mD3DDevice;
  platform::Viewport3D mD3DViewport;
  platform::PresentParameters3D mPresentParams;
  std::set<MemoryImage*> mImageSet;
  std::set<RTImage*> mRTImageSet;
  std::list<Resource*> mResources;
  std::list<std::shared_ptr<VertexBuffer>> mVertexBufferPool;
  int mDrawingRound = 0;
  std::vector<D3DTLVERTEX> mCopyVertices;  // the triangles of a batch of copies, kept for the next
  std::vector<PlacedPiece> mPieces;
  DrawCut mCut;
};

// Packs a colour into the device's 0xAARRGGBB word, without clamping.
inline uint32_t PackColor(const Color& c) {
  return (uint32_t(c.alpha) << 24) | (uint32_t(c.red) << 16) | (uint32_t(c.green) << 8) | uint32_t(c.blue);
}

}  // namespace Nimb
