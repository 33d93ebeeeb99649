#pragma once
// The talk with a quest giver: the sub-quest's dialog one item at a time on a parchment, the
// speaker's picture and words, answers as buttons. An answer runs its actions and may open a
// nested talk; the end of the talk runs the sub-quest's actions and closes the screen. Item
// changes fade out and in again in a quarter second each.
#include <memory>
#include <string>
#include <vector>

#include "core/lumora/quests/QuestDialog.h"
#include "core/lumora/screens/BasicScreen.h"
#include "core/math/Point2.h"

namespace Nimb {
class Image;
}

namespace zorel {
namespace lumora {
class BasicButton;
class ImagePushButton;
class LumoraPropertyHolder;
class StaticText;
class StringButton;
namespace quests {
class QuestsEvents;
class SubQuest;
}  // namespace quests
}  // namespace lumora

namespace green_vale {

class App;
class FaderPushScreenEffect;

class QuestDialogScreen : public lumora::BasicScreen {
 public:
  class DialogPage;

  // The sub-quest must have a dialog.
  QuestDialogScreen(App* app, lumora::quests::SubQuest& sub_quest, lumora::quests::QuestsEvents& sink,
                    const std::string& location);
  ~QuestDialogScreen() override;

  void on_enable() override;
  void on_calculate() override;
  void draw(Nimb::Graphics* g) override;
  lumora::ScreenEffect* create_show_effect() override;

  // Runs the sub-quest's actions and closes the talk.
  void finish();

  const std::string& current_key() const { return current_key_; }
  void set_current_key(const std::string& key) { current_key_ = key; }
  const std::string& dialog_base() const { return dialog_base_; }
  bool is_shown() const { return shown_; }
  DialogPage& page() { return *page_; }
  // The page now in front: the deepest open nested page that is visible, else the top page.
  DialogPage& front_page();
  lumora::quests::QuestsEvents& sink() { return sink_; }
  Nimb::Image* roll() const { return roll_; }
  // The village the talk is held in.
  const std::string& location() const { return location_; }

 private:
  lumora::quests::QuestsEvents& sink_;
  lumora::quests::SubQuest& sub_quest_;
  App* app_;
  float step_;
  std::string location_;
  bool shown_ = false;
  std::string current_key_;
  std::string dialog_base_;
  Nimb::Image* roll_ = nullptr;
  std::unique_ptr<FaderPushScreenEffect> show_effect_;
  std::shared_ptr<DialogPage> page_;
};

// One level of the talk. Each page keeps the key base of its own dialog, so that every item
// shows its own text whatever was shown before it.
class QuestDialogScreen::DialogPage : public lumora::quests::QuestDialogEvents {
 public:
  DialogPage(QuestDialogScreen& screen, const lumora::quests::QuestDialog& dialog, int index, DialogPage* parent,
             const std::string& key_base);
  ~DialogPage() override;

  void on_phrase(const lumora::quests::QuestDialogPhrase& phrase, const std::string& key) override;
  void on_question(const lumora::quests::QuestDialogQuestion& question) override;
  void on_answer(const lumora::quests::QuestDialogAnswer& answer, int index);
  void on_next();
  void on_prev();
  void update_navigation();
  void update(float seconds);
  void draw(Nimb::Graphics* g);
  void hide();
  void show();
  // Visits the current item again.
  void revisit();

  int index() const { return index_; }
  float alpha() const { return alpha_; }
  bool is_fading() const { return fading_; }
  bool is_visible() const { return visible_; }
  const std::string& key_base() const { return key_base_; }
  // The key of the text now on the page (the pending one while a fade-out runs).
  const std::string& shown_key() const { return shown_key_; }
  const std::wstring& shown_text() const;
  Nimb::Image* talker() const { return talker_; }
  DialogPage* child() const { return child_.get(); }
  lumora::ImagePushButton& next() { return *next_; }
  lumora::ImagePushButton& prev() { return *prev_; }
  // The OK button (a StringButton) or the answer buttons (StringPushButtons).
  const std::vector<std::shared_ptr<lumora::BasicButton>>& buttons() const { return buttons_; }
  // The label of button i, whichever kind it is.
  std::wstring button_label(size_t i) const;
  const lumora::quests::QuestDialog& dialog() const { return dialog_; }

 private:
  void visit_(int index);
  void show_item_(const std::string& key, Nimb::Image* talker);
  void remove_buttons_();
  // Marks where the picture stands for drawing again (nothing for none).
  void mark_talker_(Nimb::Image* picture);

  QuestDialogScreen& screen_;
  const lumora::quests::QuestDialog& dialog_;
  DialogPage* parent_;
  std::shared_ptr<DialogPage> child_;
  int index_;
  std::string key_base_;
  Nimb::Image* talker_ = nullptr;
  math::Point2I talker_position_{0, 0};
  std::unique_ptr<lumora::StaticText> text_;
  float alpha_ = 1.0f;
  bool fading_ = false;
  bool visible_ = true;
  std::string shown_key_;
  std::string pending_key_;
  Nimb::Image* pending_talker_ = nullptr;
  // The talker as last marked for drawing: picture, fade and whether the page showed.
  Nimb::Image* marked_talker_ = nullptr;
  float marked_alpha_ = -1.0f;
  bool marked_visible_ = false;
  std::vector<std::shared_ptr<lumora::BasicButton>> buttons_;
  // One per answer button: the style's properties bound to the button (dropped before it).
  std::vector<std::shared_ptr<lumora::LumoraPropertyHolder>> button_styles_;
  std::unique_ptr<lumora::ImagePushButton> next_;
  std::unique_ptr<lumora::ImagePushButton> prev_;
  math::Point2I buttons_down_line_{0, 0};
};

}  // namespace green_vale
}  // namespace zorel
