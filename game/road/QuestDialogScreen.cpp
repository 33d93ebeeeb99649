/*
 * Runs a talk as a chain of pages over one parchment: the screen holds the top page, and a page
 * holds one nested page once an answer has led to a further dialog. visit_ hands the page to the
 * dialog, which calls back on_phrase or on_question; these replace the buttons at once and pass
 * the words on to show_item_. While a fade-out runs, show_item_ only stores the item, and update,
 * driven by on_calculate, puts it up when the old text has gone. An answer without a further
 * dialog returns to the parent page or, at the top level, ends the talk through finish.
 */
#include "game/road/QuestDialogScreen.h"

#include <algorithm>

#include "core/lumora/gui/ImagePushButton.h"
#include "core/lumora/gui/StaticText.h"
#include "core/lumora/gui/StringPushButton.h"
#include "core/lumora/gui/text/StringButton.h"
#include "core/lumora/properties/LumoraPropertyHolder.h"
#include "core/lumora/properties/PropertyManagers.h"
#include "core/lumora/properties/ValueUpdaters.h"
#include "core/lumora/quests/Quest.h"
#include "core/lumora/screens/LumoraScreenSystem.h"
#include "core/lumora/skins/Skin.h"
#include "core/lumora/skins/SkinSetup.h"
#include "engine/gfx/Graphics.h"
#include "engine/gfx/Image.h"
#include "game/app/App.h"
#include "game/app/ImageHelpers.h"
#include "game/hud/FaderPushScreenEffect.h"
#include "game/hud/RoadKit.h"

