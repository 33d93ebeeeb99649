#include "tools/play/SaleChoice.h"

#include <algorithm>
#include <set>
#include <utility>

namespace play {

namespace {

int count_of(const Counts& counts, const std::string& item) {
  const auto found = counts.find(item);
  return found == counts.end() ? 0 : found->second;
}

// The units a delivery asks for, and how many of them are held.
std::pair<int, int> progress(const Counts& asks, const Counts& held) {
  int asked = 0, have = 0;
  for (const auto& ask : asks) {
    asked += ask.second;
    have += std::min(ask.second, count_of(held, ask.first));
  }
  return {asked, have};
}

// Products lie in the crates: those on the counter, and those named as products are.
bool takes_room(const std::string& item, const Counts& price) {
  return price.count(item) > 0 || item.rfind("p_", 0) == 0;
}

}  // namespace

Counts choose_sales(const SaleSituation& s) {
  // The deliveries nearest done first: the largest share of their units held, then the
  // fewest units still missing.
  std::vector<const Counts*> order;
  for (const Counts& delivery : s.deliveries) order.push_back(&delivery);
  std::stable_sort(order.begin(), order.end(), [&s](const Counts* a, const Counts* b) {
    const std::pair<int, int> pa = progress(*a, s.held), pb = progress(*b, s.held);
    const long long ahead = static_cast<long long>(pa.second) * pb.first;
    const long long behind = static_cast<long long>(pb.second) * pa.first;
    if (ahead != behind) return ahead > behind;
    return pa.first - pa.second < pb.first - pb.second;
  });
  // The units held back of an item for the first k deliveries of that order.
  auto kept = [&order](size_t k, const std::string& item) {
    int most = 0;
    for (size_t i = 0; i < k; ++i) most = std::max(most, count_of(*order[i], item));
    return most;
  };
  // Goods held back for every delivery at once could fill the crates with none of them done
  // and leave no room for the day's picking: beyond the next delivery, only those whose
  // products still fit in the room are held for.
  auto crated = [&](size_t k) {
    std::set<std::string> items;
    for (size_t i = 0; i < k; ++i)
      for (const auto& ask : *order[i])
        if (takes_room(ask.first, s.price)) items.insert(ask.first);
    int units = 0;
    for (const std::string& item : items) units += kept(k, item);
    return units;
  };
  if (s.room > 0)
    while (order.size() > 1 && crated(order.size()) > s.room) order.pop_back();
  Counts left, sales;
  int money = s.money;
  auto sell = [&](const std::string& item, int units) {
    sales[item] += units;
    left[item] -= units;
    money += units * count_of(s.price, item);
  };
  for (const auto& offer : s.price) {
    left[offer.first] = count_of(s.held, offer.first);
    const int surplus = left[offer.first] - kept(order.size(), offer.first);
    if (surplus > 0) sell(offer.first, surplus);
  }
  // Short of the need: the deliveries furthest from done let go of their goods first, a unit
  // at a time, the next delivery's last and only to go on at all. Of one delivery's goods,
  // those of the item it is furthest from go first, the dearer first among equals.
  for (size_t k = order.size(); k-- > 0;) {
    const int target = k == 0 && s.restart >= 0 ? std::min(s.need, s.restart) : s.need;
    if (money >= target) continue;
    std::vector<std::string> items;
    for (const auto& offer : s.price)
      if (left[offer.first] > kept(k, offer.first)) items.push_back(offer.first);
    const Counts& asks = *order[k];
    std::stable_sort(items.begin(), items.end(), [&](const std::string& a, const std::string& b) {
      // left / asked, compared without division (an item sold here is asked for by this one).
      const long long fa = static_cast<long long>(left[a]) * count_of(asks, b);
      const long long fb = static_cast<long long>(left[b]) * count_of(asks, a);
      if (fa != fb) return fa < fb;
      return count_of(s.price, a) > count_of(s.price, b);
    });
    for (const std::string& item : items)
      while (money < target && left[item] > kept(k, item)) sell(item, 1);
  }
  return sales;
}

}  // namespace play
