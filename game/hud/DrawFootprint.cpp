/*
 * Turns draw calls into a reached box and a running digest, without writing a pixel. The overrides
 * work out a box and lead to note_, directly or through note_matrix_ or note_everywhere_; it mixes
 * the call, source and values, then joins the box, cut to the image, to the one so far. To compare
 * two frames, call reset() before each and make the draws in the same order, as the digest depends
 * on it. The box may be larger than the pixels really touched, since filtered and turned draws are
 * rounded outwards.
 */
#include "game/hud/DrawFootprint.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/base/Matrix3.h"
#include "engine/gfx/Color.h"
#include "engine/gfx/PlacedCopy.h"

namespace zorel {
namespace green_vale {

namespace {

// Which call a draw was, so that two calls with the same values differ.
enum Call {
  kFillRect = 1, kDrawRect, kClearRect, kLine, kLineAA, kPolyFill, kScanLines, kCoverage, kBlt, kBltF, kRotated,
  kStretch, kMatrix, kMatrices, kTriangles, kTriangles3D, kMirror, kStretchMirror
};

// Filtered and turned pictures may touch a pixel past their exact edge.
constexpr int kMargin = 2;

Nimb::Rect Around(double left, double top, double right, double bottom) {
  // Rounds outwards, then adds the margin: 10.3 to 20.6 becomes 8 to 23, a width of 15. floor,
  // unlike a plain cast, also moves negative edges outwards: -0.5 gives -1, not 0.
  const int l = int(std::floor(left)) - kMargin, t = int(std::floor(top)) - kMargin;
  const int r = int(std::ceil(right)) + kMargin, b = int(std::ceil(bottom)) + kMargin;
  return Nimb::Rect(l, t, r - l, b - t);
}

Nimb::Rect Union(const Nimb::Rect& a, const Nimb::Rect& b) {
  // Both boxes must hold pixels. An empty one at (0, 0) would stretch the result to the corner,
  // which is why note_ tests empty_ before it calls this.
  const int l = std::min(a.x, b.x), t = std::min(a.y, b.y);
  const int r = std::max(a.x + a.width, b.x + b.width), bottom = std::max(a.y + a.height, b.y + b.height);
  return Nimb::Rect(l, t, r - l, bottom - t);
}

// The box of a source rectangle's corners through the matrix, taken both from its top-left
// and about its centre (the two ways matrix blits place a picture), at (x, y).
Nimb::Rect MatrixBox(const Nimb::Matrix3& m, float x, float y, const Nimb::Rect& src) {
  const float w = float(src.width), h = float(src.height);
  // Entries 0 and 1 are the edges measured from the top-left, 2 and 3 those about the centre. A
  // source 10 wide, unturned at x = 100, spans 100 to 110 one way and 95 to 105 the other, so the
  // box runs from 95 to 110 before the margin.
  const float xs[] = {0, w, -w / 2, w / 2}, ys[] = {0, h, -h / 2, h / 2};
  // Started inside out, so that the first corner sets them. A NaN corner loses the comparisons in
  // min and max and leaves them inside out, which the test after the loops catches.
  double left = 1e30, top = 1e30, right = -1e30, bottom = -1e30;
  for (int set = 0; set < 2; ++set)
    for (int i = 0; i < 2; ++i)
      for (int j = 0; j < 2; ++j) {
        const float px = xs[2 * set + i], py = ys[2 * set + j];
        // Only the matrix's first two rows place a corner. The third has no part in the box, but
        // note_matrix_ still mixes it into the digest.
        const double tx = double(m.m[0]) * px + m.m[1] * py + m.m[2] + x;
        const double ty = double(m.m[3]) * px + m.m[4] * py + m.m[5] + y;
        left = std::min(left, tx), right = std::max(right, tx);
        top = std::min(top, ty), bottom = std::max(bottom, ty);
      }
  // A matrix that is not a number reaches nowhere known: everywhere.
  if (!(right >= left) || !(bottom >= top) || std::fabs(left) > 1e8 || std::fabs(top) > 1e8 ||
      std::fabs(right) > 1e8 || std::fabs(bottom) > 1e8)
    return Nimb::Rect(-(1 << 28), -(1 << 28), 1 << 29, 1 << 29);
  // The bounds are within 1e8 either way here, so the conversions to int in Around cannot
  // overflow.
  return Around(left, top, right, bottom);
}

}  // namespace

DrawFootprint::DrawFootprint(int width, int height) {
  mWidth = width;
  mHeight = height;
}

// Leaves unfollowed_ running on purpose: restarted at each frame, a lone polygon fill would give
// the same digest every time and look unchanged.
void DrawFootprint::reset() {
  empty_ = true;
  box_ = Nimb::Rect();
  digest_ = 0;
}

// A digest of 0 means nothing has been mixed yet, and the first value replaces it with the
// starting constant. Each step works on the result of the last, so the same values in another
// order give another digest.
void DrawFootprint::mix_(uint64_t bits) {
  // FNV-1a over the value's eight bytes.
  if (digest_ == 0) digest_ = 1469598103934665603ull;
  for (int i = 0; i < 8; ++i) {
    // Bytes are taken by shifting, lowest first, so the machine's byte order plays no part.
    digest_ ^= (bits >> (8 * i)) & 0xFF;
    digest_ *= 1099511628211ull;
  }
}

void DrawFootprint::note_value(double value) {
  uint64_t bits = 0;
  // Copies the exact bits instead of converting, so 0.25 and 0.5 stay apart where a cast to an
  // integer would make both 0.
  std::memcpy(&bits, &value, sizeof bits);
  mix_(bits);
}

void DrawFootprint::note_(const Nimb::Rect& box, int call, const void* source, std::initializer_list<double> values) {
  mix_(uint64_t(call));
  // The picture counts by its address; its pixels are not read.
  mix_(uint64_t(reinterpret_cast<uintptr_t>(source)));
  for (double v : values) note_value(v);
  // The mixing comes before this cut, so a draw wholly outside the image or its clip still changes
  // the digest, while the box and empty() stay as they were.
  const Nimb::Rect cut = box.Intersection(Nimb::Rect(0, 0, mWidth, mHeight));
  if (cut.width <= 0 || cut.height <= 0) return;
  box_ = empty_ ? cut : Union(box_, cut);
  empty_ = false;
}

void DrawFootprint::note_everywhere_(int call) {
  // The count is mixed in as a value: the first such draw adds 1, the next 2, so no two frames
  // with one agree by repeating the same arguments.
  note_(Nimb::Rect(0, 0, mWidth, mHeight), call, nullptr, {double(++unfollowed_)});
}

void DrawFootprint::note_matrix_(int call, Nimb::Image* src, float x, float y, const Nimb::Matrix3& m,
                                 const Nimb::Rect& clip, const Nimb::Color& color, int drawMode,
                                 const Nimb::Rect& srcRect, bool linearBlend) {
  // The clip is applied after the margin, so the margin cannot carry the box past it. The clip's
  // own values are mixed too: moving it changes the digest even where the box stays the same.
  note_(MatrixBox(m, x, y, srcRect).Intersection(clip), call, src,
        {x, y, m.m[0], m.m[1], m.m[2], m.m[3], m.m[4], m.m[5], m.m[6], m.m[7], m.m[8], double(clip.x), double(clip.y),
         double(clip.width), double(clip.height), double(color.ToInt()), double(drawMode), double(srcRect.x),
         double(srcRect.y), double(srcRect.width), double(srcRect.height), double(linearBlend)});
}

void DrawFootprint::FillRect(const Nimb::Rect& r, const Nimb::Color& color, int drawMode) {
  note_(r, kFillRect, nullptr,
        {double(r.x), double(r.y), double(r.width), double(r.height), double(color.ToInt()), double(drawMode)});
}

void DrawFootprint::DrawRect(const Nimb::Rect& r, const Nimb::Color& color, int drawMode) {
  // The outline's right and bottom lines lie at x + width and y + height, so the box is one larger
  // each way: a width of 5 at x = 10 reaches columns 10 to 15.
  note_(Nimb::Rect(r.x, r.y, r.width + 1, r.height + 1), kDrawRect, nullptr,
        {double(r.x), double(r.y), double(r.width), double(r.height), double(color.ToInt()), double(drawMode)});
}

void DrawFootprint::ClearRect(const Nimb::Rect& r) {
  note_(r, kClearRect, nullptr, {double(r.x), double(r.y), double(r.width), double(r.height)});
}

void DrawFootprint::DrawLine(double x1, double y1, double x2, double y2, const Nimb::Color& color, int drawMode) {
  // The ends may come in either order, so they are sorted for the box. The digest keeps them as
  // given, and a line drawn backwards counts as a different one.
  note_(Around(std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)), kLine, nullptr,
        {x1, y1, x2, y2, double(color.ToInt()), double(drawMode)});
}

void DrawFootprint::DrawLineAA(double x1, double y1, double x2, double y2, const Nimb::Color& color, int drawMode) {
  note_(Around(std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)), kLineAA, nullptr,
        {x1, y1, x2, y2, double(color.ToInt()), double(drawMode)});
}