namespace zorel {
namespace green_vale {

namespace {

constexpr char kQuestDialogPath[] = "root/quest_dialog";
constexpr float kFadePerSecond = 4.0f;

// A village's people belong to its pictures: they go when the player moves on.
Nimb::Image* talker_picture(const std::string& location, const std::string& talker) {
  return road_image(location, "data/game/towns/quests/talkers/" + talker);
}

// on_question leaves out an answer whose text contains "%action" at any place, not just at the
// start.
bool shows_action(const std::wstring& text) { return text.find(L"%action") != std::wstring::npos; }

// The answers take the normal buttons' style unless the dialog's answer node names its own in
// "button_style", as every button's node may: the answers stand as bare words on the
// parchment, where a style made for words on green buttons may not read.
constexpr char kAnswerNode[] = "root/quest_dialog/answer";
constexpr char kNormalStyle[] = "root/button_styles/normal";

std::string answer_style_path() {
  lumora::LumoraPropertyHolder node(kAnswerNode, lumora::lang_property_manager_id);
  return node.get_value("button_style", kNormalStyle);
}

// Binds the style's fonts, sounds, colours and press scale to the answer button: each follows
// its property from now on.
std::shared_ptr<lumora::LumoraPropertyHolder> bind_answer_style(lumora::StringPushButton& button,
                                                                const std::string& path) {
  // The updaters below keep a reference to the button, so the returned holder must be destroyed
  // before the button is.
  auto style = std::make_shared<lumora::LumoraPropertyHolder>(path, lumora::lang_property_manager_id);
  using FontSetter = void (lumora::StringPushButton::*)(Nimb::Font*);
  const auto font = [&button](FontSetter set) {
    return properties::make_property_value_updater<const std::string&>([&button, set](const std::string& name) {
      lumora::Skin* main = lumora::skin();
      // With no main skin, or no such font in it, the setter is not called and the button keeps
      // the font it had.
      if (Nimb::Font* found = main ? main->find_font(name) : nullptr) (button.*set)(found);
    });
  };
  style->get_value("normal_font", "", font(&lumora::StringPushButton::set_normal_font));
  style->get_value("active_font", "", font(&lumora::StringPushButton::set_active_font));
  style->get_value("disabled_font", "", font(&lumora::StringPushButton::set_disabled_font));
  style->get_value("sound_path", "data/sounds/buttons/simple_button_%state%",
                   properties::make_property_value_updater<const std::string&>(
                       [&button](const std::string& pattern) { button.set_sound(pattern); }));
  const Nimb::Color white(255, 255, 255, 255);
  style->get_color("normal_color", white,
                   properties::make_property_value_updater(&lumora::StringPushButton::set_normal_color, &button));
  style->get_color("active_color", white,
                   properties::make_property_value_updater(&lumora::StringPushButton::set_active_color, &button));
  style->get_color("disabled_color", white,
                   properties::make_property_value_updater(&lumora::StringPushButton::set_disabled_color, &button));
  style->get_float("on_select_scale", 0.95f, properties::make_property_value_updater<float>(
                                                 [&button](float scale) { button.set_on_select_scale(scale); }));
  return style;
}

}  // namespace

QuestDialogScreen::QuestDialogScreen(App* app, lumora::quests::SubQuest& sub_quest,
                                     lumora::quests::QuestsEvents& sink, const std::string& location)
    : BasicScreen(&app->farm_screen_system(), kQuestDialogPath), sink_(sink), sub_quest_(sub_quest), app_(app),
      step_(road_dt(app)), location_(location) {
  const std::string quest = sub_quest.quest() ? sub_quest.quest()->name() : std::string();
  // For location "mill", quest "bread" and sub-quest "flour" this gives
  // "root/quests/mill/quests/bread/sub_quests/flour/dialog". Pages append to it, so nested keys
  // grow from this base.
  dialog_base_ = "root/quests/" + location + "/quests/" + quest + "/sub_quests/" + sub_quest.name() + "/dialog";
  current_key_ = dialog_base_;
  show_effect_ = std::make_unique<FaderPushScreenEffect>(this, app, 0.25f);
  page_ = std::make_shared<DialogPage>(*this, *sub_quest.dialog(), 0, nullptr, dialog_base_);
  // Runs while shown_ is still false, so the first item is set directly instead of waiting for a
  // fade-out of nothing.
  page_->revisit();
  roll_ = road_image("common", "data/main_menu/dialog_roll");
  control()->set_dimensions(math::Dimensions2I(800, 600));
}

// The page refers back to this screen and detaches its buttons when destroyed, so it goes while
// the other members still exist.
QuestDialogScreen::~QuestDialogScreen() { page_.reset(); }

void QuestDialogScreen::on_enable() {
  BasicScreen::on_enable();
  shown_ = true;
}

void QuestDialogScreen::on_calculate() {
  BasicScreen::on_calculate();
  // The step is fixed at construction, so fades advance by the number of calls, not by measured
  // time.
  page_->update(step_);
}

lumora::ScreenEffect* QuestDialogScreen::create_show_effect() { return show_effect_.get(); }

// Reached from the OK button and from a top-level answer that leads nowhere further. The actions
// run before the pop, while this screen is still on the stack.
void QuestDialogScreen::finish() {
  sub_quest_.execute(sink_);
  lumora_screen_system()->pop_screen();
}

// A finished nested page stays in its parent's child_, only hidden, so the walk has to test
// visibility as well as existence.
QuestDialogScreen::DialogPage& QuestDialogScreen::front_page() {
  DialogPage* page = page_.get();
  while (page->child() && page->child()->is_visible()) page = page->child();
  return *page;
}

void QuestDialogScreen::draw(Nimb::Graphics* g) {
  const math::Dimensions2I size = control()->dimensions();
  // Centred, and drawn before the pages so that the talker lies over it: a roll 700 wide in a
  // control 800 wide starts at x = 50.
  if (roll_) g->DrawImage(roll_, (size.width() - roll_->GetWidth()) / 2, (size.height() - roll_->GetHeight()) / 2);
  page_->draw(g);
}

// Creates the controls but shows no item: the caller must follow with revisit(). That gap lets
// on_answer give a nested page its starting text and picture first.
QuestDialogScreen::DialogPage::DialogPage(QuestDialogScreen& screen, const lumora::quests::QuestDialog& dialog,
                                          int index, DialogPage* parent, const std::string& key_base)
    : screen_(screen), dialog_(dialog), parent_(parent), index_(index), key_base_(key_base) {
  lumora::Control* root = screen.control();
  lumora::LumoraPropertyHolder talker(std::string(kQuestDialogPath) + "/talker", true);
  talker_position_ = talker.get_position("position", math::Point2I(0, 0));
  text_ = std::make_unique<lumora::StaticText>(root, std::string(kQuestDialogPath) + "/text");
  next_ = std::make_unique<lumora::ImagePushButton>(root, std::string(kQuestDialogPath) + "/next");
  prev_ = std::make_unique<lumora::ImagePushButton>(root, std::string(kQuestDialogPath) + "/prev");
  next_->set_on_click([this] { on_next(); });
  prev_->set_on_click([this] { on_prev(); });
  lumora::LumoraPropertyHolder line(kQuestDialogPath, true);
  buttons_down_line_ = line.get_position("buttons_down_line", math::Point2I(0, 0));
}

QuestDialogScreen::DialogPage::~DialogPage() {
  child_.reset();
  remove_buttons_();
}

const std::wstring& QuestDialogScreen::DialogPage::shown_text() const { return text_->text(); }

std::wstring QuestDialogScreen::DialogPage::button_label(size_t i) const {
  if (i >= buttons_.size()) return std::wstring();
  if (auto* words = dynamic_cast<lumora::StringPushButton*>(buttons_[i].get())) return words->label();
  if (auto* ok = dynamic_cast<lumora::StringButton*>(buttons_[i].get())) return ok->label_text();
  return std::wstring();
}

// During a fade-out the item is only remembered, and a later one overwrites it: two quick presses
// of "next" fade once and bring up the second item, never the one between. Otherwise text and
// picture change at once.
void QuestDialogScreen::DialogPage::show_item_(const std::string& key, Nimb::Image* talker) {
  if (fading_) {
    pending_key_ = key;
    pending_talker_ = talker;
    return;
  }
  shown_key_ = key;
  text_->set_text(road_text(key));
  talker_ = talker;
}

void QuestDialogScreen::DialogPage::on_phrase(const lumora::quests::QuestDialogPhrase& phrase,
                                              const std::string& key) {
  screen_.set_current_key(key);
  // At alpha 0 there is nothing left to fade out, so the new item is set directly and simply fades
  // in.
  fading_ = alpha_ > 0.0f && screen_.is_shown();
  show_item_(key, talker_picture(screen_.location(), phrase.talker));
  remove_buttons_();
  auto ok = std::make_shared<lumora::StringButton>(screen_.control(), std::string(kQuestDialogPath) + "/ok",
                                                   "root/button_styles/normal");
  ok->set_text(road_text("root/button/ok/@label"));
  ok->set_on_click([this] { screen_.finish(); });
  // Only the last phrase can end the talk: with three items the button shows at index 2 and stays
  // hidden at 0 and 1.
  ok->set_visible(index_ + 1 == dialog_.size());
  buttons_.push_back(ok);
}

void QuestDialogScreen::DialogPage::on_question(const lumora::quests::QuestDialogQuestion& question) {
  Nimb::Image* picture = talker_picture(screen_.location(), question.phrase().talker);
  // Unlike a phrase, whose picture waits for the end of the fade-out, a question changes its
  // picture at once.
  talker_ = picture;
  fading_ = alpha_ > 0.0f && screen_.is_shown();
  // The question's own text, never the key of the item shown before it.
  show_item_(key_base_ + "/question/@text", picture);
  remove_buttons_();
  int total_height = 0;
  const std::string style = answer_style_path();
  for (int i = 0; i < question.answer_count(); ++i) {
    std::shared_ptr<lumora::quests::QuestDialogAnswer> answer = question.answer(i);
    // Skipped answers do not shift i, since on_answer builds the nested key from it: with the
    // first of three left out, the third still leads to "answer_3".
    if (!answer || !answer->is_active(screen_.sink()) || shows_action(answer->text())) continue;
    // One line of words sized to its label, with no path of its own.
    auto button = std::make_shared<lumora::StringPushButton>(screen_.control());
    button_styles_.push_back(bind_answer_style(*button, style));
    button->set_label(answer->text());
    const lumora::quests::QuestDialogAnswer* chosen = answer.get();
    button->set_on_click([this, chosen, i] { on_answer(*chosen, i); });
    total_height += button->dimensions().height();
    buttons_.push_back(button);
  }
  // The stack ends at the down line, so its top is known only once all heights are summed. Three
  // buttons 30 high over a line at y = 500 start at 410, 440 and 470, each centred on the line's
  // x.
  int top = buttons_down_line_.y() - total_height;
  for (const auto& button : buttons_) {
    button->set_position(math::Point2I(buttons_down_line_.x() - button->dimensions().width() / 2, top));
    top += button->dimensions().height();
  }
}

// The style holders go first because their updaters refer to the buttons. The buttons are then
// detached from the screen's control, as their click handlers capture this page.
void QuestDialogScreen::DialogPage::remove_buttons_() {
  button_styles_.clear();
  for (const auto& button : buttons_) button->remove_from_parent();
  buttons_.clear();
}

// The dialog calls back into on_phrase or on_question, which set up the item; the arrows follow
// from index_, so callers change that before the visit. The index is not checked here but in
// on_next and on_prev.
void QuestDialogScreen::DialogPage::visit_(int index) {
  std::string key = key_base_;
  dialog_.accept(*this, index, key);
  update_navigation();
  screen_.set_current_key(key);
}

void QuestDialogScreen::DialogPage::revisit() { visit_(index_); }

void QuestDialogScreen::DialogPage::on_next() {
  if (index_ + 1 >= dialog_.size()) return;
  ++index_;
  visit_(index_);
}

void QuestDialogScreen::DialogPage::on_prev() {
  if (index_ <= 0) return;
  --index_;
  visit_(index_);
}

// A one-item dialog has no arrows, and neither does a hidden page. Otherwise an arrow that leads
// nowhere stays visible but disabled: of three items, index 0 disables only "prev" and index 2
// only "next".
void QuestDialogScreen::DialogPage::update_navigation() {
  const bool single = dialog_.size() == 1;
  next_->set_visible(visible_ && !single);
  prev_->set_visible(visible_ && !single);
  prev_->set_enabled(index_ > 0);
  next_->set_enabled(index_ + 1 < dialog_.size());
}

// The answer's actions run first, whichever way the talk goes on. A further dialog with no items
// counts as none.
void QuestDialogScreen::DialogPage::on_answer(const lumora::quests::QuestDialogAnswer& answer, int index) {
  answer.execute(screen_.sink());
  if (answer.dialog() && answer.dialog()->size() > 0) {
    hide();
    // Replaces the nested page of an earlier answer, if there was one. The number in the key
    // counts from 1, so index 0 leads to "answer_1".
    child_ = std::make_shared<DialogPage>(screen_, *answer.dialog(), 0, this,
                                          key_base_ + "/question/answer_" + std::to_string(index + 1));
    // The fade of the nested talk starts from what this page showed.
    child_->text_->set_text(text_->text());
    child_->shown_key_ = shown_key_;
    child_->talker_ = talker_;
    child_->revisit();
    return;
  }
  if (parent_) {
    // The parent still stands at the question that opened this page, so revisiting it asks again
    // and tests anew which answers are active. This page remains its child, hidden, and so is not
    // destroyed while its own click handler runs.
    DialogPage* parent = parent_;
    hide();
    parent->show();
    parent->revisit();
    return;
  }
  screen_.finish();
}

// Nothing is released here, so show() can bring the same controls back. visible_ also keeps draw
// from painting the talker.
void QuestDialogScreen::DialogPage::hide() {
  visible_ = false;
  next_->hide();
  prev_->hide();
  text_->hide();
  for (const auto& button : buttons_) button->hide();
}

void QuestDialogScreen::DialogPage::show() {
  visible_ = true;
  update_navigation();
  text_->set_visible(true);
  for (const auto& button : buttons_) button->set_visible(true);
  // The loop above also uncovered the OK button of a phrase that is not the last, so its rule is
  // applied again.
  if (!buttons_.empty() && dialog_.phrase(index_)) buttons_.front()->set_visible(index_ + 1 == dialog_.size());
}

void QuestDialogScreen::DialogPage::update(float seconds) {
  if (fading_) {
    // With a step of 0.02 the alpha drops by 0.08 a call: after 12 calls it is about 0.04, and the
    // 13th takes it below 0, where it is clamped and the pending item goes up. The next call
    // starts the fade-in.
    alpha_ -= kFadePerSecond * seconds;
    if (alpha_ <= 0.0f) {
      alpha_ = 0.0f;
      fading_ = false;
      show_item_(pending_key_, pending_talker_);
    }
  } else if (alpha_ < 1.0f) {
    alpha_ = std::min(1.0f, alpha_ + kFadePerSecond * seconds);
  }
  Nimb::Color color = text_->text_spot()->color();
  color.alpha = static_cast<int>(alpha_ * 255.0f);
  text_->set_color(color);
  // The screen draws the talker itself, with no control of its own to mark: a new picture or
  // fade marks its place, or only the text would change and the picture before would stay.
  if (talker_ != marked_talker_ || alpha_ != marked_alpha_ || visible_ != marked_visible_) {
    // Both places are marked, since the old and new pictures may differ in size. marked_alpha_
    // starts at -1, which no real alpha equals, so the first update marks too.
    mark_talker_(marked_talker_);
    mark_talker_(talker_);
    marked_talker_ = talker_;
    marked_alpha_ = alpha_;
    marked_visible_ = visible_;
  }
  // Hidden pages are updated as well, so a parent's fade runs on behind its nested page.
  if (child_) child_->update(seconds);
}

void QuestDialogScreen::DialogPage::mark_talker_(Nimb::Image* picture) {
  if (picture == nullptr) return;
  screen_.control()->mark_dirty(
      Nimb::Rect(talker_position_.x(), talker_position_.y(), picture->GetWidth(), picture->GetHeight()));
}

void QuestDialogScreen::DialogPage::draw(Nimb::Graphics* g) {
  if (visible_ && talker_) {
    // The picture an item change brought stands at full strength; only the one it replaces,
    // and the first item's before any change, fade with the text.
    const float strength = talker_ == pending_talker_ ? 1.0f : alpha_;
    const math::Point2I origin = screen_.control()->absolute_position();
    draw_image_faded(g, talker_, origin.x() + talker_position_.x(), origin.y() + talker_position_.y(), strength,
                     1 << 20, 1 << 20);
  }
  // Passed on even when this page is hidden, since a parent is hidden while its nested page is
  // open.
  if (child_) child_->draw(g);
}

}  // namespace green_vale
}  // namespace zorel
