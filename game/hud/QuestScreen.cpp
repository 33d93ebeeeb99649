/*
 * Builds the journal from skin and property nodes and scrolls it by moving list_ vertically inside
 * frame_. The list's y runs from 0, its top, down to the frame height minus the list height, a
 * negative number for a long list. Each scroll step is clamped to that range and then refreshes
 * the buttons' enabled states. Closing releases the list and the frame before the pop, and the
 * empty frame_ afterwards marks the journal as closed.
 */
#include "game/hud/QuestScreen.h"

#include "core/lumora/gui/Events.h"
#include "core/lumora/gui/ImagePushButton.h"
#include "core/lumora/gui/TextSpot.h"
#include "core/lumora/gui/text/StringButton.h"
#include "core/lumora/gui/text/TextSpotProp.h"
#include "core/lumora/properties/PropertyControlHolder.h"
#include "core/lumora/properties/PropertyManagers.h"
#include "core/lumora/skins/SkinSetup.h"
#include "game/app/App.h"
#include "game/hud/QuestScreenControl.h"
#include "game/session/GameRoot.h"

namespace zorel {
namespace green_vale {

namespace {

const char* const kLanguage = lumora::lang_property_manager_id;
// Pixels the list moves for each click on a scroll button.
constexpr int scroll_step = 25;

// Takes key presses and left-button releases so that they reach no screen below.
class JournalInput : public lumora::Control {
 public:
  lumora::EventAcceptResult accept_event(lumora::events::Event& event) override {
    return dynamic_cast<lumora::KeyPressEvent*>(&event) != nullptr ||
           dynamic_cast<lumora::SelectReleaseEvent*>(&event) != nullptr;
  }
};

}  // namespace

QuestScreen::QuestScreen(App* app, Game* game)
    : lumora::BasicScreen(&app->farm_screen_system(), "root/quest_screen"),
      game_(game),
      app_(app),
      show_effect_(this, app, 0.25f) {
  ok_ = std::make_unique<lumora::StringButton>(control(), "root/quest_screen/ok", "root/button_styles/normal");
  ok_->set_text(lumora::skin_text("root/button/ok/@label"));
  ok_->update_layout();
  ok_->set_on_click([this] { close(); });

  game_->get_quest_info().set_changed(false);
  title_ = std::make_unique<lumora::TextSpotProp>(control(), "root/quest_screen/header_text", "root/quest/header/@text",
                                                  kLanguage, kLanguage);

  frame_ = std::make_shared<lumora::Control>("root/quest_screen/q_control", kLanguage);
  control()->add_child(frame_.get());
  // The list is built on a plain pointer to the frame, so the frame must be created first and
  // released last.
  list_ = std::make_unique<QuestScreenControl>(frame_.get(), game_);

  input_handler_ = std::make_shared<JournalInput>();
  control()->add_child(input_handler_.get());

  next_ = std::make_unique<lumora::ImagePushButton>(control(), "root/quest_screen/next");
  next_->set_on_click([this] { scroll_down(); });
  prev_ = std::make_unique<lumora::ImagePushButton>(control(), "root/quest_screen/prev");
  prev_->set_on_click([this] { scroll_up(); });
  next_holder_ = std::make_unique<lumora::PropertyControlHolder>(next_.get(), "root/quest_screen/next", kLanguage);
  prev_holder_ = std::make_unique<lumora::PropertyControlHolder>(prev_.get(), "root/quest_screen/prev", kLanguage);

  prev_->set_enabled(false);
  // A list shorter than the frame, say 180 in 200, has nothing to scroll to, so the button starts
  // disabled.
  next_->set_enabled(!(list_height_() < frame_->dimensions().height()));
}

QuestScreen::~QuestScreen() {
  // Same order as in close(): the list goes before the frame it sits in. After close() both are
  // already empty and nothing happens here.
  list_.reset();
  if (frame_) frame_->remove_from_parent();
}

int QuestScreen::list_height_() const { return list_ ? list_->dimensions().height() : 0; }

void QuestScreen::scroll_down() {
  if (!list_) return;
  // A frame of 300 and a list of 340 give a lowest y of -40. From 0 the first click moves to -25,
  // and the second would reach -50 but stops at -40, where the list's bottom edge meets the
  // frame's.
  const int lowest = frame_->dimensions().height() - list_height_();
  int y = list_->position().y() - scroll_step;
  if (y <= lowest) y = lowest;
  list_->set_position(math::Point2I(list_->position().x(), y));
  update_scroll_buttons_();
}

void QuestScreen::scroll_up() {
  if (!list_) return;
  int y = list_->position().y() + scroll_step;
  // Going back up from -40, the list moves to -15, and the next step of +10 is cut to 0 so that no
  // blank space opens above the first quest.
  if (y >= 0) y = 0;
  list_->set_position(math::Point2I(list_->position().x(), y));
  update_scroll_buttons_();
}

void QuestScreen::update_scroll_buttons_() {
  const int y = list_->position().y();
  // Each button is disabled once the list has reached its end of the range; in between, for
  // example at -25 with a lowest y of -40, both work.
  next_->set_enabled(!(y <= frame_->dimensions().height() - list_height_()));
  prev_->set_enabled(!(y >= 0));
}

void QuestScreen::close() {
  // An empty frame_ means that an earlier call has already closed the journal, so a second one
  // returns before the pop.
  if (!frame_) return;
  list_.reset();
  if (frame_) frame_->remove_from_parent();
  // From here on list() returns null and frame() must not be called. The OK button is kept, since
  // its click callback may be what is running this method.
  frame_.reset();
  app_->farm_screen_system().pop_screen();
}

void QuestScreen::draw(Nimb::Graphics* g) {
  if (title_->spot() != nullptr) title_->spot()->draw(g);
}

}  // namespace green_vale
}  // namespace zorel
