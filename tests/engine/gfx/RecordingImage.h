/*
 * Turns drawing calls into short strings that a test can compare with literal text. Each override
 * formats its arguments and appends one entry through Log, so the order of calls is kept; no
 * pixels are drawn. Blt at 5,6 from a 10 x 10 source in white gives "Blt@5,6 src(0,0,10,10)".
 * Several arguments, such as the mode of the blits, are left out of the text, so a test cannot
 * notice a change in them.
 */
#pragma once
// An image that records the calls the drawing context makes on it, as text.
#include <cstdio>
#include <string>
#include <vector>

#include "engine/base/Matrix3.h"
#include "engine/gfx/Image.h"

namespace gfxtest {

inline std::string R(const Nimb::Rect& r) {
  // Four ints of at most 11 characters, the punctuation and the final zero take 50 bytes, so the
  // text is never cut.
  char b[64];
  std::snprintf(b, sizeof b, "(%d,%d,%d,%d)", r.x, r.y, r.width, r.height);
  return b;
}

class RecordingImage : public Nimb::Image {
 public:
  std::vector<std::string> calls;
  // Source images in call order. BltTrianglesTex adds none, so indexes here need not match those
  // in calls.
  std::vector<Nimb::Image*> sources;

  RecordingImage(int w, int h) {
    mWidth = w;
    mHeight = h;
  }

  void FillRect(const Nimb::Rect& r, const Nimb::Color&, int mode) override {
    Log("FillRect" + R(r) + " m" + std::to_string(mode));
  }
  void DrawRect(const Nimb::Rect& r, const Nimb::Color&, int mode) override {
    Log("DrawRect" + R(r) + " m" + std::to_string(mode));
  }
  void DrawLine(double x1, double y1, double x2, double y2, const Nimb::Color&, int) override {
    char b[128];
    // The %g format drops trailing zeros, so 10.0 reads "10" and 0.5 reads "0.5", and it keeps six
    // significant digits.
    std::snprintf(b, sizeof b, "DrawLine(%g,%g,%g,%g)", x1, y1, x2, y2);
    Log(b);
  }
  void Blt(Nimb::Image* src, int x, int y, const Nimb::Rect& s, const Nimb::Color& c, int) override {
    sources.push_back(src);
    Log("Blt@" + std::to_string(x) + "," + std::to_string(y) + " src" + R(s) + Tint(c));
  }
  void BltMirror(Nimb::Image* src, int x, int y, const Nimb::Rect& s, const Nimb::Color& c,
                 int) override {
    sources.push_back(src);
    Log("BltMirror@" + std::to_string(x) + "," + std::to_string(y) + " src" + R(s) + Tint(c));
  }
  void BltF(Nimb::Image* src, float x, float y, const Nimb::Rect& s, const Nimb::Rect& clip,
            const Nimb::Color&, int) override {
    sources.push_back(src);
    char b[64];
    std::snprintf(b, sizeof b, "BltF@%g,%g src", x, y);
    Log(b + R(s) + " clip" + R(clip));
  }
  void BltRotated(Nimb::Image* src, float x, float y, const Nimb::Rect& s, const Nimb::Rect&,
                  const Nimb::Color&, int, double angle, float cx, float cy) override {
    sources.push_back(src);
    char b[128];
    std::snprintf(b, sizeof b, "BltRotated@%g,%g a%g c%g,%g src", x, y, angle, cx, cy);
    Log(b + R(s));
  }
  void StretchBlt(Nimb::Image* src, const Nimb::Rect& d, const Nimb::Rect& s, const Nimb::Rect& clip,
                  const Nimb::Color&, int, bool fast) override {
    sources.push_back(src);
    Log("StretchBlt" + R(d) + " src" + R(s) + " clip" + R(clip) + (fast ? " fast" : ""));
  }
  void StretchBltMirror(Nimb::Image* src, const Nimb::Rect& d, const Nimb::Rect& s, const Nimb::Rect&,
                        const Nimb::Color&, int, bool) override {
    sources.push_back(src);
    Log("StretchBltMirror" + R(d) + " src" + R(s));
  }
  void BltMatrix(Nimb::Image* src, float x, float y, const Nimb::Matrix3& m, const Nimb::Rect&,
                 const Nimb::Color&, int, const Nimb::Rect& s, bool) override {
    sources.push_back(src);
    char b[160];
    // Only the first six matrix elements are written; a change in the later ones does not show.
    std::snprintf(b, sizeof b, "BltMatrix@%g,%g m(%g,%g,%g;%g,%g,%g) src", x, y, m.m[0], m.m[1], m.m[2],
                  m.m[3], m.m[4], m.m[5]);
    Log(b + R(s));
  }
  void BltTrianglesTex(Nimb::Image*, const Nimb::TriVertex (*)[3], int count, const Nimb::Rect& clip,
                       const Nimb::Color&, int, float tx, float ty, bool linear) override {
    char b[96];
    std::snprintf(b, sizeof b, "Triangles n%d t%g,%g %s clip", count, tx, ty, linear ? "lin" : "near");
    Log(b + R(clip));
  }
  void begin_draw() override { Log("begin_draw"); }
  void end_draw() override { Log("end_draw"); }

 private:
  static std::string Tint(const Nimb::Color& c) {
    // White adds nothing, so expected strings for plain blits stay short. Only Blt and BltMirror
    // report the tint.
    return c == Nimb::Color::White ? "" : " tinted";
  }
  void Log(const std::string& s) { calls.push_back(s); }
};

}  // namespace gfxtest
