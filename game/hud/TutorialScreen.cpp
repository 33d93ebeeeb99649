/*
 * Shows one tutorial step over the game: a dark sheet with an optional hole, and a balloon with
 * the step's text. Properties and the anchor go through setters that rebuild the balloon or the
 * sheet they affect. Most steps close by a button in the balloon, while "flower" and "water" have
 * none and end when the plant they point at is gathered or watered. Input reaches the balloon's
 * content through on_input_while_showing, and on_calculate pops the screen once closing is
 * requested.
 */
#include "game/hud/TutorialScreen.h"

#include <algorithm>

#include "core/lumora/app/App.h"
#include "core/lumora/gui/Events.h"
#include "core/lumora/gui/Tooltip.h"
#include "core/lumora/gui/text/StringButton.h"
#include "core/lumora/properties/PropertyManagers.h"
#include "core/lumora/properties/ValueUpdaters.h"
#include "core/lumora/screens/ScreenSystem.h"
#include "core/lumora/skins/Skin.h"
#include "core/lumora/skins/SkinSetup.h"
#include "engine/app/NimbAppBase.h"
#include "engine/gfx/Graphics.h"
#include "game/app/App.h"
#include "game/app/GameResourceManager.h"
#include "game/farm/Ridge.h"
#include "game/farm/Vegetation.h"
#include "game/hud/BalloonPlacement.h"
#include "game/hud/TutorialFader.h"
#include "game/session/GameRoot.h"

