/*
 * Two quest windows: one offers sub-quests as a column of buttons, the other lists the active
 * quests as lines of text. Both build their contents in the constructor from the quests as they
 * stand then. Picking a button records the choice and pops the screen, so the answer can be read
 * from the screen object afterwards.
 */
#include "game/road/QuestChoiceScreens.h"

#include "core/lumora/gui/StringSpot.h"
#include "core/lumora/gui/text/StringButton.h"
#include "core/lumora/quests/Quest.h"
#include "core/lumora/quests/QuestBook.h"
#include "core/lumora/screens/LumoraScreenSystem.h"
#include "core/lumora/skins/Skin.h"
#include "core/lumora/skins/SkinSetup.h"
#include "game/app/App.h"
#include "game/hud/FaderPushScreenEffect.h"
#include "game/quests/QuestManager.h"
#include "game/hud/RoadKit.h"

namespace zorel {
namespace green_vale {

SelectQuestDialogScreen::SelectQuestDialogScreen(App* app, const SubQuestSet& sub_quests)
    : BasicScreen(&app->farm_screen_system(), "root/select_quest_screen") {
  effect_ = std::make_unique<FaderPushScreenEffect>(this, app, 0.25f);
  // Each button captures its sub-quest as a bare pointer, so the sub-quests must outlive the
  // clicks.
  auto add = [this](const std::wstring& label, lumora::quests::SubQuest* choice) {
    auto button = std::make_shared<lumora::StringButton>(control(), "", "root/button/normal");
    button->set_text(label);
    button->update_layout();
    button->set_on_click([this, choice] { choose_(choice); });
    buttons_.push_back(button);
  };
  for (lumora::quests::SubQuest* sub_quest : sub_quests) add(sub_quest->header(), sub_quest);
  // The return button comes last and carries null, which stands for no choice.
  add(road_text("root/button/return/@label"), nullptr);
  math::Point2I center(0, 0);
  if (lumora::Skin* s = lumora::skin()) center = s->position(skin_path() + "/center");
  int total = 0;
  for (const auto& button : buttons_) total += button->dimensions().height();
  // Centres the column on the skin's point: with centre y 300 and three buttons 40 high, total is
  // 120 and the tops are 240, 280 and 320. Without a skin the centre stays at (0, 0).
  int top = center.y() - total / 2;
  for (const auto& button : buttons_) {
    button->set_position(math::Point2I(center.x() - button->dimensions().width() / 2, top));
    top += button->dimensions().height();
  }
}

SelectQuestDialogScreen::~SelectQuestDialogScreen() {
  // Detaches the buttons while the control still exists; buttons_ holds them by shared pointer.
  for (const auto& button : buttons_) button->remove_from_parent();
}

lumora::ScreenEffect* SelectQuestDialogScreen::create_show_effect() { return effect_.get(); }

void SelectQuestDialogScreen::choose_(lumora::quests::SubQuest* sub_quest) {
  // Stored before the pop, so that anything the pop sets off already finds the choice.
  selected_ = sub_quest;
  lumora_screen_system()->pop_screen();
}

QuestInfoScreen::QuestInfoScreen(App* app, QuestManager& quests)
    : BasicScreen(&app->farm_screen_system(), "root/quest_info_screen"), quests_(quests) {
  effect_ = std::make_unique<FaderPushScreenEffect>(this, app, 0.25f);
  build_lines_();
}

QuestInfoScreen::~QuestInfoScreen() = default;

void QuestInfoScreen::on_escape() { lumora_screen_system()->pop_screen(); }
void QuestInfoScreen::on_accept() { lumora_screen_system()->pop_screen(); }

lumora::ScreenEffect* QuestInfoScreen::create_show_effect() { return effect_.get(); }

void QuestInfoScreen::draw(Nimb::Graphics* g) {
  for (const auto& line : lines_) line->draw(g);
}

// Starts from an empty list, so a repeated call replaces the lines instead of doubling them.
void QuestInfoScreen::build_lines_() {
  lines_.clear();
  lumora::Skin* s = lumora::skin();
  Nimb::Font* font = s ? s->font("root/quests/font") : nullptr;
  int y = 0;
  for (const std::string& name : quests_.active_quests()) {
    std::shared_ptr<lumora::quests::Quest> quest = quests_.book().find_quest(name);
    // A name the book no longer holds has nothing to show.
    if (!quest || quest->detail().empty()) continue;
    auto line = std::make_shared<lumora::StringSpot>();
    line->set_font(font);
    line->set_color(quest->status() == 1 ? Nimb::Color(0, 0, 255, 255) : Nimb::Color(0, 0, 0, 255));
    line->set_text(quest->header() + L" -> " + quest->detail());
    // The line takes its text's size before its height moves y on: heights 18 and 20 put the next
    // line at 38. Skipped quests never reach this point and leave no gap.
    line->set_dimensions(line->text_size());
    line->set_position(math::Point2I(0, y));
    y += line->dimensions().height();
    lines_.push_back(line);
  }
}

}  // namespace green_vale
}  // namespace zorel
