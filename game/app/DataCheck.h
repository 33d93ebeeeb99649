#pragma once
// The data checker: loads every skin, property and text file of a data folder and resolves
// each picture, font, sound and text they name, and each name the game's code looks up
// itself, so that no missing file is first met at play time (a skin raises on a missing
// picture). Used by the check-data tool and the data tests.
#include <string>
#include <vector>

namespace zorel {
namespace green_vale {

struct DataProblem {
  std::string file;  // relative to the data folder, e.g. "xml/en/skin_en.xml"
  std::string node;  // element path and attribute, e.g. "root/loading/font/@id", or the name
  std::string what;
};

class DataCheck {
 public:
  explicit DataCheck(std::string data_folder);

  // What the data files name: the manifest's resources and every reference in the skins,
  // the property files, the text file and the quest files.
  std::vector<DataProblem> check_files();
  // What the code names: pictures, sounds, fonts, resource groups and texts.
  std::vector<DataProblem> check_hard_wired();
  // Both; empty when everything is found.
  std::vector<DataProblem> check_all();

  // Counts of what the last checks resolved (for the tool's summary line).
  int checked() const { return checked_; }

 private:
  void load_manifest_();
  void check_document_(const std::string& file, bool property_file);
  void check_texts_();
  void check_quests_();
  void check_effects_();
  bool image_exists_(const std::string& game_path) const;
  bool file_exists_(const std::string& game_path) const;
  void need_image_(const std::string& file, const std::string& node, const std::string& game_path);
  void need_file_(const std::string& file, const std::string& node, const std::string& game_path);
  void need_sound_(const std::string& file, const std::string& node, const std::string& game_path);
  void need_font_id_(const std::string& file, const std::string& node, const std::string& id);
  void need_image_id_(const std::string& id);
  void need_image_id_(const std::string& file, const std::string& node, const std::string& id);
  void problem_(const std::string& file, const std::string& node, const std::string& what);

  std::string folder_;
  std::vector<DataProblem> problems_;
  std::vector<std::string> image_ids_, font_ids_, groups_;
  bool manifest_loaded_ = false;
  int checked_ = 0;
};

std::string to_string(const DataProblem& problem);

}  // namespace green_vale
}  // namespace zorel
