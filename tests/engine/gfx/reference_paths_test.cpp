// The fast paths (packed channels, run-length skipping, streamed stretch buffers, vectorised rows)
// against plain transcriptions of the blit formulas, one channel at a time, on random pictures.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "GfxTestUtil.h"
#include "engine/gfx/MemoryImage.h"
#include "engine/gfx/PixelOps.h"
#include "engine/gfx/SaturationTable.h"

using gfxtest::MakeImage;
using gfxtest::Pixels;
using Nimb::Color;
using Nimb::FRect;
using Nimb::Rect;
using Words = std::vector<uint32_t>;

namespace {

std::string gfxtest_R(const Rect& r) {
  return std::to_string(r.x) + "," + std::to_string(r.y) + "," + std::to_string(r.width) + "," +
         std::to_string(r.height);
}

// On average a quarter of the words become opaque and a quarter fully transparent; the rest keep a
// random alpha. With opaque set, every word gets alpha 255.
Words RandomWords(std::mt19937& rng, size_t n, bool opaque) {
  Words w(n);
  for (uint32_t& v : w) {
    v = rng();
    const uint32_t kind = rng() % 4;  // plenty of fully transparent and opaque pixels
    if (opaque || kind == 0) v |= 0xFF000000;
    else if (kind == 1) v &= 0x00FFFFFF;
  }
  return w;
}

uint32_t Ch(uint32_t p, int shift) { return (p >> shift) & 0xFF; }

// --- blits, one pixel at a time --------------------------------------------------------------

uint32_t RefNormal(uint32_t d, uint32_t s, const Color& c, bool runLength) {
  // The run-length formula takes the destination as opaque and writes alpha 255. The weights a and
  // 256 - a add up to 256, so a = 128 mixes half and half. Red and blue share one multiplication,
  // and the mask drops the bits that spill between them.
  if (runLength) {
    const uint32_t a = s >> 24;
    if (a == 255) return s;
    if (a == 0) return d;
    return 0xFF000000 | (((((d & 0x00FF00FF) * (256 - a)) >> 8) + (((s & 0x00FF00FF) * a) >> 8)) & 0x00FF00FF) |
           (((((d & 0xFF00) * (256 - a)) >> 8) + (((s & 0xFF00) * a) >> 8)) & 0xFF00);
  }
  const bool tinted = c != Color::White;
  const uint32_t sa = s >> 24, da = d >> 24;
  // The tint's alpha scales the pixel's own: 128 under a tint alpha of 128 gives 128 x 128 / 255 =
  // 64. Returning on 0 also keeps n below from being 0 as a divisor.
  const uint32_t e = tinted ? (sa * uint32_t(c.alpha)) / 255 : sa;
  if (e == 0) return d;
  // n is the combined alpha and k the source's share of it. Over an opaque destination e = 128
  // gives n = 255, k = 128, j = 128; over a transparent one n = 128, k = 255, j = 1, so the colour
  // hidden there hardly counts.
  const uint32_t n = da + ((255 - da) * e) / 255, k = (e * 255) / n, j = 256 - k;
  uint32_t ch;
  if (!tinted) {
    ch = (((((d & 0x00FF00FF) * j) >> 8) + (((s & 0x00FF00FF) * k) >> 8)) & 0x00FF00FF) |
         (((((d & 0xFF00) * j) >> 8) + (((s & 0xFF00) * k) >> 8)) & 0xFF00);
  } else if (c.red == c.green && c.green == c.blue) {
    // A grey tint is applied before k, and red and blue are cut back to whole values in between,
    // while green is cut once at the end. The order of the cuts decides the lowest bit, so it must
    // stay as it is.
    const uint32_t cr = uint32_t(c.red);
    ch = (((((d & 0x00FF00FF) * j) >> 8) + (((((s & 0x00FF00FF) * cr) >> 8) & 0x00FF00FF) * k >> 8)) & 0x00FF00FF) |
         (((((d & 0xFF00) * j) >> 8) + (((s & 0xFF00) * cr * k) >> 16)) & 0xFF00);
  } else {
    // Red is shifted down between its two multiplications because 0xFF0000 x 255 x 255 does not
    // fit in 32 bits. Blue and green fit for factors up to 255 and are cut once.
    ch = (((((d & 0xFF) * j) >> 8) + (((s & 0xFF) * k * uint32_t(c.blue)) >> 16)) & 0xFF) |
         (((((d & 0xFF00) * j) >> 8) + (((s & 0xFF00) * k * uint32_t(c.green)) >> 16)) & 0xFF00) |
         (((((d & 0xFF0000) * j) >> 8) + (((((s & 0xFF0000) * k) >> 8) * uint32_t(c.red)) >> 8)) & 0xFF0000);
  }
  return (n << 24) | ch;
}

uint32_t RefAdditive(uint32_t d, uint32_t s, const Color& c, bool srcAlpha) {
  const uint8_t* sat = Nimb::GetSaturationTable();
  const uint32_t sa = s >> 24;
  uint32_t ar, ag, ab;
  if (c == Color::White) {
    ar = srcAlpha ? (Ch(s, 16) * sa) >> 8 : Ch(s, 16);
    ag = srcAlpha ? (Ch(s, 8) * sa) >> 8 : Ch(s, 8);
    ab = srcAlpha ? (Ch(s, 0) * sa) >> 8 : Ch(s, 0);
  } else {
    const uint32_t kr = uint32_t(c.alpha * c.red / 255), kg = uint32_t(c.alpha * c.green / 255),
                   kb = uint32_t(c.alpha * c.blue / 255);
    ar = srcAlpha ? (Ch(s, 16) * kr * sa) >> 16 : (Ch(s, 16) * kr) >> 8;
    ag = srcAlpha ? (Ch(s, 8) * kg * sa) >> 16 : (Ch(s, 8) * kg) >> 8;
    // Blue is cut to a whole value after the tint and again after the alpha, red and green once. A
    // channel of 3 with both factors 255 gives 765 >> 8 = 2, then 510 >> 8 = 1 here, but 195075 >>
    // 16 = 2 in the others.
    ab = srcAlpha ? (((Ch(s, 0) * kb) >> 8) * sa) >> 8 : (Ch(s, 0) * kb) >> 8;
  }
  return (d & 0xFF000000) | uint32_t(sat[Ch(d, 16) + ar]) << 16 | uint32_t(sat[Ch(d, 8) + ag]) << 8 |
         sat[Ch(d, 0) + ab];
}

}  // namespace

