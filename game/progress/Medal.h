#pragma once
// The player's achievements. They belong to the user profile, not to a game: a user holds one
// medal of every kind, and progress and levels carry over from game to game. A level that is
// reached is only queued in the running game; the in-game screen that shows the pop-up
// raises it (increase_level).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/io/Object.h"

namespace zorel {
namespace green_vale {

class Medal : public io::Object {
 public:
  explicit Medal(const std::string& name) : name_(name) {}

  // The kind's version, Medal's version, name, level, is_new, then the kind's own fields.
  void write(io::OStream& out) const override;
  void read(io::IStream& in) override;
  ~Medal() override = default;
  virtual unsigned level_count() const = 0;
  // The text of "root/medals/@" + name + "_" + level.
  virtual std::wstring description() const;

  const std::string& get_name() const { return name_; }
  unsigned get_level() const { return level_; }
  void increase_level() {
    ++level_;
    is_new_ = true;
  }
  bool can_increase() const { return level_ < level_count(); }
  bool is_new() const { return is_new_; }
  void clear_new() { is_new_ = false; }

 protected:
  virtual void write_fields_(io::OStream&) const {}
  virtual void read_fields_(io::IStream&) {}

 private:
  bool is_new_ = false;
  std::string name_;
  uint32_t level_ = 0;
};

// A kind with a progress counter toward its next level.
class CountedMedal : public Medal {
 public:
  using Medal::Medal;
  void increase_count() { ++count_; }
  void reset_count() { count_ = 0; }
  int get_count() const { return count_; }

 protected:
  void write_fields_(io::OStream& out) const override;
  void read_fields_(io::IStream& in) override;
  int32_t count_ = 0;
};

template <unsigned Levels>
class CountedMedalOf : public CountedMedal {
 public:
  using CountedMedal::CountedMedal;
  unsigned level_count() const override { return Levels; }
};

template <unsigned Levels>
class PlainMedalOf : public Medal {
 public:
  using Medal::Medal;
  unsigned level_count() const override { return Levels; }
};

class FastReactionMedal : public CountedMedalOf<3> {
 public:
  FastReactionMedal() : CountedMedalOf("fast_reaction") {}
};

class DontHitVegetationMedal : public CountedMedalOf<3> {
 public:
  DontHitVegetationMedal() : CountedMedalOf("dont_hit_vegetation") {}
};

// A day with at least the threshold of clicks on the field, every one on a target.
class TargetClicksMedal : public Medal {
 public:
  TargetClicksMedal() : Medal("target_clicks") {}
  unsigned level_count() const override { return 1; }
  void reset_day() {
    failed_ = false;
    clicks_ = 0;
  }
  void count_click() {
    if (!failed_) ++clicks_;
  }
  void fail() {
    failed_ = true;
    clicks_ = 0;
  }
  int get_clicks() const { return clicks_; }
  bool is_failed() const { return failed_; }

 protected:
  void write_fields_(io::OStream& out) const override;
  void read_fields_(io::IStream& in) override;

 private:
  bool failed_ = false;
  int32_t clicks_ = 0;
};

class GameCompleteMedal : public PlainMedalOf<3> {
 public:
  GameCompleteMedal() : PlainMedalOf("game_complete") {}
};

class DontDieVegetationMedal : public CountedMedalOf<3> {
 public:
  DontDieVegetationMedal() : CountedMedalOf("dont_die_vegetation") {}
};

class BugKillMedal : public CountedMedalOf<3> {
 public:
  BugKillMedal() : CountedMedalOf("bug_kill") {}
};

class GameWinMedal : public PlainMedalOf<1> {
 public:
  GameWinMedal() : PlainMedalOf("game_win") {}
};

class BouqetMedal : public CountedMedalOf<3> {
 public:
  BouqetMedal() : CountedMedalOf("bouqet_medal") {}
};

class TradeMedal : public CountedMedalOf<3> {
 public:
  TradeMedal() : CountedMedalOf("trade_medal") {}
  void add_count(int amount) { count_ += amount; }
};

class GatherProductMedal : public CountedMedalOf<3> {
 public:
  GatherProductMedal() : CountedMedalOf("gather_product") {}
};

// Raised by quest actions; its counter is saved but nothing changes it.
class DragonMedal : public CountedMedalOf<3> {
 public:
  DragonMedal() : CountedMedalOf("dragon_medal") {}
};

// The user's medals, in the order they were added or read.
using MedalList = std::vector<std::shared_ptr<Medal>>;

// The first medal of exactly that name, or empty.
std::shared_ptr<Medal> find_medal(const MedalList& medals, const std::string& name);

// Appends, in the fixed kind order, a new medal of every kind the list lacks.
void add_missing_medals(MedalList& medals);

// The list record: version 0, the count, then each medal as a shared reference.
void write_medals(io::OStream& out, const MedalList& medals);
void read_medals(io::IStream& in, MedalList& medals);

}  // namespace green_vale
}  // namespace zorel
