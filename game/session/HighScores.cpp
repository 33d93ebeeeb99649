/*
 * Keeps ranked score tables in memory, each mirrored by a file. get_table loads a table once, from
 * its file or else from the default rows, and later requests share that object. New rows pass
 * through insert_, which alone keeps the order and the length limit; read takes the rows in the
 * order of the file.
 */
#include "game/session/HighScores.h"

#include <stdexcept>

#include "core/TextConvert.h"
#include "core/lumora/xml/Document.h"
#include "game/app/DataPaths.h"
#include "game/state/SaveFiles.h"
#include "game/state/SavedContainers.h"

namespace zorel {
namespace green_vale {

namespace {

// A row takes at least its version, name length, days, money and flag.
constexpr int64_t row_bytes = 17;

// Text that is no number gives 0, as the C library's conversion does.
int32_t to_int(const std::wstring& text) {
  try {
    // stol stops at the first character that is no digit, so "12 days" gives 12; a number beyond
    // its range throws and gives 0 too.
    return static_cast<int32_t>(std::stol(text));
  } catch (...) {
    return 0;
  }
}

}  // namespace

const ScoreEntry& ScoreTable::entry(int index) const {
  if (index < 0 || index >= size()) throw std::out_of_range("invalid vector<T> subscript");
  return rows_[static_cast<std::size_t>(index)];
}

// Stored rows of the same name that are marked replace go first, so they don't push the new row
// down. With (5 days, 100), (5, 80) and (7, 200) stored, a row of 5 days and 90 money gets rank 1.
// A row equal in both values ranks behind the older one.
int ScoreTable::insert_(const ScoreEntry& row) {
  for (auto it = rows_.begin(); it != rows_.end();) {
    if (it->replace && it->name == row.name)
      it = rows_.erase(it);
    else
      ++it;
  }
  std::size_t rank = rows_.size();
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    const ScoreEntry& e = rows_[i];
    if (row.days < e.days || (row.days == e.days && e.money < row.money)) {
      rank = i;
      break;
    }
  }
  rows_.insert(rows_.begin() + static_cast<std::ptrdiff_t>(rank), row);
  // A full table grows to 11 rows for a moment and loses the last. A row placed at rank 10 is the
  // one cut, hence the -1.
  if (rows_.size() > static_cast<std::size_t>(max_rows)) rows_.resize(max_rows);
  return rank < static_cast<std::size_t>(max_rows) ? static_cast<int>(rank) : -1;
}

int ScoreTable::insert(const ScoreEntry& row) {
  const int rank = insert_(row);
  // The file is written even for a row that missed the table, as insert_ may have erased
  // replaceable rows.
  save();
  return rank;
}

void ScoreTable::write(io::OStream& out) const {
  io::write_int32(out, static_cast<int32_t>(rows_.size()));
  for (const ScoreEntry& row : rows_) {
    // This is the row's version word; read consumes it but does not use its value.
    io::write_int32(out, 0);
    io::write_string(out, row.name);
    io::write_int32(out, row.days);
    io::write_int32(out, row.money);
    io::write_uint8(out, row.replace ? 1 : 0);
  }
}

void ScoreTable::read(io::IStream& in) {
  // Rows are collected apart and moved in only after the stream proves good, so a failure halfway
  // leaves the table as it was.
  std::vector<ScoreEntry> rows;
  const int32_t count = io::read_container_count(in, row_bytes);
  for (int32_t i = 0; i < count; ++i) {
    ScoreEntry row;
    int32_t version = 0;
    uint8_t replace = 0;
    io::read_int32(in, version);
    in.read_string(row.name);
    io::read_int32(in, row.days);
    io::read_int32(in, row.money);
    in >> replace;
    row.replace = replace != 0;
    rows.push_back(std::move(row));
  }
  if (in.failed()) return;  // a table read in part is no table
  rows_ = std::move(rows);
}

void ScoreTable::load(const std::string& key) {
  path_ = high_score_file_path(key);
  rows_.clear();
  const ReadOutcome outcome = read_object_file(path_, [this](io::IStream& in) { read(in); });
  if (outcome == ReadOutcome::read) return;
  // Setting the file aside must come before load_defaults_, which saves to the same path.
  if (outcome == ReadOutcome::damaged) set_damaged_file_aside(path_);
  rows_.clear();
  load_defaults_(key);
}

void ScoreTable::load_defaults_(const std::string& key) {
  lumora::xml::Document document;
  // When the defaults or the key's node can't be found, the table stays empty and no file is
  // written.
  if (!document.load(default_scores_path())) return;
  lumora::xml::NodePtr node = document.find_node("root/scores/" + key);
  if (!node) return;
  for (const lumora::xml::NodePtr& child : node->children) {
    const lumora::xml::Attribute* name = child->attribute("name");
    const lumora::xml::Attribute* days = child->attribute("days");
    const lumora::xml::Attribute* money = child->attribute("money");
    if (!name || !days || !money) continue;
    ScoreEntry row;
    row.name = narrow(name->value());
    row.days = to_int(days->value());
    row.money = to_int(money->value());
    // insert_ ranks the row without saving, so the file is written once after the loop and not
    // once per row.
    insert_(row);
  }
  save();
}

bool ScoreTable::save() const {
  if (path_.empty()) return false;
  return write_object_file(path_, [this](io::OStream& out) { write(out); });
}

std::map<std::string, ScoreTable>& HighScores::tables_() {
  static std::map<std::string, ScoreTable> tables;
  return tables;
}

ScoreTable& HighScores::get_table(const std::string& key) {
  auto found = tables_().find(key);
  if (found != tables_().end()) return found->second;
  // References into a std::map stay valid when other tables are added, so callers may hold on to
  // the result until reset.
  ScoreTable& table = tables_()[key];
  table.load(key);
  return table;
}

void HighScores::save_all() {
  for (const auto& table : tables_()) table.second.save();
}

void HighScores::reset() { tables_().clear(); }

}  // namespace green_vale
}  // namespace zorel