TEST(ReferencePaths, Blits) {
  std::mt19937 rng(7);
  const Color colors[] = {Color::White, Color(128, 128, 128, 255), Color(255, 40, 200, 170),
                          Color(90, 90, 90, 30), Color(0, 255, 0, 255),
                          // Outside 0..255 (the colour type allows it): normal mode only, since the
                          // additive table is not defined there.
                          Color(255, 40, 200, 300), Color(400, 0, 100, 200), Color(300, 300, 300, 256)};
  for (int round = 0; round < 200; ++round) {
    const int sw = 1 + int(rng() % 40), sh = 1 + int(rng() % 4);
    const int dw = 1 + int(rng() % 40), dh = 1 + int(rng() % 4);
    const bool destOpaque = rng() % 2 == 0;
    const Words src = RandomWords(rng, size_t(sw * sh), false);
    const Words dst = RandomWords(rng, size_t(dw * dh), destOpaque);
    const Color color = colors[rng() % 8];
    const int mode = Nimb::pixel::InRange(color) ? int(rng() % 2) : 0;
    const bool mirror = rng() % 2 == 0;
    // x runs from -20 to 29 and y from -3 to 2, so pictures cross the edges or miss the
    // destination altogether.
    const int x = int(rng() % 50) - 20, y = int(rng() % 6) - 3;
    auto s = MakeImage(sw, sh, src);
    // A third of the sources are drawn from their palette form, which must give the same words.
    // They have at most 40 x 4 = 160 pixels.
    if (rng() % 3 == 0) {
      ASSERT_TRUE(s->Palletize() || sw * sh > 256);
    }
    auto d = MakeImage(dw, dh, dst);
    // These flags choose the formula to expect, so they are read before the blit changes the
    // destination. The run-length formula applies just to an untinted normal blit onto a
    // destination with neither flag set.
    const bool runLength = mode == 0 && !d->mHasTrans && !d->mHasAlpha && color == Color::White;
    const bool srcAlpha = s->mHasAlpha;
    if (mirror) d->BltMirror(s.get(), x, y, Rect(0, 0, sw, sh), color, mode);
    else d->Blt(s.get(), x, y, Rect(0, 0, sw, sh), color, mode);

    Words expected = dst;
    for (int row = 0; row < sh; ++row)
      for (int col = 0; col < sw; ++col) {
        // Mirrored, source column 0 lands on the right end: with x = 2 and sw = 4, column 0 goes
        // to 5 and column 3 to 2.
        const int tx = mirror ? x + sw - 1 - col : x + col, ty = y + row;
        if (tx < 0 || ty < 0 || tx >= dw || ty >= dh) continue;
        uint32_t& out = expected[size_t(ty * dw + tx)];
        const uint32_t sp = src[size_t(row * sw + col)];
        out = mode == 0 ? RefNormal(out, sp, color, runLength) : RefAdditive(out, sp, color, srcAlpha);
      }
    ASSERT_EQ(Pixels(*d), expected) << "round " << round;
  }
}

