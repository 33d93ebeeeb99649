#pragma once
// Product kinds that are bonuses: gathering one applies effects on the current farm instead
// of storing the product. The registry makes the bonuses by the names products configure.
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace zorel {
namespace green_vale {

class Game;

class Bonus {
 public:
  virtual ~Bonus() = default;
  // Acts on the game's current farm.
  virtual void apply(Game& game) = 0;
  virtual std::shared_ptr<Bonus> clone() const = 0;
  virtual std::string name() const = 0;
};

// Waters every thirsty plant of the farm as the player's own watering does.
class PourAllBonus : public Bonus {
 public:
  void apply(Game& game) override;
  std::shared_ptr<Bonus> clone() const override { return std::make_shared<PourAllBonus>(); }
  std::string name() const override { return "pour_all"; }
};

// Every plant of the farm bears a new product at once.
class NewProductAllBonus : public Bonus {
 public:
  void apply(Game& game) override;
  std::shared_ptr<Bonus> clone() const override { return std::make_shared<NewProductAllBonus>(); }
  std::string name() const override { return "new_product_all"; }
};

// One water item into the barrel, unless it is full.
class AddWaterBonus : public Bonus {
 public:
  void apply(Game& game) override;
  std::shared_ptr<Bonus> clone() const override { return std::make_shared<AddWaterBonus>(); }
  std::string name() const override { return "add_water"; }
};

class BonusRegistry {
 public:
  // Holds one of each bonus class.
  BonusRegistry();
  // Keeps a copy under the bonus's name, replacing an earlier one.
  void register_bonus(const Bonus& bonus);
  // A new bonus of that name, or empty.
  std::shared_ptr<Bonus> create(const std::string& name) const;

 private:
  std::map<std::string, std::shared_ptr<Bonus>> prototypes_;
};

// The bonuses every game makes: its registry only ever holds the three classes.
const BonusRegistry& bonus_registry();

// Each named bonus, in list order, applied to the game; names without a bonus are skipped.
void apply_product_bonuses(Game& game, const std::vector<std::string>& bonus_names);

}  // namespace green_vale
}  // namespace zorel
