// The draw passes of the widget manager.
#include <climits>

#include "engine/gfx/Check3D.h"
#include "engine/gfx/Graphics.h"
#include "engine/gfx/MemoryImage.h"
#include "engine/widget/Widget.h"
#include "engine/widget/WidgetHost.h"
#include "engine/widget/WidgetManager.h"

namespace Nimb {

bool WidgetManager::DrawScreen() {
  ModalFlags flags;
  InitModalFlags(&flags);
  int dirtyCount = 0;
  // A hidden widget marked dirty keeps its mark until it shows again: it is nothing to draw,
  // and counted, it would make every 3-D frame be drawn whole.
  for (Widget* w : widgets)
    if (w->dirty && w->visible) ++dirtyCount;

  minDeferredOverlayPriority = INT_MAX;
  deferredOverlays.clear();

  Graphics g(image);
  currentGraphics = &g;
  bool drewSomething = false;
  if (dirtyCount > 0) {
    Graphics screen(g);
    screen.Translate(-mouseDestRect.x, -mouseDestRect.y);
    bool is3D = app != nullptr && app->Is3DAccelerated();
    for (Widget* w : widgets) {
      if (w == baseModalWidget) flags.isOver = true;
      // A 3-D frame is presented whole, so once anything changed every widget draws into it.
      if ((!w->dirty && !is3D) || !w->visible) continue;
      Graphics widgetGraphics(screen);
      if (is3D)
        widgetGraphics.SetLinearBlend(true);
      else
        widgetGraphics.SetFastStretch(true);
      widgetGraphics.Translate(w->x, w->y);
      w->DrawAll(&flags, &widgetGraphics);
      drewSomething = true;
      w->dirty = false;
    }
  }
  FlushDeferredOverlayWidgets(INT_MAX);
  currentGraphics = nullptr;
  return drewSomething;
}

void WidgetManager::DrawWidgetsTo(Graphics* g) {
  currentGraphics = g;
  ModalFlags flags;
  InitModalFlags(&flags);
  for (Widget* w : widgets) {
    if (!w->visible) continue;
    Graphics widgetGraphics(*g);
    widgetGraphics.SetFastStretch(true);
    widgetGraphics.Translate(w->x, w->y);
    w->DrawAll(&flags, &widgetGraphics);
  }
  currentGraphics = nullptr;
}

void WidgetManager::FlushDeferredOverlayWidgets(int theMaxPriority) {
  for (;;) {
    int nextMin = INT_MAX;
    for (auto& entry : deferredOverlays) {
      Widget* w = entry.first;
      if (w == nullptr) continue;
      if (entry.second == minDeferredOverlayPriority) {
        if (currentGraphics != nullptr) {
          Graphics overlay(*currentGraphics);
          overlay.Translate(-mouseDestRect.x, -mouseDestRect.y);
          overlay.Translate(w->x, w->y);
          if (Check3D(overlay.mDestImage))
            overlay.SetLinearBlend(true);
          else
            overlay.SetFastStretch(true);
          w->DrawOverlay(&overlay, entry.second);
        }
        entry.first = nullptr;
      } else if (entry.second < nextMin) {
        nextMin = entry.second;
      }
    }
    minDeferredOverlayPriority = nextMin;
    if (nextMin == INT_MAX) {
      deferredOverlays.clear();
      return;
    }
    if (nextMin >= theMaxPriority) return;
  }
}

}  // namespace Nimb