bool DrawFootprint::PolyFill3D(const Nimb::Point*, int, const Nimb::Rect*, const Nimb::Color&, int, int, int) {
  note_everywhere_(kPolyFill);
  return true;
}

void DrawFootprint::FillScanLines(const Nimb::Span*, int, const Nimb::Color&, int) { note_everywhere_(kScanLines); }

void DrawFootprint::FillScanLinesWithCoverage(const Nimb::Span*, int, const Nimb::Color&, int, const uint8_t*, int, int,
                                              int, int) {
  note_everywhere_(kCoverage);
}

void DrawFootprint::Blt(Nimb::Image* src, int x, int y, const Nimb::Rect& s, const Nimb::Color& color, int drawMode) {
  // Whole-pixel placement at the source's own size: the box is exact and needs no margin.
  note_(Nimb::Rect(x, y, s.width, s.height), kBlt, src,
        {double(x), double(y), double(s.x), double(s.y), double(s.width), double(s.height), double(color.ToInt()),
         double(drawMode)});
}

void DrawFootprint::BltF(Nimb::Image* src, float x, float y, const Nimb::Rect& s, const Nimb::Rect& clip,
                         const Nimb::Color& color, int drawMode) {
  // The position may lie between pixels, so the box is rounded outwards before the clip cuts it.
  note_(Around(x, y, x + float(s.width), y + float(s.height)).Intersection(clip), kBltF, src,
        {x, y, double(s.x), double(s.y), double(s.width), double(s.height), double(clip.x), double(clip.y),
         double(clip.width), double(clip.height), double(color.ToInt()), double(drawMode)});
}

