#pragma once
// Stand-in for the widget set's container until that set is built: the tree of widgets with
// positions and dirty marks, and nothing drawn. The widget set replaces this file.
#include <list>

namespace Nimb {

class Widget;
class WidgetManager;

using WidgetList = std::list<Widget*>;

class WidgetContainer {
 public:
  WidgetList widgets;                      // back to front
  WidgetManager* widgetManager = nullptr;  // the manager points to itself
  WidgetContainer* parent = nullptr;
  bool dirty = false;
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;

  WidgetContainer() = default;
  WidgetContainer(const WidgetContainer&) = delete;
  WidgetContainer& operator=(const WidgetContainer&) = delete;
  virtual ~WidgetContainer();

  virtual void AddWidget(Widget* theWidget);
  virtual void RemoveWidget(Widget* theWidget);
  virtual bool HasWidget(Widget* theWidget);
  virtual void MarkAllDirty();
  virtual void MarkDirty();
  virtual void Update();
  virtual void UpdateF(float theFrac);
  virtual void SysColorChangedAll();
  virtual void SysColorChanged();
};

}  // namespace Nimb
