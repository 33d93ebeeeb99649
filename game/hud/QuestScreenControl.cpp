/*
 * Turns the quest data of the open towns into a drawn list. collect_entries_ walks towns, quest
 * holders, sub-quests and dialog items and stores one QuestInfo per quest name in entries_.
 * rebuild then makes a QuestsInfoControl for each entry that passes the group filter, stacks them
 * from the top and attaches them as children. An entry lays out its title, the giver's picture and
 * the task pictures once, in its constructor, so drawing just uses stored positions. The capacity
 * setting, toggled by a key, is read while an entry is being laid out.
 */
#include "game/hud/QuestScreenControl.h"

#include <algorithm>
#include <cctype>

#include "core/lumora/config/ConfigKeys.h"
#include "core/lumora/config/ConfigValues.h"
#include "core/lumora/gui/Events.h"
#include "core/lumora/properties/LumoraPropertyHolder.h"
#include "core/lumora/properties/PropertyManagers.h"
#include "core/lumora/quests/Quest.h"
#include "core/lumora/quests/QuestCall.h"
#include "core/lumora/quests/QuestDialog.h"
#include "core/lumora/skins/Skin.h"
#include "core/lumora/skins/SkinSetup.h"
#include "engine/gfx/Graphics.h"
#include "engine/gfx/ImageFont.h"
#include "game/app/GameResourceManager.h"
#include "game/app/NumberFormat.h"
#include "game/items/InventoryItem.h"
#include "game/items/InventoryManager.h"
#include "game/quests/QuestManager.h"
#include "game/session/GameRoot.h"
#include "game/state/GameServices.h"
#include "game/state/Locations.h"
#include "game/towns/Town.h"

