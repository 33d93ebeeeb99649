#pragma once
// A small item class for the inventory's tests: its name, kind and use kind are set at will
// and saved, and it counts the hooks it receives.
#include <memory>
#include <sstream>
#include <string>

#include "core/io/Factory.h"
#include "core/io/IStream.h"
#include "core/io/OStream.h"
#include "game/items/InventoryItem.h"

namespace itemstest {

namespace gv = zorel::green_vale;

class TestItem : public gv::InventoryItem {
 public:
  TestItem() = default;
  TestItem(std::string name, std::string kind, std::string use = "", int buy = 0, int sell = 0)
      : name_(std::move(name)), kind_(std::move(kind)), use_(std::move(use)), buy_(buy), sell_(sell) {}

  void write(zorel::io::OStream& out) const override {
    zorel::io::write_int32(out, 0);
    InventoryItem::write(out);
    zorel::io::write_string(out, name_);
    zorel::io::write_string(out, kind_);
    zorel::io::write_string(out, use_);
  }
  void read(zorel::io::IStream& in) override {
    int32_t version = 0;
    zorel::io::read_int32(in, version);
    InventoryItem::read(in);
    in.read_string(name_);
    in.read_string(kind_);
    in.read_string(use_);
  }
  int buy_price() const override { return buy_; }
  int sell_price() const override { return sell_; }
  const char* name() const override { return name_.c_str(); }
  const char* kind() const override { return kind_.c_str(); }
  std::shared_ptr<zorel::lumora::AnimationSpot> create_icon() const override { return nullptr; }
  std::shared_ptr<gv::InventoryItem> clone() const override { return std::make_shared<TestItem>(name_, kind_, use_); }
  void on_add(gv::Game& game) override {
    ++added;
    last_game = &game;
  }
  void on_new_day(gv::Game& game) override {
    ++days;
    last_game = &game;
    if (day_hook) day_hook();
  }
  const char* use_kind() const override { return use_.empty() ? nullptr : use_.c_str(); }

  void set_name(const std::string& name) { name_ = name; }

  int added = 0;
  int days = 0;
  gv::Game* last_game = nullptr;
  std::function<void()> day_hook;

 private:
  std::string name_, kind_, use_;
  int buy_ = 0, sell_ = 0;
};

constexpr const char* test_item_class = "class itemstest::TestItem";

inline std::shared_ptr<TestItem> item(const std::string& name, const std::string& kind, const std::string& use = "") {
  return std::make_shared<TestItem>(name, kind, use);
}

// A stand-in address for the game: the inventory only hands it on.
inline gv::Game* fake_game() {
  alignas(16) static char storage[64];
  return reinterpret_cast<gv::Game*>(storage);
}

// A writer and a reader opened as the game opens its saves: failures throw on reading only
// when asked.
struct Writer {
  std::stringbuf buffer;
  zorel::io::OStream out{&buffer};
  Writer() { out.open_stream(); }
  std::string bytes() const { return buffer.str(); }
};

struct Reader {
  std::stringbuf buffer;
  zorel::io::IStream in{&buffer};
  explicit Reader(const std::string& bytes) : buffer(bytes) { in.open_stream(); }
};

}  // namespace itemstest