namespace {

// --- the rotated blit, transcribed -----------------------------------------------------------

void RefRotated(Words& dest, int W, const Words& src, int SW, const Rect& sr, float x, float y,
                const FRect& box, const Color& col, int mode, double angle, float cx, float cy) {
  // Cosine and sine become 16.16 fixed-point steps: one pixel to the right in the destination
  // moves the source position by (C, S).
  const double c = std::cos(angle), s = std::sin(angle);
  const int C = int(c * 65536), S = int(s * 65536), sw = sr.width, sh = sr.height;
  const bool tinted = col != Color::White;
  for (int i = 0; i < box.height; ++i) {
    // The row's left pixel is taken relative to the turning point (x + cx, y + cy) and rotated
    // back into the cel. F and E are the resulting source column and row in 16.16.
    const float X0 = float(int(box.x) - cx - x), Y0 = float(int(box.y) + i - cy - y);
    int F = int((X0 * c - Y0 * s + cx) * 65536), E = int((Y0 * c + X0 * s + cy) * 65536);
    int first = 0, last = int(box.width - 1);
    if (C < 0) {
      // With C negative the source position moves left along the row, so a row that starts left of
      // the cel never enters it.
      if (F < 0) continue;
      first = std::max(first, ((sw << 16) - 0x27FFF - F) / C), last = std::min(last, (0x7FFF - F) / C);
    } else if (C == 0) {
      // The column does not change along this row, so the row is in or out as a whole, and the
      // division by C has to be avoided.
      if (F < 0 || F >= ((sw - 1) << 16)) continue;
    } else {
      if ((F >> 16) >= sw - 1) continue;
      // At angle 0 with sw = 4 and F = 0, C is 0x10000: first = 0x10000 / C = 1 and last = 0x28001
      // / C = 2, so the cel's outer columns are not stepped to. The source row is limited in the
      // same way below, by S and sh.
      first = std::max(first, (0x10000 - F) / C), last = std::min(last, ((sw << 16) - 0x17FFF - F) / C);
    }
    if (S < 0) {
      if (E < 0) continue;
      first = std::max(first, ((sh << 16) - 0x27FFF - E) / S), last = std::min(last, (0 - E) / S);
    } else if (S == 0) {
      if (E < 0 || E >= ((sh - 1) << 16)) continue;
    } else {
      if ((E >> 16) >= sh - 1) continue;
      first = std::max(first, (0x10000 - E) / S), last = std::min(last, ((sh << 16) - 0x17FFF - E) / S);
    }
    F += first * C, E += first * S;
    for (int k = first; k <= last; ++k, F += C, E += S) {
      const int u = F >> 16, v = E >> 16;
      auto P = [&](int du, int dv) { return src[size_t((sr.y + v + dv) * SW + sr.x + u + du)]; };
      const uint32_t p[4] = {P(0, 0), P(1, 0), P(0, 1), P(1, 1)};
      // Setting the lowest bit keeps both fractions within 1..0xFFFF, so the products of two of
      // them fit in 32 bits. At a whole position fx = fy = 1, and an opaque pixel gets (255 x
      // 65534) >> 16 = 254.
      const uint32_t fx = (uint32_t(F) & 0xFFFE) + 1, fy = (uint32_t(E) & 0xFFFE) + 1;
      uint32_t w[4] = {((p[0] >> 24) * (((0x10000 - fx) * (0x10000 - fy)) >> 16)) >> 16,
                       ((p[1] >> 24) * (((0x10000 - fy) * fx) >> 16)) >> 16,
                       ((p[2] >> 24) * (((0x10000 - fx) * fy) >> 16)) >> 16,
                       ((p[3] >> 24) * ((fx * fy) >> 16)) >> 16};
      // In normal mode the tint's alpha scales the weights. Additive mode leaves them alone and
      // brings the alpha in through the colour factors, so it is not counted twice.
      if (mode == 0 && tinted)
        for (uint32_t& wi : w) wi = (wi * uint32_t(col.alpha)) >> 8;
      const uint32_t T = w[0] + w[1] + w[2] + w[3];
      if (T == 0) continue;
      // The weights already contain each sample's alpha, so these sums are colour times coverage
      // and a transparent neighbour adds no colour.
      uint32_t sum[3] = {0, 0, 0};  // red, green, blue
      for (int q = 0; q < 4; ++q)
        for (int chn = 0; chn < 3; ++chn) sum[chn] += Ch(p[q], 16 - 8 * chn) * w[q];
      uint32_t& D = dest[size_t((int(box.y) + i) * W + int(box.x) + k)];
      if (mode != 0) {
        const uint8_t* sat = Nimb::GetSaturationTable();
        uint32_t add[3];
        if (!tinted) {
          for (int chn = 0; chn < 3; ++chn) add[chn] = sum[chn] >> 8;
        } else {
          // Red is cut before the tint and again after it, green and blue just once at the end.
          add[0] = ((sum[0] >> 8) * uint32_t(col.red * col.alpha / 255)) >> 8;
          add[1] = (sum[1] * uint32_t(col.green * col.alpha / 255)) >> 16;
          add[2] = (sum[2] * uint32_t(col.blue * col.alpha / 255)) >> 16;
        }
        D = (D & 0xFF000000) | uint32_t(sat[Ch(D, 16) + add[0]]) << 16 | uint32_t(sat[Ch(D, 8) + add[1]]) << 8 |
            sat[Ch(D, 0) + add[2]];
        continue;
      }
      uint32_t c8[3];
      if (!tinted) {
        for (int chn = 0; chn < 3; ++chn) c8[chn] = sum[chn] >> 8;
      } else {
        // Here red is the channel that is cut once. The factor is the tint plus 1, so that 255
        // multiplies by 256 and leaves the channel as it was.
        c8[0] = (sum[0] * uint32_t(col.red + 1)) >> 16;
        c8[1] = ((sum[1] >> 8) * uint32_t(col.green + 1)) >> 8;
        c8[2] = ((sum[2] >> 8) * uint32_t(col.blue + 1)) >> 8;
      }
      // An opaque pixel reaches just 254 at a whole position, so anything above 250 counts as
      // opaque and replaces the destination.
      if (T > 250) {
        D = 0xFF000000 | c8[0] << 16 | c8[1] << 8 | c8[2];
        continue;
      }
      // M is the combined coverage out of 256. Over a transparent destination with T = 100, M =
      // 256 - 156 = 100: the alpha becomes 99 and the division by M turns the weighted colour back
      // into a plain one. T is at least 1 here, so M is never 0.
      const uint32_t da = D >> 24, M = 256 - (((256 - T) * (256 - da)) >> 8);
      uint32_t out = (M - 1) << 24;
      for (int chn = 0; chn < 3; ++chn) {
        const uint32_t dc = (Ch(D, 16 - 8 * chn) * da) >> 8;
        out |= (((c8[chn] * 256 + (256 - T) * dc) / M) & 0xFF) << (16 - 8 * chn);
      }
      D = out;
    }
  }
}

}  // namespace

