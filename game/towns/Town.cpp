#include "game/towns/Town.h"

#include "core/io/IStream.h"
#include "core/io/OStream.h"
#include "core/lumora/quests/QuestTexts.h"
#include "core/lumora/skins/Skin.h"
#include "core/lumora/skins/SkinSetup.h"
#include "game/app/DataPaths.h"
#include "game/session/QuestInfoStore.h"
#include "game/session/GameRoot.h"

namespace zorel {
namespace green_vale {

std::string town_quest_file(const std::string& location_name) { return location_quests_xml_path(location_name); }

void load_town_quest_texts(const std::string& location_name, lumora::quests::QuestBook& book) {
  const std::string language = language_id();
  const std::string path = data_root() + "/" + language + "/" + language + ".xml";
  const std::string prefix = "root/quests/" + location_name;
  // The program's skin holds this document already read, as the game's texts: the towns take
  // their texts from there instead of reading the file once more for each of them.
  lumora::Skin* texts = lumora::skin();
  if (texts && texts->text_file() == path) {
    lumora::quests::load_quest_texts(texts->texts(), prefix, book);
    return;
  }
  lumora::quests::load_quest_texts(path, prefix, book);
}

Town::Town(Game* game) : game_(game), quest_manager_(*this) {}

Town::Town(Game* game, const std::string& location_name)
    : game_(game), location_name_(location_name), quest_manager_(*this) {
  load_quests_();
}

Town::~Town() = default;

void Town::load_quests_() {
  // A location without a quest file or texts is a town without quests or texts.
  quests_.load(town_quest_file(location_name_));
  load_town_quest_texts(location_name_, quests_);
}

void Town::update(float) {}

void Town::step(float seconds) {
  if (game_) game_->get_quest_info().update(quests_, location_name_);
  update(seconds);
}

Trader& Town::get_trader(const std::string& name) {
  auto found = traders_.find(name);
  if (found != traders_.end()) return found->second;
  Trader& trader = traders_[name];
  load_trader_kinds(trader, location_name_, name);
  return trader;
}

void Town::save(io::OStream& out) const {
  io::write_int32(out, 0);
  io::write_string(out, location_name_);
  io::write_int32(out, static_cast<int32_t>(traders_.size()));
  for (const auto& trader : traders_) {
    io::write_string(out, trader.first);
    trader.second.write(out);
  }
  quests_.save(out);
  quest_manager_.save(out);
}

void Town::load(io::IStream& in) {
  int32_t version = 0;
  io::read_int32(in, version);
  in.read_string(location_name_);
  traders_.clear();
  // A trader record takes at least its version, name length and three counts.
  int32_t count = io::read_element_count(in, false, 24);
  for (int32_t i = 0; i < count; ++i) {
    std::string key;
    if (!in.read_string(key).good()) break;
    Trader trader;
    trader.read(in);
    if (!in.good()) break;
    traders_[key] = trader;
  }
  if (!in.good()) return;
  quests_.load_state(in);
  if (!in.good()) return;
  // The file's definitions take over the saved state of the quests of the same names.
  load_quests_();
  quest_manager_.load(in);
}

void SimpleTown::save(io::OStream& out) const {
  io::write_int32(out, 0);
  Town::save(out);
}

void SimpleTown::load(io::IStream& in) {
  int32_t version = 0;
  io::read_int32(in, version);
  Town::load(in);
}

}  // namespace green_vale
}  // namespace zorel
