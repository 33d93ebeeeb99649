#include "game/hud/FaderPushScreenEffect.h"

#include <algorithm>

#include "core/LockStep.h"
#include "core/lumora/app/App.h"
#include "core/lumora/screens/BasicScreen.h"
#include "core/lumora/screens/ScreenCapture.h"
#include "engine/gfx/Graphics.h"
#include "engine/gfx/MemoryImage.h"
#include "engine/gfx/RTImage.h"
#include "engine/widget/Widget.h"
#include "game/hud/PixelRounding.h"

namespace zorel {
namespace green_vale {

FaderPushScreenEffect::FaderPushScreenEffect(lumora::BasicScreen* screen, lumora::App* app, float fade_seconds)
    : lumora::PushScreenEffect(screen),
      app_(app),
      dt_(static_cast<float>(app->update_step_ms()) / 1000.0f),
      rate_(1.0f / fade_seconds) {}

FaderPushScreenEffect::~FaderPushScreenEffect() = default;

void FaderPushScreenEffect::start() {
  progress_ = 0.0f;
  snapshot_.reset(lumora::create_screen_image(screen()));
}

void FaderPushScreenEffect::update(float) {
  // The window below stands still while the fade runs: in 3-D it is pictured once, before the
  // fade's first frame, and the effect's control draws it in place of the widgets under it.
  if (below_ == nullptr && control() != nullptr && app_->Is3DAccelerated()) {
    picturing_ = true;
    below_ = lumora::render_screen_image();
    picturing_ = false;
    control()->widget()->coversBelow = true;
  }
  // A run in lock-step (a demo, a scripted player) does not hold when frames were drawn: the
  // fade steps with every update, as a replay or a second run repeats it.
  if (drawn_since_update_ || lock_step()) {
    progress_ = std::min(1.0f, progress_ + rate_ * dt_);
    drawn_since_update_ = false;
  }
}

void FaderPushScreenEffect::draw(Nimb::Graphics* g) {
  if (picturing_) return;
  const int width = app_->mWidth, height = app_->mHeight;
  const Nimb::Color colour = g->GetColor();
  // Opaque: no pixel of the picture mixes with the frame before.
  if (below_ != nullptr) g->DrawImage(below_.get(), 0, 0);
  g->SetColor(Nimb::Color(0, 0, 0, round_pixels(screen()->alpha() * progress_ * 255.0f)));
  g->FillRect(0, 0, width, height);
  g->SetColor(colour);
  if (snapshot_) {
    const math::Point2I centred(width / 2 - snapshot_->GetWidth() / 2, height / 2 - snapshot_->GetHeight() / 2);
    lumora::draw_image_alpha(g, snapshot_.get(), centred, round_pixels(progress_ * 255.0f));
  }
  drawn_since_update_ = true;
}

void FaderPushScreenEffect::stop() {
  snapshot_.reset();
  below_.reset();
  if (control() != nullptr) control()->widget()->coversBelow = false;
}

}  // namespace green_vale
}  // namespace zorel
