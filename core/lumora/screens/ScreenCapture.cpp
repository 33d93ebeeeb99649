/*
 * Takes pictures of screens and of the whole window, and holds the small image, path and size
 * helpers that go with them. A single screen is drawn through its root control while a scope
 * object forces it visible. The whole window is drawn by the widget manager into a render target,
 * which capture_screen reads back row by row when the display has no software picture to copy. The
 * application object is looked up on each call, and the window functions other than capture_screen
 * give an empty or default result when there is none.
 */
#include "core/lumora/screens/ScreenCapture.h"

#include <algorithm>
#include <cstdint>

#include "core/Exception.h"
#include "core/Profiler.h"
#include "core/lumora/screens/ScreenControl.h"
#include "core/lumora/screens/BasicScreen.h"
#include "engine/app/NimbAppBase.h"
#include "engine/base/Random15.h"
#include "engine/swrender/DDInterface.h"
#include "engine/gfx/Graphics.h"
#include "engine/gfx/MemoryImage.h"
#include "engine/gfx/RTImage.h"
#include "engine/gfx/TriVertex.h"
#include "engine/widget/WidgetManager.h"

namespace zorel {
namespace lumora {

namespace {

// Makes the root control visible (and drawn as the live screen) for the picture, then puts
// its state back.
class PictureScope {
 public:
  // The old visibility is read in the initialiser list, before set_visible(true) overwrites it, so
  // a hidden screen is hidden again afterwards. A root that is not a ScreenControl gets only the
  // visibility change.
  explicit PictureScope(Control* root) : root_(root), was_visible_(root->is_visible()) {
    screen_control_ = dynamic_cast<ScreenControl*>(root);
    root_->set_visible(true);
    if (screen_control_ != nullptr) screen_control_->set_picturing(true);
  }
  ~PictureScope() {
    if (screen_control_ != nullptr) screen_control_->set_picturing(false);
    root_->set_visible(was_visible_);
  }