namespace zorel {
namespace green_vale {

namespace {

// Key code of the letter C, which process_event uses to toggle the capacity setting.
constexpr int key_c = 0x43;

Nimb::Image* journal_image(const std::string& name) { return ResourceManager::instance().get_image("quests", name); }

std::string lower(std::string text) {
  // The characters pass through unsigned char because std::tolower is undefined for negative
  // values, which a plain char above 127 can be.
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// The amount of an item the player holds; false for an item nobody can hold.
bool held_amount(Game& game, const std::string& item, int& held) {
  if (item == "money" || item == "crystal") {
    held = game.get_money();
    return true;
  }
  // An ordinary item is counted by way of a probe: get_inventory_for needs an item object to pick
  // the inventory that would hold it, and that inventory then counts its like. On a false return
  // held has not been written, so the caller must check the result first.
  GameServices& services = GameServices::get();
  if (!services.has_item(game, item)) return false;
  std::shared_ptr<InventoryItem> probe = services.create_item(game, item);
  if (!probe) return false;
  held = game.get_inventory_for(*probe).count(*probe);
  return true;
}

// How the task rows are set: the count's font and colours, the gaps and the thousands mark.
struct TaskStyle {
  std::string count_font;
  Nimb::Color count_color;
  Nimb::Color complete_color;
  int offset_per_x = 0;
  int offset_task_x = 0;
  int offset_text_x = 0;
  std::wstring delimiter;
  bool show_capacity = false;
};

// Runs once for each entry built, so an entry shows the settings of the moment it was made.
// Missing values fall back to white, green for a met task and gaps of zero.
TaskStyle read_task_style() {
  TaskStyle style;
  lumora::LumoraPropertyHolder count_node("root/quest_screen/count_text", lumora::common_property_manager_id);
  style.count_font = count_node.get_value("font", "");
  style.count_color = count_node.get_color("color", Nimb::Color(255, 255, 255, 255));
  style.complete_color = count_node.get_color("complete_color", Nimb::Color(0, 255, 0, 255));
  lumora::LumoraPropertyHolder offsets("root/quest_screen/quests_tasks", lumora::common_property_manager_id);
  style.offset_per_x = offsets.get_int("offset_per_x", 0);
  style.offset_task_x = offsets.get_int("offset_task_x", 0);
  style.offset_text_x = offsets.get_int("offset_text_x", 0);
  style.delimiter = lumora::skin_text("root/delimiter/@text");
  style.show_capacity = lumora::config_keys::show_capacity.get() != 0;
  return style;
}

// The count a task asks for, as tall as the giver's picture: green once the player holds it,
// otherwise "held/asked" when the capacity setting is on.
std::shared_ptr<lumora::TextSpot> make_count_text(Game* game, const QuestTask& task, const TaskStyle& style,
                                                  int height) {
  auto text = std::make_shared<lumora::TextSpot>();
  std::wstring shown = format_thousands(task.count, style.delimiter);
  Nimb::Color color = style.count_color;
  int held = 0;
  // With 3 held of 5 asked, the text is "3/5" in the normal colour when capacity is shown and "5"
  // when it is not; with 5 or more held it is "5" in the complete colour. Without a game, or for
  // an item nobody can hold, the plain count stays.
  if (game != nullptr && held_amount(*game, task.item, held)) {
    if (held < task.count) {
      if (style.show_capacity) shown = format_thousands(held, style.delimiter) + L"/" + shown;
    } else {
      color = style.complete_color;
    }
  }
  lumora::Skin* s = lumora::skin();
  if (s != nullptr && !style.count_font.empty()) text->set_font(s->find_font(style.count_font));
  text->set_color(color);
  text->set_word_wrap(false);
  text->set_align(0);
  // The box starts 200 wide so that the text can be measured, and adjust_dimensions then fits it.
  // The second set_dimensions keeps the fitted width, which the row layout adds up, but puts the
  // height back to that of the giver's picture.
  text->set_dimensions(math::Dimensions2I(200, height));
  text->set_text(shown);
  text->adjust_dimensions();
  text->set_dimensions(math::Dimensions2I(text->dimensions().width(), height));
  text->set_rect_alignment_ver(1);
  return text;
}

}  // namespace

bool ConditionToImage::check_condition(const lumora::quests::QuestCall& call) {
  std::string name;
  int count = 0;
  // A call lacking the name or an integer count leaves no item. The result is true even then, so
  // the collector itself turns no answer down, and what the answer asks for is read from items
  // afterwards.
  if (call.name() == "have_items" && call.get("name", name) && call.get_int("count", count)) items.emplace_back(name, count);
  return true;
}

// ---- one entry

QuestsInfoControl::QuestsInfoControl(Game* game, const QuestInfo& entry, const std::string& title_path,
                                     const std::vector<QuestTask>& tasks) {
  // The title comes first because its measured height is where the giver's picture begins. A
  // missing picture counts as 0 by 0, so the tasks then start at offset_per_x.
  const int title_height = make_title_(title_path);
  person_ = journal_image("data\\game\\towns\\quests\\miniimages\\" + entry.person);
  person_position_ = math::Point2I(0, title_height);
  const int person_width = person_ != nullptr ? person_->GetWidth() : 0;
  const int person_height = person_ != nullptr ? person_->GetHeight() : 0;

  // The tasks stand in a row right of the giver; from the sixth on, a second row 20 pixels lower.
  const TaskStyle style = read_task_style();
  const int row_start = person_position_.x() + person_width + style.offset_per_x;
  int x = row_start;
  int row_offset = 0;
  int first_row_extent = 0;
  bool broke = false;
  for (size_t i = 0; i < tasks.size(); ++i) {
    const QuestTask& task = tasks[i];
    if (i == 5 && !broke) {
      broke = true;
      row_offset = person_position_.y() + 20;
      first_row_extent = x;
      x = row_start;
    }
    Row row;
    row.picture = journal_image("data\\game\\towns\\quests\\miniimages\\need\\" + task.item);
    row.position = math::Point2I(x, person_position_.y() + row_offset);
    // x is the running left edge. With a start of 60, a picture 30 wide, a task gap of 5, a count
    // 20 wide and a text gap of 8, the count stands at 95 and the next picture at 123. A missing
    // picture still uses up the task gap.
    x += (row.picture != nullptr ? row.picture->GetWidth() : 0) + style.offset_task_x;
    if (task.counted) {
      row.count = make_count_text(game, task, style, person_height);
      row.count->set_position(math::Point2I(x, row.position.y()));
      x += row.count->dimensions().width() + style.offset_text_x;
    }
    rows_.push_back(row);
  }
  const int title_width = title_.dimensions().width() + 10;
  title_.set_dimensions(math::Dimensions2I(title_width, title_height));
  const int extent = broke ? first_row_extent : x;
  // The wider of tasks and title decides, with 10 pixels to spare. A title 100 wide gives a
  // title_width of 110, so tasks ending at 90 make the entry 120 wide and tasks ending at 150 make
  // it 160.
  const int width = extent > title_width ? extent + 10 : title_width + 10;
  set_dimensions(math::Dimensions2I(width, title_height + row_offset + person_height));
}

int QuestsInfoControl::make_title_(const std::string& title_path) {
  lumora::LumoraPropertyHolder header("root/quest_screen/header_quest_text", lumora::lang_property_manager_id);
  lumora::Skin* s = lumora::skin();
  const std::string header_font = header.get_value("font", "");
  if (s != nullptr && !header_font.empty()) {
    if (std::shared_ptr<Nimb::ImageFont> font = s->load_image_font(header_font)) {
      // title_ gets a bare pointer, so header_font_ holds the shared font for as long as the entry
      // lives. Without a skin, a font name or the font itself, the title keeps the font it had.
      header_font_ = font;
      title_.set_font(font.get());
    }
  }
  title_.set_color(header.get_color("color", Nimb::Color(255, 255, 255, 255)));
  title_.set_align(0);
  // A generous box to measure in; adjust_dimensions then fits it to the text, and the fitted
  // height is what the constructor builds on.
  title_.set_dimensions(math::Dimensions2I(1024, 50));
  title_.set_text(lumora::skin_text(title_path));
  title_.adjust_dimensions();
  return title_.dimensions().height();
}

// Pictures that were not found are skipped here, while the layout has already kept their gaps.
void QuestsInfoControl::on_draw(Nimb::Graphics* g) {
  if (person_ != nullptr) g->DrawImage(person_, person_position_.x(), person_position_.y());
  title_.draw(g);
  for (const Row& row : rows_) {
    if (row.picture != nullptr) g->DrawImage(row.picture, row.position.x(), row.position.y());
    if (row.count) row.count->draw(g);
  }
}

// ---- the list

QuestScreenControl::QuestScreenControl(lumora::Control* parent, Game* game) : game_(game) {
  if (parent != nullptr) parent->add_child(this);
  rebuild();
}

QuestScreenControl::~QuestScreenControl() {
  // The list owns its entries through shared pointers but handed bare pointers to add_child, so
  // each entry is detached before its memory goes.
  for (auto& control : controls_) control->remove_from_parent();
}

// Fills entries_ keyed by quest name. When several sub-quests, answers or phrases of one quest
// qualify, each overwrites the one before, so the last one visited is what the journal shows.
// Locations are numbered from 1, and closed or absent towns are passed over, as are holders with
// no sub-quests filed.
void QuestScreenControl::collect_entries_() {
  using lumora::quests::QuestDialog;
  for (int i = 1; i <= kLocationCount; ++i) {
    const std::string location = numbered_location(i);
    if (!game_->is_town_enabled(location)) continue;
    std::shared_ptr<SimpleTown> town = game_->get_town(location);
    if (!town) continue;
    QuestManager& manager = town->quest_manager();
    for (const std::string& holder : manager.active_holders()) {
      auto filed = manager.holder_sub_quests().find(holder);
      if (filed == manager.holder_sub_quests().end()) continue;
      for (lumora::quests::SubQuest* sub_quest : filed->second) {
        lumora::quests::Quest* quest = sub_quest->quest();
        const std::shared_ptr<QuestDialog>& dialog = sub_quest->dialog();
        if (quest == nullptr || !dialog) continue;
        auto form = [&](std::vector<QuestTask> tasks) {
          QuestInfo entry;
          entry.person = lower(holder);
          entry.tasks = std::move(tasks);
          // This is the skin text path of the title, which make_title_ looks up later; no text is
          // resolved while collecting.
          entry.title = "root/quests/" + town->location_name() + "/quests/" + quest->name() + "/@header";
          entry.quest_name = quest->name();
          entry.location = game_->get_current_location().name;
          entry.group_id = std::string(quest->group_id().begin(), quest->group_id().end());
          entries_[quest->name()] = entry;
        };
        for (const auto& item : dialog->items()) {
          if (item.question) {
            for (int a = 0; a < item.question->answer_count(); ++a) {
              std::shared_ptr<lumora::quests::QuestDialogAnswer> answer = item.question->answer(a);
              if (!answer || answer->conditions().empty()) continue;
              // Each answer gets a fresh collector, otherwise the items of one answer would be
              // added to the next. is_active runs the answer's conditions through it, and an
              // answer that is inactive or asks for no items forms no entry.
              collector_ = std::make_shared<ConditionToImage>();
              if (!answer->is_active(*collector_) || collector_->items.empty()) continue;
              std::vector<QuestTask> tasks;
              // A need of 3 becomes a counted task with the number beside its picture; a need of 1
              // is uncounted and shows the picture alone.
              for (const auto& need : collector_->items) tasks.push_back(QuestTask{need.first, need.second > 1, need.second});
              form(tasks);
            }
          } else if (item.phrase) {
            // A phrase asks for nothing, so its entry gets a single uncounted "talk" task, whose
            // picture is looked up like that of an item.
            form({QuestTask{"talk", false, 0}});
          }
        }
      }
    }
  }
  game_->get_quest_info().set_changed(false);
  // The old entries leave the control tree before clear drops the references that keep them alive.
  for (auto& control : controls_) control->remove_from_parent();
  controls_.clear();
}

void QuestScreenControl::rebuild() {
  // A list that has both entries and controls is kept as it is. If the group filter let nothing
  // through, controls_ is empty and the next call collects again.
  if (!entries_.empty() && !controls_.empty()) return;
  collect_entries_();
  const std::string& group = game_->get_quest_info_group();
  int y = 0;
  // entries_ is a map, so the list runs in order of quest name. An empty group means no filter;
  // otherwise just the entries of that group are shown, and those left out take no space.
  for (const auto& entry : entries_) {
    if (!group.empty() && entry.second.group_id != group) continue;
    auto control = std::make_shared<QuestsInfoControl>(game_, entry.second, entry.second.title, entry.second.tasks);
    control->set_position(math::Point2I(0, y));
    y += control->dimensions().height();
    controls_.push_back(control);
  }
  int height = 0;
  for (auto& control : controls_) {
    add_child(control.get());
    height += control->dimensions().height();
  }
  lumora::LumoraPropertyHolder node("root/quest_screen/quest_screen_control", lumora::common_property_manager_id);
  const math::Dimensions2I configured = node.get_dimensions("dimensions", math::Dimensions2I(0, 0));
  // The width comes from the settings and the height from the entries added up; the configured
  // height is not used.
  set_dimensions(math::Dimensions2I(configured.width(), height));
  set_position(math::Point2I(0, 0));
}

lumora::EventAcceptResult QuestScreenControl::accept_event(lumora::events::Event& event) {
  return dynamic_cast<lumora::events::KeyboardEvent*>(&event) != nullptr;
}

lumora::EventProcessResult QuestScreenControl::process_event(lumora::events::Event& event) {
  // An event that already has an acceptor is left alone. The result is false on every path, even
  // after the key has been acted on.
  if (event.acceptor() != nullptr) return false;
  auto* key = dynamic_cast<lumora::KeyPressEvent*>(&event);
  if (key == nullptr || key->key_code() != key_c) return false;
  lumora::config_keys::show_capacity.set(lumora::config_keys::show_capacity.get() != 0 ? 0 : 1);
  rebuild();
  return false;
}

}  // namespace green_vale
}  // namespace zorel
