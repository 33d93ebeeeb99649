/*
 * Draws one logo at a time for the fader screen, which passes in the opacity and asks how long to
 * stay. Pictures use that opacity and the screen's show time; animations ignore it and work out
 * their stay from their play time.
 */
#include "core/lumora/screens/LogoFaderObjects.h"

#include "core/animation/Animation.h"
#include "core/lumora/screens/LogoFaderScreen.h"
#include "engine/app/NimbAppBase.h"
#include "engine/gfx/Graphics.h"
#include "engine/gfx/Image.h"

namespace zorel {
namespace lumora {

int logo_window_width() { return Nimb::gApplication != nullptr ? Nimb::gApplication->mWidth : 800; }
int logo_window_height() { return Nimb::gApplication != nullptr ? Nimb::gApplication->mHeight : 600; }

void ImageLogoFaderObject::draw(Nimb::Graphics* g, float alpha) {
  Nimb::Image* destination = g != nullptr ? g->mDestImage : nullptr;
  if (!image_ || destination == nullptr) return;
  const Nimb::Rect window(0, 0, logo_window_width(), logo_window_height());
  const Nimb::Rect source(0, 0, image_->GetWidth(), image_->GetHeight());
  // Adding 0.5 rounds to nearest: alpha 0.5 gives 128.
  const Nimb::Color colour(255, 255, 255, static_cast<int>(alpha * 255.0f + 0.5f));
  destination->StretchBlt(image_.get(), window, source, window, colour, 0, true);
}

A3DLogoFaderObject::A3DLogoFaderObject(std::shared_ptr<a3d::Animation> animation) {
  render_.set_animation(std::move(animation));
}

void A3DLogoFaderObject::draw(Nimb::Graphics* g, float) {
  if (g == nullptr || render_.is_finished()) return;
  render_.draw(*g);
}

float A3DLogoFaderObject::duration(LogoFaderScreen* screen) {
  // A 10 second animation with 2 second fades stays 6. One of 3 seconds gives -1, raised to 0
  // because the screen takes a negative stay as its show time.
  const float stay = render_.play_time() - screen->fade_in_time() - screen->fade_out_time();
  return stay > 0.0f ? stay : 0.0f;
}

}  // namespace lumora
}  // namespace zorel
