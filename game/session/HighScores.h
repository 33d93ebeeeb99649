#pragma once
// The high-score tables, one per game mode and difficulty, shared by every user: rows of
// name, days and money, fewer days first and more money breaking a tie, at most ten. Each
// table is backed by the file "<key>.hs" in the profiles folder, rewritten after every
// change; a table without a readable file starts from the language's default rows (a
// damaged file is set aside first, never overwritten).
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "core/io/IStream.h"
#include "core/io/OStream.h"

namespace zorel {
namespace green_vale {

struct ScoreEntry {
  std::string name;
  int32_t days = -1;  // -1: an empty row
  int32_t money = 0;
  bool replace = false;  // replaced by the next insertion for the same name
};

class ScoreTable {
 public:
  static constexpr int max_rows = 10;

  // Sets the path from the key and reads the file, or the default rows.
  void load(const std::string& key);
  // Writes the file; nothing while the path is empty. False when it could not be written.
  bool save() const;
  bool save_for_player(const std::string& /*player*/) const { return save(); }

  int size() const { return static_cast<int>(rows_.size()); }
  // Throws std::out_of_range for an index outside the rows.
  const ScoreEntry& entry(int index) const;
  // The row's 0-based rank, or -1 when it did not make the table; the file is rewritten.
  int insert(const ScoreEntry& row);

  const std::string& path() const { return path_; }

  void write(io::OStream& out) const;
  // Replaces the rows, as the file orders them; a damaged file changes nothing.
  void read(io::IStream& in);

 private:
  int insert_(const ScoreEntry& row);
  void load_defaults_(const std::string& key);

  std::vector<ScoreEntry> rows_;
  std::string path_;
};

class HighScores {
 public:
  // The table of the key, loaded on its first request.
  static ScoreTable& get_table(const std::string& key);
  // Writes every table (the session calls it before the program ends).
  static void save_all();
  // Forgets every table (tests).
  static void reset();

 private:
  static std::map<std::string, ScoreTable>& tables_();
};

}  // namespace green_vale
}  // namespace zorel