void DrawFootprint::BltRotated(Nimb::Image* src, float x, float y, const Nimb::Rect& s, const Nimb::Rect& clip,
                               const Nimb::Color& color, int drawMode, double angle, float centerX, float centerY) {
  // Turned about (x + centerX, y + centerY): within the distance of its farthest corner.
  const double cx = double(x) + centerX, cy = double(y) + centerY;
  // The farther of the two sides from the turning point, which may also lie outside the picture:
  // centerX = -5 with a width of 10 gives 15.
  const double dx = std::max(std::fabs(double(centerX)), std::fabs(double(s.width) - centerX));
  const double dy = std::max(std::fabs(double(centerY)), std::fabs(double(s.height) - centerY));
  // The radius holds for any angle, so the box does not depend on it, though the digest does. A 10
  // x 10 picture turned about its middle reaches about 7.07 each way.
  const double reach = std::sqrt(dx * dx + dy * dy);
  note_(Around(cx - reach, cy - reach, cx + reach, cy + reach).Intersection(clip), kRotated, src,
        {x, y, double(s.x), double(s.y), double(s.width), double(s.height), double(clip.x), double(clip.y),
         double(clip.width), double(clip.height), double(color.ToInt()), double(drawMode), angle, centerX, centerY});
}

void DrawFootprint::StretchBlt(Nimb::Image* src, const Nimb::Rect& d, const Nimb::Rect& s, const Nimb::Rect& clip,
                               const Nimb::Color& color, int drawMode, bool fastStretch) {
  // The box comes from the destination alone; the source rectangle only matters to the digest.
  note_(Around(d.x, d.y, d.x + d.width, d.y + d.height).Intersection(clip), kStretch, src,
        {double(d.x), double(d.y), double(d.width), double(d.height), double(s.x), double(s.y), double(s.width),
         double(s.height), double(clip.x), double(clip.y), double(clip.width), double(clip.height),
         double(color.ToInt()), double(drawMode), double(fastStretch)});
}

