#pragma once
// The engine's widget listeners are told only a widget id; each kind of the maker's engine
// widgets (edit boxes, slide bars, list boxes) keeps one registry that hands out those ids
// and finds the widget again for a callback. Ids count up from 1 per kind and are never
// reused, so a late callback for a destroyed widget finds nothing instead of a newer one.
#include <map>

namespace zorel {
namespace lumora {
namespace impl {

template <typename Widget, typename Listener>
class WidgetRegistry {
 public:
  // The next id; the widget is entered under it once it exists.
  int reserve() { return ++counter_; }
  void add(int id, Widget* widget) { widgets_[id] = widget; }
  void remove(int id) { widgets_.erase(id); }
  Widget* find(int id) const {
    auto it = widgets_.find(id);
    return it == widgets_.end() ? nullptr : it->second;
  }
  // The one listener every widget of the kind is built with.
  Listener* listener() { return &listener_; }

 private:
  std::map<int, Widget*> widgets_;
  int counter_ = 0;
  Listener listener_;
};

}  // namespace impl
}  // namespace lumora
}  // namespace zorel
