#pragma once
// A game with real towns made from quest files written by the test, over the recording
// services; message boxes go to a recorder.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/io/IStream.h"
#include "core/io/OStream.h"
#include "game/pests/BugAnimationSet.h"
#include "game/quests/QuestServices.h"
#include "game/session/GameRoot.h"
#include "game/towns/TownServices.h"
#include "platform/MessageBox.h"
#include "tests/core/support/CoreTestEnv.h"
#include "tests/game/farm/FarmTestKit.h"
#include "tests/game/support/GameTestKit.h"
#include "tests/game/support/GameWorkFolder.h"

namespace questtest {

namespace gv = zorel::green_vale;

// Towns are real: each is made from "xml/locations/<name>_quests.xml" of the work folder.
class TownServices : public gametest::RecordingServices {
 public:
  std::shared_ptr<gv::SimpleTown> make_town(gv::Game& game, const std::string& name) override {
    return gv::make_town(game, name);
  }
  bool is_town_done(gv::SimpleTown& town) override { return gv::is_town_done(town); }
  void write_town(zorel::io::OStream& out, gv::SimpleTown& town) override { gv::write_town(out, town); }
  std::shared_ptr<gv::SimpleTown> read_town(zorel::io::IStream& in, gv::Game& game, std::string& name) override {
    return gv::read_town(in, game, name);
  }
  void write_quest_info(zorel::io::OStream& out, gv::Game& game) override { gv::write_quest_info(out, game); }
  void read_quest_info(zorel::io::IStream& in, gv::Game& game) override { gv::read_quest_info(in, game); }
  // The pests' animation sets are real too: their pictures come through the image cache.
  std::shared_ptr<gv::BugAnimationSet> make_bug_animations(const std::string& set_name) override {
    return std::make_shared<gv::BugAnimationSet>(set_name);
  }
};

inline void write_quest_file(const std::string& location, const std::string& body) {
  coretest::write_file("xml/locations/" + location + "_quests.xml",
                       "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n<quests>" + body + "</quests>\n");
}

struct BoxRecorder {
  std::vector<std::string> boxes;  // caption: text
  BoxRecorder() {
    platform::SetMessageBoxHandler([this](const platform::MessageBoxRequest& box) {
      boxes.push_back(box.title + ": " + box.text);
      return 1;
    });
  }
  ~BoxRecorder() { platform::SetMessageBoxHandler(nullptr); }
};

struct GameKit {
  farmtest::CommonTree tree;
  TownServices services;
  BoxRecorder boxes;
  std::unique_ptr<gv::GameRoot> game;
  explicit GameKit(const std::string& properties = "") : tree(properties), game(std::make_unique<gv::GameRoot>()) {}
  gv::SimpleTown& town(const std::string& name = "location_1") { return *game->get_town(name); }
  gv::QuestManager& manager(const std::string& name = "location_1") { return town(name).quest_manager(); }
};

// Bytes of a record and a stream that reads them with every failure thrown.
template <typename Write>
std::string bytes_of(Write write) {
  std::stringbuf buffer;
  zorel::io::OStream out(&buffer);
  write(out);
  return buffer.str();
}

}  // namespace questtest