void DrawFootprint::BltMatrix(Nimb::Image* src, float x, float y, const Nimb::Matrix3& matrix, const Nimb::Rect& clip,
                              const Nimb::Color& color, int drawMode, const Nimb::Rect& srcRect, bool linearBlend) {
  note_matrix_(kMatrix, src, x, y, matrix, clip, color, drawMode, srcRect, linearBlend);
}

void DrawFootprint::BltMatrices(Nimb::Image* src, const Nimb::PlacedCopy* copies, int count, float x, float y,
                                const Nimb::Rect& clip, bool tinted, int drawMode, const Nimb::Rect& srcRect,
                                bool linearBlend) {
  // Each copy is noted by itself, so the box grows to hold them all and their order counts.
  // Untinted copies pass white, which keeps their unused colours out of the digest. A count of 0
  // notes nothing, not even the call.
  for (int i = 0; i < count; ++i)
    note_matrix_(kMatrices, src, x + copies[i].x, y + copies[i].y, copies[i].matrix, clip,
                 tinted ? copies[i].color : Nimb::Color::White, drawMode, srcRect, linearBlend);
}

void DrawFootprint::BltTrianglesTex(Nimb::Image*, const Nimb::TriVertex (*)[3], int, const Nimb::Rect&,
                                    const Nimb::Color&, int, float, float, bool) {
  note_everywhere_(kTriangles);
}

void DrawFootprint::BltTrianglesTex3D(Nimb::Image*, const Nimb::TriVertex (*)[3], int, const Nimb::Rect&,
                                      const Nimb::Color&, int, float, float, bool) {
  note_everywhere_(kTriangles3D);
}

void DrawFootprint::BltMirror(Nimb::Image* src, int x, int y, const Nimb::Rect& s, const Nimb::Color& color,
                              int drawMode) {
  // Mirroring swaps pixels within the same rectangle, so the box matches Blt's and only the call
  // number sets the two apart.
  note_(Nimb::Rect(x, y, s.width, s.height), kMirror, src,
        {double(x), double(y), double(s.x), double(s.y), double(s.width), double(s.height), double(color.ToInt()),
         double(drawMode)});
}

void DrawFootprint::StretchBltMirror(Nimb::Image* src, const Nimb::Rect& d, const Nimb::Rect& s,
                                     const Nimb::Rect& clip, const Nimb::Color& color, int drawMode,
                                     bool fastStretch) {
  note_(Around(d.x, d.y, d.x + d.width, d.y + d.height).Intersection(clip), kStretchMirror, src,
        {double(d.x), double(d.y), double(d.width), double(d.height), double(s.x), double(s.y), double(s.width),
         double(s.height), double(clip.x), double(clip.y), double(clip.width), double(clip.height),
         double(color.ToInt()), double(drawMode), double(fastStretch)});
}

}  // namespace green_vale
}  // namespace zorel
