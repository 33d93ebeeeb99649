#include "engine/widget/WidgetContainer.h"

#include <algorithm>

#include "engine/widget/Widget.h"
#include "engine/widget/WidgetManager.h"

namespace Nimb {

WidgetContainer::~WidgetContainer() = default;

void WidgetContainer::AddWidget(Widget* theWidget) {
  if (!theWidget || HasWidget(theWidget)) return;
  widgets.push_back(theWidget);
  theWidget->parent = this;
  theWidget->widgetManager = widgetManager;
  theWidget->MarkDirty();
}

void WidgetContainer::RemoveWidget(Widget* theWidget) {
  auto it = std::find(widgets.begin(), widgets.end(), theWidget);
  if (it == widgets.end()) return;
  widgets.erase(it);
  if (widgetManager) widgetManager->WidgetRemoved(theWidget);
  theWidget->parent = nullptr;
  theWidget->widgetManager = nullptr;
  MarkDirty();
}

bool WidgetContainer::HasWidget(Widget* theWidget) {
  return std::find(widgets.begin(), widgets.end(), theWidget) != widgets.end();
}

void WidgetContainer::MarkAllDirty() {
  dirty = true;
  for (Widget* w : widgets) w->MarkAllDirty();
}

void WidgetContainer::MarkDirty() {
  dirty = true;
  if (widgetManager && widgetManager != this) widgetManager->dirty = true;
}

void WidgetContainer::Update() {
  for (Widget* w : widgets) w->Update();
}

void WidgetContainer::UpdateF(float theFrac) {
  for (Widget* w : widgets) w->UpdateF(theFrac);
}

void WidgetContainer::SysColorChangedAll() {
  SysColorChanged();
  for (Widget* w : widgets) w->SysColorChangedAll();
}

void WidgetContainer::SysColorChanged() {}

}  // namespace Nimb
