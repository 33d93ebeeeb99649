// The inventory: groups by kind, lists by name, the use-kind rule, removal and purging,
// re-keying, listeners, the day hook and the saved form.
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "core/io/RefsIo.h"
#include "game/items/InventoryManager.h"
#include "tests/core/support/StreamBytes.h"
#include "tests/game/items/ItemsTestKit.h"

using namespace zorel::green_vale;
using itemstest::item;
using itemstest::TestItem;
using streamtest::Bytes;

namespace {

// Drives InventoryManager with TestItem objects and checks the resulting lists, counts, flags,
// hooks, notifications and saved bytes. add() files an item in a group chosen by its kind and
// there in a list chosen by its name; count() and remove() find it again through a key item. The
// fixture's inventory has a fake game and one listener that counts into notified. The saved-form
// tests pass bytes from a Writer to a Reader, or build them by hand with item_record() and
// one_group(). This object registers TestItem with the factory, so that reading can rebuild the
// items.
zorel::Factory<TestItem> test_item_factory(itemstest::test_item_class);

struct InventoryTest : ::testing::Test {
  InventoryManager inventory{itemstest::fake_game()};
  int notified = 0;
  void SetUp() override {
    inventory.add_listener([this](InventoryManager&) { ++notified; });
  }
  // Returns the held pointers in list order, so a comparison checks both which objects are held
  // and their order. A missing group, a missing name and an empty list all give an empty vector;
  // tests that need the difference look into items() directly.
  std::vector<const InventoryItem*> list_of(const std::string& kind, const std::string& name) {
    std::vector<const InventoryItem*> out;
    InventoryGroup* group = inventory.find_group(kind);
    if (!group) return out;
    auto found = group->items().find(name);
    if (found == group->items().end()) return out;
    for (const auto& held : found->second) out.push_back(held.get());
    return out;
  }
};

TEST_F(InventoryTest, AUseKindReplacesWhileOtherItemsAccumulate) {
  auto sword1 = item("sword", "weapon", "weapon"), sword2 = item("sword", "weapon", "weapon");
  inventory.add(sword1);
  inventory.add(sword2);
  EXPECT_EQ(inventory.count(*sword1), 1);
  EXPECT_EQ(list_of("weapon", "sword"), (std::vector<const InventoryItem*>{sword2.get()}));

  auto apple1 = item("apple", "product"), apple2 = item("apple", "product");
  inventory.add(apple1);
  inventory.add(apple2);
  EXPECT_EQ(inventory.count(*apple1), 2);
  EXPECT_EQ(list_of("product", "apple"), (std::vector<const InventoryItem*>{apple1.get(), apple2.get()}));
  // Four add() calls give four notifications: replacing a sword tells the listeners just as filing
  // a new item does.
  EXPECT_EQ(notified, 4);
}

// A new item with a use kind takes the slot of the held item with the same use kind instead of
// going to the end: [plain, a, b] becomes [plain, a2, b] when a2 arrives.
TEST_F(InventoryTest, AReplacementTakesTheFirstMatchInPlaceAndOtherUseKindsStay) {
  auto plain = item("well", "add_water_per_day");
  auto a = item("well", "add_water_per_day", "a"), b = item("well", "add_water_per_day", "b");
  auto a2 = item("well", "add_water_per_day", "a");
  inventory.add(plain);
  inventory.add(a);
  inventory.add(b);
  inventory.add(a2);
  EXPECT_EQ(list_of("add_water_per_day", "well"),
            (std::vector<const InventoryItem*>{plain.get(), a2.get(), b.get()}));
  EXPECT_TRUE(inventory.holds_use_kind(*item("well", "add_water_per_day", "b")));
  EXPECT_FALSE(inventory.holds_use_kind(*item("well", "add_water_per_day", "c")));
  EXPECT_FALSE(inventory.holds_use_kind(*item("well", "add_water_per_day")));
  EXPECT_FALSE(inventory.holds_use_kind(*item("well", "elsewhere", "a")));
}

TEST_F(InventoryTest, AddingClearsTheFlagAndCallsTheHookWithTheGame) {
  auto apple = item("apple", "product");
  // add() has to clear a flag left from before, or the next remove_marked() would drop the item
  // just added.
  apple->mark_removed();
  inventory.add(apple);
  EXPECT_FALSE(apple->is_removed());
  EXPECT_EQ(apple->added, 1);
  EXPECT_EQ(apple->last_game, itemstest::fake_game());

  InventoryManager gameless(nullptr);
  auto pear = item("pear", "product");
  gameless.add(pear);
  EXPECT_EQ(pear->added, 0);
  EXPECT_EQ(gameless.count(*pear), 1);
}

TEST_F(InventoryTest, RemovingTakesFromTheFrontUpToTheNumberHeld) {
  // removed is the smaller of held and asked: 3 held and 4 asked gives 3. With 0 held the manager
  // has no group at all, and asking for 0 takes nothing.
  struct Case {
    int held, asked, removed;
  } cases[] = {{3, 2, 2}, {3, 3, 3}, {3, 4, 3}, {0, 1, 0}, {2, 0, 0}};
  for (const Case& c : cases) {
    InventoryManager inv(nullptr);
    int calls = 0;
    inv.add_listener([&](InventoryManager&) { ++calls; });
    std::vector<std::shared_ptr<TestItem>> held;
    for (int i = 0; i < c.held; ++i) {
      held.push_back(item("apple", "product"));
      inv.add(held.back());
    }
    calls = 0;
    TestItem key("apple", "product");
    EXPECT_EQ(inv.remove(&key, c.asked), c.removed) << c.held << " " << c.asked;
    EXPECT_EQ(inv.count(key), c.held - c.removed);
    // One remove() sends a single notification however many items it takes, and none when it takes
    // nothing.
    EXPECT_EQ(calls, c.removed > 0 ? 1 : 0);
    for (int i = 0; i < c.held; ++i) EXPECT_EQ(held[i]->is_removed(), i < c.removed) << i;
  }
}

TEST_F(InventoryTest, RemovingFromAMissingGroupOrNameGivesNothing) {
  // A missing group is not created by the lookup, unlike a missing name inside an existing group,
  // which leaves an empty list behind.
  EXPECT_EQ(inventory.remove(item("apple", "product").get(), 1), 0);
  EXPECT_EQ(inventory.find_group("product"), nullptr);
  inventory.add(item("apple", "product"));
  notified = 0;
  EXPECT_EQ(inventory.remove(item("pear", "product").get(), 1), 0);
  EXPECT_EQ(inventory.remove(nullptr, 1), 0);
  EXPECT_EQ(notified, 0);
  // The missing name now has an empty list, which the group keeps.
  ASSERT_EQ(inventory.find_group("product")->items().count("pear"), 1u);
  EXPECT_TRUE(inventory.find_group("product")->items().at("pear").empty());
  EXPECT_EQ(inventory.find_group("product")->total_count(), 1);
}

TEST_F(InventoryTest, FlaggedItemsCountUntilPurged) {
  auto apple = item("apple", "product"), pear1 = item("pear", "product"), pear2 = item("pear", "product");
  inventory.add(apple);
  inventory.add(pear1);
  inventory.add(pear2);
  apple->mark_removed();
  pear2->mark_removed();
  EXPECT_EQ(inventory.count(*apple), 1);
  EXPECT_EQ(inventory.count(*pear1), 2);
  notified = 0;
  inventory.remove_marked();
  EXPECT_EQ(notified, 1);
  EXPECT_EQ(inventory.count(*apple), 0);
  EXPECT_EQ(inventory.find_group("product")->items().count("apple"), 0u);
  EXPECT_EQ(list_of("product", "pear"), (std::vector<const InventoryItem*>{pear1.get()}));
  inventory.remove_marked();
  EXPECT_EQ(notified, 1);  // nothing dropped, nobody told
}

TEST_F(InventoryTest, PurgingDropsEmptyListsEvenWhenNothingWasFlagged) {
  inventory.add(item("apple", "product"));
  // Nothing is removed here, but the lookup leaves an empty pear list in the group.
  inventory.remove(item("pear", "product").get(), 1);
  notified = 0;
  inventory.remove_marked();
  EXPECT_EQ(inventory.find_group("product")->items().count("pear"), 0u);
  EXPECT_EQ(notified, 0);
}

TEST_F(InventoryTest, RekeyingFilesAChangedItemUnderItsNewName) {
  auto bud1 = item("bud", "vegetation"), bud2 = item("bud", "vegetation"), rose = item("rose", "vegetation");
  inventory.add(bud1);
  inventory.add(bud2);
  inventory.add(rose);
  // Both items sit in one list, and their new names fall on either side of bud alphabetically, so
  // rekey() has to move several items out of a list into places before and after it.
  bud1->set_name("tulip");
  bud2->set_name("aster");
  InventoryGroup* group = inventory.find_group("vegetation");
  group->rekey();
  EXPECT_EQ(inventory.count(*item("bud", "vegetation")), 0);
  EXPECT_EQ(list_of("vegetation", "tulip"), (std::vector<const InventoryItem*>{bud1.get()}));
  EXPECT_EQ(list_of("vegetation", "aster"), (std::vector<const InventoryItem*>{bud2.get()}));
  EXPECT_EQ(list_of("vegetation", "rose"), (std::vector<const InventoryItem*>{rose.get()}));
  // The emptied list stays until the next purge.
  ASSERT_EQ(group->items().count("bud"), 1u);
  EXPECT_TRUE(group->items().at("bud").empty());
  EXPECT_EQ(group->total_count(), 3);
  inventory.remove_marked();
  EXPECT_EQ(group->items().count("bud"), 0u);
}

TEST_F(InventoryTest, RekeyingAppendsBehindTheItemsAlreadyFiled) {
  auto rose = item("rose", "vegetation"), bud = item("bud", "vegetation");
  inventory.add(rose);
  inventory.add(bud);
  bud->set_name("rose");
  inventory.find_group("vegetation")->rekey();
  EXPECT_EQ(list_of("vegetation", "rose"), (std::vector<const InventoryItem*>{rose.get(), bud.get()}));
}

// take() goes by object identity: it returns the shared pointer to that very object. Another
// object with the same name and kind gives null, and so does a kind that has no group.
TEST_F(InventoryTest, TakeFindsTheHeldObjectOnly) {
  auto apple = item("apple", "product");
  inventory.add(apple);
  EXPECT_EQ(inventory.take(*apple), apple);
  TestItem prototype("apple", "product");
  EXPECT_EQ(inventory.take(prototype), nullptr);
  EXPECT_EQ(inventory.take(*item("apple", "fruit")), nullptr);
}

TEST_F(InventoryTest, GroupsCanBeResetAndReplaced) {
  inventory.add(item("apple", "product"));
  // A copy of the group with lists of its own, so resetting the original does not empty it.
  InventoryGroup kept = *inventory.find_group("product");
  inventory.reset_group("product");
  EXPECT_EQ(inventory.find_group("product")->total_count(), 0);
  inventory.set_group("product", kept);
  EXPECT_EQ(inventory.count(*item("apple", "product")), 1);
  EXPECT_EQ(inventory.find_group("product")->game(), itemstest::fake_game());
}

TEST_F(InventoryTest, ListenersRunInIdOrderAndIdsAreNeverReused) {
  std::vector<int> calls;
  int a = inventory.add_listener([&](InventoryManager&) { calls.push_back(1); });
  int b = inventory.add_listener([&](InventoryManager&) { calls.push_back(2); });
  EXPECT_EQ(a, 1);  // the fixture's listener took 0
  EXPECT_EQ(b, 2);
  inventory.remove_listener(a);
  int c = inventory.add_listener([&](InventoryManager& m) {
    calls.push_back(3);
    EXPECT_EQ(&m, &inventory);
  });
  EXPECT_EQ(c, 3);
  inventory.notify_changed();
  // The fixture's listener runs too but counts into notified, so calls shows just 2 and 3.
  EXPECT_EQ(calls, (std::vector<int>{2, 3}));
}

TEST_F(InventoryTest, AListenerMayRemoveItselfWhileCalled) {
  std::vector<int> calls;
  // The id is known only once add_listener() has returned, so the lambda captures self by
  // reference and reads it when called.
  int self = -1;
  self = inventory.add_listener([&](InventoryManager& m) {
    calls.push_back(1);
    m.remove_listener(self);
  });
  inventory.add_listener([&](InventoryManager&) { calls.push_back(2); });
  inventory.notify_changed();
  inventory.notify_changed();
  // The first round runs both, since the removal does not stop the listener that follows. The
  // second round runs just the remaining one, giving 1, 2, 2.
  EXPECT_EQ(calls, (std::vector<int>{1, 2, 2}));
}

TEST_F(InventoryTest, AnEmptyListenerRaisesTheBadCallError) {
  inventory.add_listener(InventoryManager::Listener());
  EXPECT_THROW(inventory.notify_changed(), std::bad_function_call);
}

TEST_F(InventoryTest, TheDayHookReachesEveryItemEvenWhenAHookChangesTheInventory) {
  auto apple = item("apple", "product"), sword = item("sword", "weapon", "weapon");
  inventory.add(apple);
  inventory.add(sword);
  // The hook changes what the day walk goes over: 20 additions grow the product group being
  // visited, and the reset empties the weapon group. The sword must still get its one call, so the
  // walk cannot depend on lists or iterators that a hook may change.
  apple->day_hook = [this] {
    for (int i = 0; i < 20; ++i) inventory.add(item("grown" + std::to_string(i), "product"));
    inventory.reset_group("weapon");
  };
  inventory.on_new_day();
  EXPECT_EQ(apple->days, 1);
  EXPECT_EQ(sword->days, 1);
  EXPECT_EQ(sword->last_game, itemstest::fake_game());
  EXPECT_EQ(inventory.find_group("product")->total_count(), 21);
}

// --- the saved form ----------------------------------------------------------------------

// An item record as the stream lays it out: header, class (name or index), body length, body.
Bytes& item_record(Bytes& b, uint32_t id, uint32_t class_index, const std::string& name, const std::string& kind) {
  b.record(id);
  // A class name is written out at its first use in a stream, and later records carry its index
  // instead. Passing 0 stands for that first use.
  if (class_index == 0)
    b.new_name(itemstest::test_item_class);
  else
    b.word(class_index);
  // Length of what follows: two words, one byte, then three strings, each a length word plus its
  // characters. For apple and product that is 4 + 4 + 1 + (4 + 5) + (4 + 7) + 4 = 33.
  uint32_t body = 4 + 4 + 1 + 4 + static_cast<uint32_t>(name.size()) + 4 + static_cast<uint32_t>(kind.size()) + 4;
  return b.word(body).word(0).word(0).byte(0).str(name).str(kind).str("");
}

TEST_F(InventoryTest, TheSavedFormHasItsBytes) {
  auto apple1 = item("apple", "product"), apple2 = item("apple", "product"), water = item("water", "water");
  // Water is added first, yet product is written first: groups come out in name order.
  inventory.add(water);
  inventory.add(apple1);
  inventory.add(apple2);
  itemstest::Writer w;
  inventory.write(w.out);

  Bytes expected;
  expected.header().word(0).word(2);
  expected.str("product").word(0).word(1).str("apple").word(2);
  item_record(expected, 2, 0, "apple", "product");
  // Each item is followed by a record of class long. This is the second class named in the stream,
  // so later records refer to it by index 2, while items use index 1.
  expected.record(3).new_name("long").word(4).word(0);
  item_record(expected, 4, 1, "apple", "product");
  expected.record(5).word(2).word(4).word(0);
  expected.str("water").word(0).word(1).str("water").word(1);
  item_record(expected, 6, 1, "water", "water");
  expected.record(7).word(2).word(4).word(0);
  EXPECT_EQ(w.bytes(), expected.data);
}

TEST_F(InventoryTest, ARoundTripKeepsGroupsOrderFlagsAndSharedIdentity) {
  auto apple1 = item("apple", "product"), apple2 = item("apple", "product"), pear = item("pear", "product");
  auto sword = item("sword", "weapon", "weapon");
  inventory.add(apple1);
  inventory.add(apple2);
  inventory.add(pear);
  inventory.add(sword);
  apple2->mark_removed();

  // The farm's inventory and one more owner share the pear in the same pass.
  InventoryManager farm(itemstest::fake_game());
  farm.add(pear);
  // One writer takes all three parts, so the pear's identity is carried through a single stream.
  // The parts must be read back in the same order.
  itemstest::Writer w;
  inventory.write(w.out);
  farm.write(w.out);
  zorel::io::write_ref(w.out, std::shared_ptr<InventoryItem>(pear));

  itemstest::Reader r(w.bytes());
  InventoryManager global2(itemstest::fake_game()), farm2(itemstest::fake_game());
  std::vector<std::string> registered;
  auto sink = [&](const InventoryItem& i) { registered.push_back(i.name()); };
  global2.read(r.in, sink);
  farm2.read(r.in);
  std::shared_ptr<InventoryItem> third;
  zorel::io::read_ref(r.in, third);
  ASSERT_TRUE(r.in.good());

  // The sink hears of apple once, although two are held under that name.
  EXPECT_EQ(registered, (std::vector<std::string>{"apple", "pear", "sword"}));
  InventoryGroup* products = global2.find_group("product");
  ASSERT_NE(products, nullptr);
  ASSERT_EQ(products->items().at("apple").size(), 2u);
  EXPECT_FALSE(products->items().at("apple").front()->is_removed());
  EXPECT_TRUE(products->items().at("apple").back()->is_removed());
  EXPECT_EQ(global2.count(*sword), 1);
  EXPECT_STREQ(global2.find_group("weapon")->items().at("sword").front()->use_kind(), "weapon");
  std::shared_ptr<InventoryItem> pear_global = products->items().at("pear").front();
  std::shared_ptr<InventoryItem> pear_farm = farm2.find_group("product")->items().at("pear").front();
  EXPECT_EQ(pear_global, pear_farm);
  EXPECT_EQ(pear_global, third);
  EXPECT_NE(pear_global.get(), pear.get());
  EXPECT_EQ(products->game(), itemstest::fake_game());
}

TEST_F(InventoryTest, ReadingReplacesWhatWasHeld) {
  inventory.add(item("old", "stale"));
  InventoryManager empty(nullptr);
  itemstest::Writer w;
  empty.write(w.out);
  itemstest::Reader r(w.bytes());
  inventory.read(r.in);
  EXPECT_TRUE(r.in.good());
  EXPECT_TRUE(inventory.groups().empty());
}

TEST_F(InventoryTest, ReadItemsStillReachTheAddHook) {
  InventoryManager loaded(itemstest::fake_game());
  auto apple = item("apple", "product");
  inventory.add(apple);
  itemstest::Writer w;
  inventory.write(w.out);
  itemstest::Reader r(w.bytes());
  loaded.read(r.in);
  // The cast is valid because the factory registered at the top rebuilds the item as a TestItem.
  auto read_apple = std::static_pointer_cast<TestItem>(loaded.find_group("product")->items().at("apple").front());
  EXPECT_EQ(read_apple->added, 0);  // reading is not adding
  loaded.add(item("pear", "product"));
  EXPECT_EQ(loaded.count(*item("pear", "product")), 1);
}

// --- damaged records ---------------------------------------------------------------------

Bytes one_group(uint32_t groups, uint32_t names, uint32_t items) {
  // The bytes hold one group, one name and one item whatever is passed; the arguments change just
  // the counts written. Any value other than 1 therefore disagrees with the content.
  Bytes b;
  b.header().word(0).word(groups).str("product").word(0).word(names).str("apple").word(items);
  item_record(b, 2, 0, "apple", "product");
  b.record(3).new_name("long").word(4).word(0);
  return b;
}

TEST(InventoryRecord, CountsAreCheckedAgainstTheBytesLeft) {
  // Counts are read as signed 32-bit values: 0xFFFFFFFF is -1, 0xFFFFFFFD is -3 and 0x80000000 is
  // the lowest value. A negative count, or one larger than the remaining bytes can supply, has to
  // fail the stream.
  struct Case {
    const char* what;
    uint32_t groups, names, items;
    bool good;
  } cases[] = {
      {"exact", 1, 1, 1, true},
      {"groups one past", 2, 1, 1, false},
      {"names one past", 1, 2, 1, false},
      {"items one past", 1, 1, 2, false},
      {"groups huge", 0x7FFFFFFF, 1, 1, false},
      {"items huge", 1, 1, 0x10000000, false},
      {"groups negative", 0xFFFFFFFF, 1, 1, false},
      {"names negative", 1, 0x80000000, 1, false},
      {"items negative", 1, 1, 0xFFFFFFFD, false},
  };
  for (const Case& c : cases) {
    itemstest::Reader r(one_group(c.groups, c.names, c.items).data);
    InventoryManager inv(nullptr);
    inv.read(r.in);
    EXPECT_EQ(r.in.good(), c.good) << c.what;
    if (c.good) {
      EXPECT_EQ(inv.count(TestItem("apple", "product")), 1) << c.what;
    }
  }
}

TEST(InventoryRecord, OneShortReadsWhatTheCountsSay) {
  // Zero names: the group is read empty and the item's bytes are left unread.
  itemstest::Reader r(one_group(1, 0, 1).data);
  InventoryManager inv(nullptr);
  // A count that is too small goes unnoticed: reading stops early, and the stream stays good with
  // bytes left over.
  inv.read(r.in);
  EXPECT_TRUE(r.in.good());
  ASSERT_NE(inv.find_group("product"), nullptr);
  EXPECT_TRUE(inv.find_group("product")->items().empty());
}

TEST(InventoryRecord, AMarkedCountIsFollowedByTheRealOne) {
  Bytes b;
  // 0xFFFFFFFE, or -2 as a signed value, stands where the group count would be, and the real count
  // 1 follows it. A -1 in the same place fails the stream, as the table above shows.
  b.header().word(0).word(0xFFFFFFFE).word(1).str("product").word(0).word(1).str("apple").word(1);
  item_record(b, 2, 0, "apple", "product");
  b.record(3).new_name("long").word(4).word(0);
  itemstest::Reader r(b.data);
  InventoryManager inv(nullptr);
  inv.read(r.in);
  EXPECT_TRUE(r.in.good());
  EXPECT_EQ(inv.count(TestItem("apple", "product")), 1);
}

TEST(InventoryRecord, AnEmptyItemFailsTheLoadWithAClearError) {
  Bytes b;
  b.header().word(0).word(1).str("product").word(0).word(1).str("apple").word(1);
  // Id 0 marks an empty reference, so the list announces one item and delivers none.
  b.record(0).record(0);
  itemstest::Reader r(b.data);
  // Makes the bad and fail states throw Failure, which carries the message; the tests above see
  // just a changed stream state.
  r.in.set_state_and_mask(0, zorel::io::badbit | zorel::io::failbit);
  InventoryManager inv(nullptr);
  try {
    inv.read(r.in);
    ADD_FAILURE() << "no failure";
  } catch (const zorel::io::Failure& e) {
    EXPECT_NE(std::string(e.what()).find("Inventory list holds an empty item."), std::string::npos) << e.what();
  }
}

TEST(InventoryRecord, ATruncatedRecordKeepsWhatWasWhole) {
  Bytes full = one_group(1, 1, 1);
  // cut is unsigned. The loop body runs only above 21, so subtracting 7 leaves at least 15 and
  // cannot wrap around.
  for (size_t cut = full.data.size() - 1; cut > 21; cut -= 7) {
    itemstest::Reader r(full.data.substr(0, cut));
    InventoryManager inv(nullptr);
    inv.read(r.in);
    EXPECT_FALSE(r.in.good()) << cut;
    // Even the longest cut, one byte short, damages the record that follows the apple, so the
    // apple is not kept.
    EXPECT_EQ(inv.count(TestItem("apple", "product")), 0) << cut;
  }
}

}  // namespace