TEST(ReferencePaths, RotatedBlits) {
  std::mt19937 rng(11);
  const Color colors[] = {Color::White, Color(255, 128, 0, 128), Color(20, 200, 90, 255),
                          Color(300, 128, 0, 300), Color(20, 400, 90, 100)};
  for (int round = 0; round < 150; ++round) {
    const int SW = 2 + int(rng() % 12), SH = 2 + int(rng() % 12);
    const Words src = RandomWords(rng, size_t(SW * SH), false);
    const Rect sr(int(rng() % 2), int(rng() % 2), SW - 1, SH - 1);
    const int W = 24, H = 24;
    const Words dst = RandomWords(rng, size_t(W * H), rng() % 2 == 0);
    const float x = float(rng() % 1000) / 100.0f, y = float(rng() % 1000) / 100.0f;
    const double angle = double(rng() % 6283) / 1000.0;
    const float cx = float(rng() % 100) / 10.0f, cy = float(rng() % 100) / 10.0f;
    const Color color = colors[rng() % 5];
    const int mode = Nimb::pixel::InRange(color) ? int(rng() % 2) : 0;
    auto s = MakeImage(SW, SH, src);
    auto d = MakeImage(W, H, dst);
    FRect box;
    Words expected = dst;
    // The box comes from the image's own bounds method, so the comparison covers the pixels drawn
    // inside it and not the box's derivation. When there is no box, the destination must stay
    // untouched.
    if (d->GetRotatedBltBounds(x, y, sr, Rect(0, 0, W, H), angle, box, cx, cy))
      RefRotated(expected, W, src, SW, sr, x, y, box, color, mode, angle, cx, cy);
    d->BltRotated(s.get(), x, y, sr, Rect(0, 0, W, H), color, mode, angle, cx, cy);
    ASSERT_EQ(Pixels(*d), expected) << "round " << round;
  }
}