namespace zorel {
namespace green_vale {

namespace {

// The balloons, their texts and layout belong to the language.

lumora::App* application() { return dynamic_cast<lumora::App*>(Nimb::gApplication); }


}  // namespace

// Lays out the text and, if asked for, a close button below it. A balloon without a button can be
// closed just through the plant, in process_event or by way of plant_done.
TextWithButton::TextWithButton(Game* game, const std::string& id, const std::wstring& text,
                               std::function<void()> on_close, bool with_button)
    : game_(game), on_close_(std::move(on_close)), id_(id) {
  if (with_button) {
    button_ = std::make_unique<lumora::StringButton>(this, "root/tutorial/close_button", "root/button_styles/tutorial_close");
    button_->set_on_click([this] {
      if (on_close_) on_close_();
    });
    button_->set_text(lumora::skin_text("root/button/tutorial_baloon_close/@label"));
    button_->update_layout();
  }
  lumora::LumoraPropertyHolder tutorial("root/tutorial", lumora::lang_property_manager_id);
  text_.set_dimensions(tutorial.get_dimensions("text_dim", math::Dimensions2I(300, 200)));
  text_.set_position(math::Point2I(0, 0));
  // A missing font name leaves the text without a font rather than failing the whole step.
  lumora::Skin* s = lumora::skin();
  const std::string font = tutorial.get_value("text_font", "");
  if (s != nullptr && !font.empty()) text_.set_font(s->find_font(font));
  text_.set_color(tutorial.get_color("text_color", Nimb::Color(255, 255, 255, 255)));
  // Font, box and text are set before adjust_dimensions, because the layout below uses the
  // measured size.
  text_.set_text(text);
  text_.adjust_dimensions();
  const math::Dimensions2I text_size = text_.dimensions();
  if (button_) {
    const math::Dimensions2I button_size = button_->dimensions();
    // The wider of text and button sets the width, and the button is centred under the text: a
    // text 300 wide and a button 100 wide put the button at x 100.
    const int width = std::max(text_size.width(), button_size.width());
    button_->set_position(math::Point2I((width - button_size.width()) / 2, text_size.height()));
    set_dimensions(math::Dimensions2I(width, button_->position().y() + button_size.height()));
  } else {
    set_dimensions(text_size);
  }
}

TextWithButton::~TextWithButton() = default;

lumora::EventAcceptResult TextWithButton::accept_event(lumora::events::Event& event) {
  // With a button the content itself declines events. Without one it takes cursor events for the
  // plant.
  if (button_) return false;
  return dynamic_cast<lumora::events::CursorEvent*>(&event) != nullptr;
}

// Gives null for other steps, and also for a plant that has no ridge, so callers need a single
// null check. The static_cast checks nothing: whatever is stored as the tutorial object during
// these two steps must really be a Vegetation.
Vegetation* TextWithButton::tutorial_plant_() const {
  if (game_ == nullptr || (id_ != "flower" && id_ != "water")) return nullptr;
  // The code that queues these two steps stores the plant they point at.
  auto* plant = static_cast<Vegetation*>(game_->get_tutorial_object());
  return plant != nullptr && plant->ridge() != nullptr ? plant : nullptr;
}

// The screen below is disabled while the step is up, so the balloon itself hands the
// player's moves and clicks to the plant the step points at.
lumora::EventProcessResult TextWithButton::process_event(lumora::events::Event& event) {
  auto* cursor = dynamic_cast<lumora::CursorEvent*>(&event);
  Vegetation* plant = tutorial_plant_();
  if (cursor == nullptr || plant == nullptr) return false;
  const math::Point2I at = cursor->cursor_position();
  const bool press = dynamic_cast<lumora::SelectPressEvent*>(&event) != nullptr;
  // A press is taken where the cursor stands, with the mode of that point: a step that
  // showed under a still cursor has seen no move to set it, and the click must still pour.
  if (press || dynamic_cast<lumora::PositionEvent*>(&event) != nullptr) {
    const int mode = plant->click_mode(at, plant->ridge(), &game_->get_inventory_for(*plant));
    // A mode of 0 from the plant is replaced by 1, so the cursor drawer is never set to 0 from
    // here.
    cursor_mode_ = mode != 0 ? mode : 1;
    if (auto* app = dynamic_cast<App*>(Nimb::gApplication)) app->get_cursor_drawer().set_mode(cursor_mode_);
  }
  // Moves end here, having set the cursor mode; just a press goes on to act on the plant.
  if (!press || !on_close_) return false;
  bool done = false;
  // The flower step gathers at the pressed point whatever the mode. The water step passes the
  // click on only in mode 5, which the same press has just worked out above.
  if (id_ == "flower") {
    done = plant->products().gather(at, plant->base_point());
  } else if (cursor_mode_ == 5) {
    done = plant->on_click(at, plant->ridge(), game_);
  }
  if (done) {
    // The close callback runs first, then the plant is forgotten. From then on tutorial_plant_
    // gives null and plant_done is false, so closing rests on the callback alone. A press that
    // achieves nothing leaves the step up.
    on_close_();
    game_->set_tutorial_object(nullptr);
  }
  return false;
}

// Looks at the state of the plant and not at clicks, so the step also ends if the plant loses its
// products or its need for water in another way. A missing plant or close callback counts as not
// done.
bool TextWithButton::plant_done() const {
  const Vegetation* plant = tutorial_plant_();
  if (plant == nullptr || !on_close_) return false;
  return id_ == "flower" ? !plant->has_products() : !plant->needs_water();
}

void TextWithButton::on_draw(Nimb::Graphics* g) { text_.draw(g); }

TutorialScreen::TutorialScreen(lumora::ScreenSystem* system, Game* game, const std::string& id)
    : lumora::BasicScreen(system, ""),
      game_(game),
      id_(id),
      holder_("root/tutorial/" + id, lumora::lang_property_manager_id),
      tutorial_holder_("root/tutorial", lumora::lang_property_manager_id),
      effect_(this, application(), 0.25f) {
  // The control must have the application's size before a setter reaches refresh_fader_, which
  // makes the sheet as large as the control.
  if (Nimb::gApplication != nullptr)
    control()->set_dimensions(math::Dimensions2I(Nimb::gApplication->mWidth, Nimb::gApplication->mHeight));
  // The fader sheet darkens what lies below; the fade-in must not darken it as well.
  set_alpha(0.0f);
  using properties::make_property_value_updater;
  // The updaters lead to the setters, so a changed language property rebuilds the balloon or the
  // sheet while the step is showing.
  holder_.get_value("baloon_base", "root/tutorial/baloon",
                    make_property_value_updater<const std::string&>([this](const std::string& v) { set_balloon_base(v); }));
  holder_.get_position("baloon_pos", math::Point2I(0, 0),
                       make_property_value_updater<const math::Point2I&>(
                           [this](const math::Point2I& v) { set_balloon_position(v); }));
  holder_.get_value("unfade_img_path", "",
                    make_property_value_updater<const std::string&>(
                        [this](const std::string& v) { set_unfade_image_path(v); }));
  holder_.get_position("unfade_img_pos", math::Point2I(0, 0),
                       make_property_value_updater<const math::Point2I&>(
                           [this](const math::Point2I& v) { set_unfade_image_position(v); }));
  holder_.get_float("fader_alpha", 0.5f, make_property_value_updater<float>([this](float v) { set_fader_alpha(v); }));
  tutorial_holder_.get_int("baloon_x_offset", 20,
                           make_property_value_updater<int>([this](int v) { set_balloon_x_offset(v); }));
}

TutorialScreen::~TutorialScreen() {
  // The balloon leaves the root control before the control tree goes.
  balloon_.reset();
}

// The anchor shifts both the balloon and the hole, so both are redone. The balloon is rebuilt
// before it is placed, since place_balloon_ uses balloon_ without a null check.
void TutorialScreen::set_anchor(const math::Point2I& anchor) {
  anchor_ = anchor;
  anchored_ = true;
  rebuild_balloon_();
  place_balloon_();
  refresh_fader_();
}

void TutorialScreen::set_balloon_base(const std::string& path) {
  balloon_base_ = path;
  rebuild_balloon_();
  place_balloon_();
}

void TutorialScreen::set_balloon_position(const math::Point2I& position) {
  balloon_position_ = position;
  rebuild_balloon_();
  place_balloon_();
}

void TutorialScreen::set_balloon_x_offset(int offset) {
  balloon_x_offset_ = offset;
  rebuild_balloon_();
  place_balloon_();
}

void TutorialScreen::set_unfade_image_path(const std::string& path) {
  unfade_path_ = path;
  refresh_fader_();
}

void TutorialScreen::set_unfade_image_position(const math::Point2I& position) {
  unfade_position_ = position;
  refresh_fader_();
}

void TutorialScreen::set_fader_alpha(float alpha) {
  fader_alpha_ = alpha;
  refresh_fader_();
}

// Makes a new tooltip in place of the old one, which is released here unless someone else holds
// it. The new one is not in the control tree until place_balloon_ adds it, so the two calls go
// together.
void TutorialScreen::rebuild_balloon_() {
  balloon_ = std::make_shared<lumora::Tooltip>(balloon_base_, lumora::lang_property_manager_id);
  const bool with_button = id_ != "flower" && id_ != "water";
  balloon_->set_content(std::make_shared<TextWithButton>(game_, id_, lumora::skin_text("root/tutorial/@" + id_),
                                                         [this] { on_balloon_closed(); }, with_button));
}

void TutorialScreen::place_balloon_() {
  int x = balloon_position_.x(), y = balloon_position_.y();
  // With an anchor the configured position is an offset from it: an anchor of (400, 300) and a
  // position of (10, -20) give (410, 280). Without one it is a position on the screen.
  if (anchored_) {
    x += anchor_.x();
    y += anchor_.y();
  }
  place_balloon(*balloon_, x, y, balloon_x_offset_);
  control()->add_child(balloon_.get());
}

// The sheet is made anew each time because cutting can only lower alpha, so an earlier hole would
// otherwise remain beside the new one. Without an unfade picture the sheet stays whole.
void TutorialScreen::refresh_fader_() {
  const math::Dimensions2I size = control()->dimensions();
  fader_.Create(size.width(), size.height());
  fader_.Clear();
  fill_fader(fader_, fader_alpha_);
  Nimb::Image* unfade = ResourceManager::instance().get_image("common", unfade_path_);
  if (unfade == nullptr) return;
  math::Point2I hole = unfade_position_;
  if (anchored_) {
    // When anchored, the hole is offset from the balloon's point: with that point at (410, 280),
    // an unfade position of (5, 5) puts its corner at (415, 285).
    hole = math::Point2I(hole.x() + anchor_.x() + balloon_position_.x(), hole.y() + anchor_.y() + balloon_position_.y());
  }
  cut_unfade_hole(fader_, unfade, hole);
}

void TutorialScreen::on_calculate() {
  lumora::BasicScreen::on_calculate();
  auto* text = balloon_ ? dynamic_cast<TextWithButton*>(balloon_->content()) : nullptr;
  // Here a step ends whose plant was finished without a press handled by the balloon. Clearing the
  // tutorial object keeps the finished plant from being found again.
  if (text != nullptr && text->plant_done()) {
    close_requested_ = true;
    game_->set_tutorial_object(nullptr);
  }
  if (!close_requested_) return;
  // The request is cleared before the pop, so one request pops one screen. Popping comes last, and
  // no member is used after it.
  close_requested_ = false;
  if (screens::ScreenSystem* system = screen_system()) system->pop_screen();
}

// Draws the sheet alone; the balloon is a child of control() and is not drawn from here.
void TutorialScreen::draw(Nimb::Graphics* g) { g->DrawImage(&fader_, 0, 0); }

void TutorialScreen::on_input_while_showing(lumora::events::Event& event) {
  if (auto* text = balloon_ ? dynamic_cast<TextWithButton*>(balloon_->content()) : nullptr) {
    // accept_event is asked first, so a balloon with a button gets nothing by this path, and one
    // without gets just the cursor events.
    if (text->accept_event(event)) text->process_event(event);
  }
}

}  // namespace green_vale
}  // namespace zorel