 private:
  Control* root_;
  ScreenControl* screen_control_ = nullptr;
  bool was_visible_;
};

Nimb::NimbAppBase* app() { return Nimb::gApplication; }

// The result is never null: without an application or widget manager the target comes back created
// but with nothing drawn on it.
std::shared_ptr<Nimb::RTImage> render_widgets(int width, int height, bool viewport, bool linear, bool opaque) {
  auto target = std::make_shared<Nimb::RTImage>();
  target->Create(width, height);
  Nimb::NimbAppBase* application = app();
  if (application == nullptr || application->mWidgetManager == nullptr) return target;
  // The target may be larger than the window. For a window of 800 x 600 and a target of 1024 x
  // 1024 the viewport keeps the widgets in the top left 800 x 600 pixels, which is where
  // capture_screen reads them.
  if (viewport) target->SetViewport(0, 0, application->mWidth, application->mHeight, 0.0f, 1.0f);
  Nimb::Graphics g(target.get());
  g.SetLinearBlend(linear);
  g.begin_draw();
  if (opaque) {
    g.SetColor(Nimb::Color(0, 0, 0, 255));
    g.FillRect(0, 0, width, height);
  }
  application->mWidgetManager->DrawWidgetsTo(&g);
  g.end_draw();
  // Said opaque, the picture drawn untinted is copied into the frame rather than drawn.
  if (opaque) target->SetImageMode(false, false);
  return target;
}

}  // namespace

Nimb::MemoryImage* create_screen_image(BasicScreen* screen) {
  ProfileScope scope("create_screen_image");
  Control* root = screen->control();
  auto* image = new Nimb::MemoryImage();
  image->Create(root->dimensions().width(), root->dimensions().height());
  image->Clear();
  Nimb::Graphics g(image);
  g.SetLinearBlend(false);
  // Declared after the graphics context and destroyed at the return, so the root's state is put
  // back as soon as the drawing is over. The same holds in create_screen_texture.
  PictureScope picture(root);
  root->draw_to(&g, 0, 0);
  return image;
}

Nimb::RTImage* create_screen_texture(BasicScreen* screen) {
  ProfileScope scope("create_screen_image");
  Control* root = screen->control();
  auto* target = new Nimb::RTImage();
  target->Create(1024, 1024);
  Nimb::Graphics g(target);
  g.SetLinearBlend(true);
  PictureScope picture(root);
  g.begin_draw();
  // Unlike create_screen_image, this keeps the root's offset: a root at (100, 50) is drawn from
  // (100, 50) of the target.
  root->draw_to(&g, root->position().x(), root->position().y());
  g.end_draw();
  return target;
}

std::shared_ptr<Nimb::RTImage> render_screen_to_texture() {
  // Without an application both sides start at 0 and are raised to 1, so the target is 1 x 1.
  int width = app() != nullptr ? app()->mWidth : 0, height = app() != nullptr ? app()->mHeight : 0;
  next_power_of_two(width);
  next_power_of_two(height);
  return render_widgets(width, height, true, false, false);
}

std::shared_ptr<Nimb::RTImage> render_screen_image() {
  return render_widgets(app() != nullptr ? app()->mWidth : 0, app() != nullptr ? app()->mHeight : 0, false, true, true);
}

void capture_screen(Nimb::Image* destination) {
  ProfileScope scope("capture_screen");
  Nimb::NimbAppBase* application = app();
  // A missing application raises the same error as a wrong size; the null test comes first because
  // the other two read the application.
  if (application == nullptr || destination->GetWidth() != application->mWidth ||
      destination->GetHeight() != application->mHeight)
    throw_runtime_error(ZOREL_HERE("zorel::lumora::capture_screen"),
                        "Attempt to capture the screen in the invalid size of the image");
  Nimb::Graphics g(destination);
  // In software the display's screen image holds what was presented; in 3-D mode the widgets
  // are rendered again into a target and read back from it.
  Nimb::DDInterface* display = application->mDDInterface;
  // The software path ends here even when the display has no screen image; the destination then
  // keeps what it had.
  if (display != nullptr && !application->Is3DAccelerated()) {
    if (Nimb::MemoryImage* screen = display->GetScreenImage()) {
      ProfileScope draw_scope("g.DrawImage(&dd_image, 0, 0)");
      g.DrawImage(screen, 0, 0);
    }
    return;
  }
  std::shared_ptr<Nimb::RTImage> rendered = render_screen_to_texture();
  Nimb::MemoryImage copy;
  copy.Create(application->mWidth, application->mHeight);
  // The two pixel buffers have different row lengths, so they are copied row by row. With a window
  // 800 wide and a target 1024 wide, row 2 starts at pixel 2048 of the source and at pixel 1600 of
  // the copy, and 800 pixels are taken.
  const uint32_t* from = rendered->GetBits();
  uint32_t* to = copy.GetBits();
  if (from == nullptr || to == nullptr) return;
  for (int y = 0; y < application->mHeight; ++y)
    std::copy(from + static_cast<size_t>(y) * rendered->GetWidth(),
              from + static_cast<size_t>(y) * rendered->GetWidth() + application->mWidth,
              to + static_cast<size_t>(y) * application->mWidth);
  // The pixels were written straight through GetBits, so the image is told of the change before it
  // is drawn.
  copy.BitsChanged();
  ProfileScope draw_scope("g.DrawImage(&dd_image, 0, 0)");
  g.DrawImage(&copy, 0, 0);
}

void DrawImageTransform3F(Nimb::Graphics* g, Nimb::Image* image, const Nimb::Rect& source, const float m[16]) {
  ProfileScope scope("DrawImageTransform3F");
  const float iw = static_cast<float>(image->GetWidth()), ih = static_cast<float>(image->GetHeight());
  // Texture coordinates are fractions of the whole image. A source of (64, 0, 32, 32) in an image
  // of 128 x 64 gives 0.5 to 0.75 across and 0 to 0.5 down. The image must not have a zero side.
  const float ul = static_cast<float>(source.x) / iw, ur = ul + static_cast<float>(source.width) / iw;
  const float vt = static_cast<float>(source.y) / ih, vb = vt + static_cast<float>(source.height) / ih;
  const float w = static_cast<float>(source.width), h = static_cast<float>(source.height);
  auto corner = [m](float px, float py, float u, float v) {
    Nimb::TriVertex t;
    // The row vector (px, py, 0, 1) times the matrix.
    t.x = px * m[0] + py * m[4] + m[12] - 0.5f;
    t.y = px * m[1] + py * m[5] + m[13] - 0.5f;
    t.z = 0;
    t.rhw = 1;
    t.tu = u;
    t.tv = v;
    t.color = 0;
    return t;
  };
  // The two triangles share the diagonal from (w, 0) to (0, h), and together they cover the
  // rectangle once.
  const Nimb::TriVertex triangles[2][3] = {
      {corner(0, 0, ul, vt), corner(w, 0, ur, vt), corner(0, h, ul, vb)},
      {corner(w, h, ur, vb), corner(0, h, ul, vb), corner(w, 0, ur, vt)}};
  g->DrawTrianglesTex(image, triangles, 2);
}

void convert_to_grey(Nimb::MemoryImage* image) {
  ProfileScope scope("convert_to_grey");
  uint32_t* bits = image->GetBits();
  if (bits == nullptr) return;
  const size_t count = static_cast<size_t>(image->GetWidth()) * static_cast<size_t>(image->GetHeight());
  for (size_t i = 0; i < count; ++i) {
    const uint32_t p = bits[i];
    // Integer division drops the remainder: red 255, green 128 and blue 0 add up to 383 and give
    // 127. The result cannot exceed 255, so it fits each channel without a mask.
    const uint32_t grey = (((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF)) / 3;
    bits[i] = (p & 0xFF000000u) | (grey << 16) | (grey << 8) | grey;
  }
  image->BitsChanged();
}

std::unique_ptr<Nimb::MemoryImage> draw_on_transparent(Nimb::Image* image) {
  auto copy = std::make_unique<Nimb::MemoryImage>();
  copy->Create(image->GetWidth(), image->GetHeight());
  copy->Clear();
  Nimb::Graphics g(copy.get());
  g.DrawImage(image, 0, 0);
  return copy;
}

void draw_image_alpha(Nimb::Graphics* g, Nimb::Image* image, const math::Point2I& position, int alpha) {
  const Nimb::Color saved = g->GetColor();
  const bool colorize = g->GetColorizeImages();
  g->SetColor(Nimb::Color(255, 255, 255, alpha));
  g->SetColorizeImages(true);
  g->DrawImage(image, position.x(), position.y());
  g->SetColor(saved);
  g->SetColorizeImages(colorize);
}

// The separator stays on the folder, so path_folder plus path_file_name always gives the path
// back. "a/b\c.png" splits into "a/b\" and "c.png"; a path without a separator has an empty
// folder.
std::string path_folder(const std::string& path) {
  const size_t slash = path.find_last_of("\\/");
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string path_file_name(const std::string& path) {
  const size_t slash = path.find_last_of("\\/");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The dot is searched in the file name only, so a dot in a folder name cuts nothing. Only the last
// extension goes: "a.b.png" becomes "a.b", and ".cfg" becomes empty.
std::string path_title(const std::string& path) {
  std::string name = path_file_name(path);
  const size_t dot = name.rfind('.');
  return dot == std::string::npos ? name : name.substr(0, dot);
}

// 600 becomes 1024, 1024 stays, and zero or a negative value becomes 1.
void next_power_of_two(int& value) {
  // 2^31 does not fit an int: values above 2^30 end at the largest power an int holds.
  int p = 1;
  while (p < value && p < (1 << 30)) p <<= 1;
  value = p;
}

// The smaller of the two ratios is used so that neither side overflows the box. A size of 400 x
// 200 in a box of 800 x 600 has ratios 2 and 3, becomes 800 x 400 and gets the offset (0, 100).
// Both sides of the size must be non-zero, since they are divisors.
math::Point2I fit_size(const math::Dimensions2I& box, math::Dimensions2I& size) {
  const float scale = std::min(static_cast<float>(box.width()) / static_cast<float>(size.width()),
                               static_cast<float>(box.height()) / static_cast<float>(size.height()));
  size = math::Dimensions2I(static_cast<int>(scale * static_cast<float>(size.width()) + 0.5f),
                            static_cast<int>(scale * static_cast<float>(size.height()) + 0.5f));
  return math::Point2I((box.width() - size.width()) / 2, (box.height() - size.height()) / 2);
}

// The remainder runs from 0 to 100, so both ends can be returned and the values between lie in
// hundredths of the range: from 2 to 4, a remainder of 50 gives 3. An empty or reversed range
// gives a without drawing a random number.
float random_between(float a, float b) {
  if (!(b > a)) return a;
  return a + (b - a) * (static_cast<float>(Nimb::Rand15() % 101) / 100.0f);
}

// Adding 0.5 rounds to the nearest step: 0.5 becomes 128.
Nimb::Color alpha_color(float alpha) {
  alpha = std::max(0.0f, std::min(alpha, 1.0f));
  return Nimb::Color(255, 255, 255, static_cast<int>(alpha * 255.0f + 0.5f));
}

math::Point2I mouse_position() {
  Nimb::NimbAppBase* application = app();
  if (application == nullptr || application->mWidgetManager == nullptr) return math::Point2I(0, 0);
  return math::Point2I(application->mWidgetManager->lastMouseX, application->mWidgetManager->lastMouseY);
}

}  // namespace lumora
}  // namespace zorel