namespace {

// --- the smooth stretch, transcribed with its two whole buffers ------------------------------

void RefSmooth(Words& dest, int W, const Words& srcWords, int SW, int SH, const Rect& dr, const FRect& part,
               int mode) {
  Words srcBits = srcWords;
  // Enlarging reads the pixel at int(X) + 1 even for the picture's last pixel, where that is one
  // word past the end.
  srcBits.push_back(0x4BEEFADE);
  const double sx = part.x, sy = part.y, sw = part.width, sh = part.height;
  const int dw = dr.width, dh = dr.height;
  int ix = int(std::floor(sx)), iy = int(std::floor(sy));
  // Pixels covered in part count too: sx = 2.5 with sw = 3 starts at ix = 2 and takes ceil(3.5) =
  // 4 columns, 2 to 5.
  int nx = int(std::ceil(sw + (sx - ix))), ny = int(std::ceil(sh + (sy - iy)));
  ix = std::max(ix, 0), iy = std::max(iy, 0);
  nx = std::min(nx, SW - ix), ny = std::min(ny, SH - iy);
  if (nx <= 0 || ny <= 0) return;
  // Output column j is kept in cell j + 1. The spare cells on either side catch the shares of
  // source pixels that reach past the part's edges, and they are never copied out.
  const int cols = dw + 4;
  std::vector<uint32_t> Hb(size_t(ny * cols * 4), 0), Vb(size_t((dh + 4) * cols * 4), 0);
  auto h = [&](int r, int c) { return &Hb[size_t((r * cols + c) * 4)]; };
  auto v = [&](int r, int c) { return &Vb[size_t((r * cols + c) * 4)]; };
  auto add = [](uint32_t* cell, uint32_t p, uint32_t w) {
    for (int q = 0; q < 4; ++q) cell[q] += Ch(p, 8 * q) * w;
  };
  for (int r = 0; r < ny; ++r) {
    const size_t rowStart = size_t((iy + r) * SW);
    if (dw <= sw) {
      const double f = dw / sw;
      for (int i = 0; i < nx; ++i) {
        const uint32_t p = srcBits[rowStart + size_t(ix + i)];
        // A source pixel covers Y to Y + f, and since f is at most 1 it touches at most two cells.
        // Going from 3 columns to 2, pixel 1 covers 1.67 to 2.33 and gives int(0.33 x 257) = 85 to
        // each of cells 1 and 2.
        const double Y = i * f + (ix - sx) * f + 1, Y2 = Y + f;
        const int Z = int(Y), Z2 = int(Y2);
        if (Z == Z2) add(h(r, Z), p, uint32_t(int(f * 257)));
        else add(h(r, Z), p, uint32_t(int((Z2 - Y) * 257))), add(h(r, Z + 1), p, uint32_t(int((Y2 - Z2) * 257)));
      }
    } else {
      // The first and last outputs sit on the first and last source pixels: 3 columns to 5 gives f
      // = 0.5. A single output column gets here just for a part narrower than one pixel, and must
      // not divide by dw - 1 = 0.
      const double f = dw == 1 ? sw / dw : (sw - 1) / (dw - 1);
      for (int i = 1; i <= dw; ++i) {
        const double X = sx + (i - 1) * f;
        const uint32_t a = uint32_t(int((1 - (X - int(X))) * 257));
        add(h(r, i), srcBits[rowStart + size_t(int(X))], a);
        add(h(r, i), srcBits[rowStart + size_t(int(X)) + 1], 257 - a);
      }
    }
  }
  // Rows are weighted out of 256 and columns out of 257, so a full cell of 255 becomes (255 x 257
  // x 256) >> 16 = 255 when it is read back.
  if (dh <= sh) {
    const double g = dh / sh;
    for (int i = 0; i < ny; ++i) {
      const double Y = g * i + (iy - sy) * g + 1;
      const int z = int(std::floor(Y)), z2 = int(std::floor(Y + g));
      auto addRow = [&](int to, uint32_t w) {
        for (int c = 0; c < cols * 4; ++c) v(to, 0)[c] += h(i, 0)[c] * w;
      };
      if (z == z2) addRow(z, uint32_t(int(g * 256)));
      else addRow(z, uint32_t(int((z2 - Y) * 256))), addRow(z2, uint32_t(int((Y + g - z2) * 256)));
    }
  } else {
    const double g = dh == 1 ? sh / dh : (sh - 1) / (dh - 1);
    for (int i = 1; i <= dh; ++i) {
      const double Y = (sy - int(sy)) + (i - 1) * g;
      const int A = int(Y);
      const uint32_t b = uint32_t(int((1 - (Y - A)) * 256)), c = 256 - b;
      // The last source row has no row below it, so it is mixed with itself.
      const int A1 = A + 1 == ny ? A : A + 1;
      for (int j = 1; j <= dw + 2; ++j)
        for (int q = 0; q < 4; ++q) v(i, j)[q] = h(A, j)[q] * b + h(A1, j)[q] * c;
    }
  }
  for (int i = 0; i < dh; ++i)
    for (int j = 0; j < dw; ++j) {
      const uint32_t* cell = v(i + 1, j + 1);
      const uint32_t b16 = cell[0] >> 16, g16 = cell[1] >> 16, r16 = cell[2] >> 16, a16 = cell[3] >> 16;
      uint32_t& D = dest[size_t((dr.y + i) * W + dr.x + j)];
      // Mode 3 replaces the destination word, alpha included; otherwise the result is blended over
      // it.
      if (mode == 3) {
        D = a16 << 24 | r16 << 16 | g16 << 8 | b16;
        continue;
      }
      if (a16 == 0) continue;
      const uint32_t da = D >> 24, jw = 256 - a16;
      // The colours are mixed by a16 alone, whatever the destination's alpha: 100 at a16 = 128
      // over 200 gives 50 + 100 = 150.
      D = (da + ((255 - da) * a16) / 255) << 24 | ((((D & 0xFF0000) * jw) >> 8 & 0xFF0000) + (((r16 * a16) >> 8) << 16)) |
          ((((D & 0xFF00) * jw) >> 8 & 0xFF00) + (((g16 * a16) >> 8) << 8)) |
          ((((D & 0xFF) * jw) >> 8 & 0xFF) + ((b16 * a16) >> 8));
    }
}

}  // namespace

