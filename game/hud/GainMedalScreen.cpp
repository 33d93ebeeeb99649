/*
 * Runs the medal pop-up as a two-phase animation driven by the screen's periodic calculation. The
 * constructor prepares the overlay, texts, picture and hidden back button, then calls animate with
 * zero time so that everything has a place before the first draw. Later steps move the picture
 * until it settles, then the text, and turn both fractions into the pixel positions that draw
 * uses. The button, Escape and Enter all end in the same pop of the screen.
 */
#include "game/hud/GainMedalScreen.h"

#include "core/lumora/gui/text/StringButton.h"
#include "core/lumora/properties/LumoraPropertyHolder.h"
#include "core/lumora/properties/PropertyManagers.h"
#include "core/lumora/skins/Skin.h"
#include "core/lumora/skins/SkinSetup.h"
#include "engine/base/Random15.h"
#include "engine/gfx/Graphics.h"
#include "game/app/App.h"
#include "game/app/GameResourceManager.h"
#include "game/progress/Medal.h"
#include "game/session/GameSession.h"

namespace zorel {
namespace green_vale {

namespace {

// Adds a half and truncates toward zero: 359.6 gives 360, while -200.0 gives -199.
int rnd(float v) { return static_cast<int>(v + 0.5f); }

void place_text(lumora::TextSpot& spot, const std::string& path, const std::wstring& text) {
  lumora::LumoraPropertyHolder node(path, lumora::common_property_manager_id);
  spot.set_position(node.get_position("position", math::Point2I(0, 0)));
  spot.set_dimensions(node.get_dimensions("dimensions", math::Dimensions2I(400, 60)));
  const std::string font = node.get_value("font", "");
  if (lumora::Skin* s = lumora::skin(); s != nullptr && !font.empty()) spot.set_font(s->find_font(font));
  spot.set_color(node.get_color("color", Nimb::Color(255, 255, 255, 255)));
  spot.set_align(1);
  spot.set_text(text);
}

}  // namespace

GainMedalScreen::GainMedalScreen(GameSession* session, std::shared_ptr<Medal> medal)
    : lumora::BasicScreen(&session->get_app()->farm_screen_system(), "root/screens/gain_medal_screen"),
      session_(session),
      step_(static_cast<float>(session->get_app()->update_step_ms()) / 1000.0f),
      show_effect_(this, session->get_app(), 0.25f) {
  App* app = session->get_app();
  control()->set_dimensions(math::Dimensions2I(app->mWidth, app->mHeight));
  back_button_ = std::make_unique<lumora::StringButton>(control(), skin_path() + "/back", "root/button_styles/normal");
  back_button_->set_text(lumora::skin_text("root/button/game_menu_back/@label"));
  back_button_->update_layout();
  back_button_->set_on_click([this] { close_(); });
  back_button_->hide();

  // At least one pixel each way, so a window of zero size still gets an image; the fill below then
  // writes nothing.
  overlay_.Create(std::max(1, app->mWidth), std::max(1, app->mHeight));
  uint32_t* bits = overlay_.GetBits();
  for (int i = 0; i < app->mWidth * app->mHeight; ++i) bits[i] = 0x80000000u;
  overlay_.BitsChanged();

  from_right_ = Nimb::Rand15() % 2 != 0;
  // Counted in half-widths, 1 being the centre: in a window 800 wide the text's middle starts near
  // 1000 or -200, beyond either edge.
  text_position_ = from_right_ ? 2.5f : -0.5f;
  picture_name_ = "data/trophy_room/" + medal->get_name() + "_" + std::to_string(medal->get_level());
  // Shown once per medal gained, never again in the game: the screen's own, gone with it,
  // rather than one more picture kept in the cache for the rest of the run.
  picture_ = ResourceManager::instance().load_image(picture_name_);

  place_text(medal_text_, skin_path() + "/medal_text", medal->description());
  // animate centres the text by its width, so the text is fitted before the first call, which also
  // replaces the position read from the skin.
  medal_text_.adjust_dimensions();
  place_text(header_text_, skin_path() + "/header_text", lumora::skin_text("root/medal_header_text/@text"));
  animate(0.0f);
}

GainMedalScreen::~GainMedalScreen() = default;

void GainMedalScreen::close_() { session_->get_app()->farm_screen_system().pop_screen(); }
void GainMedalScreen::on_escape() { close_(); }
void GainMedalScreen::on_accept() { close_(); }

void GainMedalScreen::on_calculate() {
  lumora::BasicScreen::on_calculate();
  animate(step_);
}

void GainMedalScreen::animate(float s) {
  if (!dropped_) {
    // The velocity is added whole, not scaled by s, so the pace depends on how often steps are
    // taken.
    drop_position_ += drop_velocity_;
    if (drop_position_ < 1.2f) {
      drop_velocity_ += s * 0.098f;
    } else {
      // A landing turns the motion round with 40% of its speed: 0.05 becomes -0.02 and bounces,
      // 0.004 becomes -0.0016 and ends the drop.
      drop_velocity_ *= -0.4f;
      if (drop_velocity_ >= -0.002f && drop_velocity_ <= 0.002f) {
        drop_velocity_ = 0.0f;
        dropped_ = true;
      }
    }
  } else {
    text_position_ += from_right_ ? -text_velocity_ : text_velocity_;
    // Both tests are strict, so text resting at exactly 1.0 takes the other branch, where zero
    // velocity keeps it there.
    const bool short_of_centre = from_right_ ? text_position_ > 1.0f : text_position_ < 1.0f;
    if (short_of_centre) {
      text_velocity_ += s * 0.048f;
    } else {
      text_velocity_ *= -0.7f;
      if (text_velocity_ >= -0.02f && text_velocity_ <= 0.02f) {
        text_velocity_ = 0.0f;
        text_position_ = 1.0f;
        back_button_->set_visible(true);
      }
    }
  }
  const math::Dimensions2I size = control()->dimensions();
  const int w = size.width(), h = size.height();
  // Without a picture the size counts as zero and the drop still runs, so the text and the button
  // still appear.
  const int pw = picture_ ? picture_->GetWidth() : 0;
  const int ph = picture_ ? picture_->GetHeight() : 0;
  // The fraction places the picture's bottom edge: 0 keeps it above the window, 1.2 in a window
  // 600 high puts the edge at 360.
  picture_position_ = math::Point2I(w / 2 - pw / 2, rnd(h * 0.5f * drop_position_) - ph);
  const math::Point2I text_at(rnd(w * 0.5f * text_position_) - medal_text_.dimensions().width() / 2,
                              h / 2 + rnd(h * 0.2f));
  // Compared before the new place is stored, while medal_text_ still holds the last one; a move
  // that rounds to the same pixels marks nothing.
  if (picture_position_ != dropped_at_ || text_at != medal_text_.position()) control()->mark_dirty();
  dropped_at_ = picture_position_;
  medal_text_.set_position(text_at);
}

void GainMedalScreen::draw(Nimb::Graphics* g) {
  g->DrawImage(&overlay_, 0, 0);
  if (picture_) g->DrawImage(picture_.get(), picture_position_.x(), picture_position_.y());
  medal_text_.draw(g);
  header_text_.draw(g);
}

}  // namespace green_vale
}  // namespace zorel