TEST(ReferencePaths, SmoothStretches) {
  std::mt19937 rng(5);
  for (int round = 0; round < 150; ++round) {
    const int SW = 1 + int(rng() % 20), SH = 1 + int(rng() % 20);
    const Words src = RandomWords(rng, size_t(SW * SH), false);
    const int W = 30, H = 30;
    const Words dst = RandomWords(rng, size_t(W * H), rng() % 2 == 0);
    const Rect sr(0, 0, SW, SH);
    const Rect destRect(int(rng() % 10) - 3, int(rng() % 10) - 3, 1 + int(rng() % 30), 1 + int(rng() % 30));
    // The clip can reach past the 30 x 30 destination (5 + 29 = 34), so it is cut to the image
    // before the rectangles are mapped for the reference.
    const Rect clip(int(rng() % 6), int(rng() % 6), 10 + int(rng() % 20), 10 + int(rng() % 20));
    const int mode = rng() % 4 == 0 ? 3 : 0;
    auto s = MakeImage(SW, SH, src);
    auto d = MakeImage(W, H, dst);
    Words expected = dst;
    FRect part;
    Rect clipped;
    if (d->MapStretchRects(sr, clip.Intersection(Rect(0, 0, W, H)), destRect, part, clipped))
      RefSmooth(expected, W, src, SW, SH, clipped, part, mode);
    d->StretchBlt(s.get(), destRect, sr, clip, Color::White, mode, false);
    const Words got = Pixels(*d);
    // Comparing word by word stops at the first difference and reports its position with the
    // rectangles that led to it.
    for (size_t i = 0; i < got.size(); ++i)
      ASSERT_EQ(got[i], expected[i]) << "round " << round << " pixel " << i % W << "," << i / W << " src " << SW
                                     << "x" << SH << " dest " << gfxtest_R(destRect) << " clip " << gfxtest_R(clip)
                                     << " part " << part.x << "," << part.y << "," << part.width << ","
                                     << part.height << " mode " << mode;
  }
}
