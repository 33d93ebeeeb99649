// The draw passes of the widget manager.
#include <algorithm>
#include <climits>

#include "engine/gfx/Check3D.h"
#include "engine/gfx/Graphics.h"
#include "engine/gfx/MemoryImage.h"
#include "engine/widget/Widget.h"
#include "engine/widget/WidgetHost.h"
#include "engine/widget/WidgetManager.h"

namespace Nimb {

namespace {
// The clip of a pass that draws everything.
constexpr Rect kEverywhere(-(1 << 29), -(1 << 29), 1 << 30, 1 << 30);
}  // namespace

void WidgetManager::AddChangedArea(const Rect& theArea) { changedParts.Add(theArea); }

bool WidgetManager::DrawScreen() {
  ModalFlags flags;
  InitModalFlags(&flags);
  // Only what changed is drawn again: every top-level widget over each changed part, clipped
  // to it, back to front, so that a button's new look costs the button's rectangle, not its
  // screen's, and two things changing far apart cost their own rectangles, not the box around
  // both. A mark that changed nothing shown (a hidden widget's) notes no area.
  drawParts = changedParts;
  changedParts.Clear();
  minDeferredOverlayPriority = INT_MAX;
  deferredOverlays.clear();

  Graphics g(image);
  currentGraphics = &g;
  bool drewSomething = false;
  const bool is3D = !drawParts.IsEmpty() && app != nullptr && app->Is3DAccelerated();
  // A 3-D display keeps its frame too: its device cuts the draws to the parts, pixel for pixel
  // what a whole frame would put there, where a clip of the drawing context would move the
  // edges of filtered pictures. The parts never overlap, so one pass cut to all of them at
  // once puts every pixel where a pass for each part would, and sends each sprite once.
  const DirtyRects onScreen = drawParts.Moved(-mouseDestRect.x, -mouseDestRect.y);
  if (is3D && app->CutScreenDrawing(onScreen.begin(), onScreen.Count())) {
    drawArea = drawParts.Bounds();
    drewSomething = DrawPart(flags, g, true, &drawParts);
  } else {
    for (const Rect& part : drawParts) {
      drawArea = part;
      if (is3D) app->CutScreenDrawing(&onScreen[int(&part - drawParts.begin())], 1);
      if (DrawPart(flags, g, is3D, nullptr)) drewSomething = true;
    }
  }
  if (is3D) app->CutScreenDrawing(nullptr, 0);
  currentGraphics = nullptr;
  return drewSomething;
}

bool WidgetManager::DrawPart(ModalFlags flags, Graphics& g, bool is3D, const DirtyRects* parts) {
  Graphics screen(g);
  screen.Translate(-mouseDestRect.x, -mouseDestRect.y);
  // In software the part also limits a widget that clears its clip to reach past itself (a
  // modal shade): the pixels outside the part stay as drawn. A 3-D display is cut already.
  if (!is3D) screen.LimitClipRect(drawArea.x, drawArea.y, drawArea.width, drawArea.height);
  auto reaches = [&](const Rect& r) {
    if (!parts) return r.Intersects(drawArea);
    return std::any_of(parts->begin(), parts->end(), [&](const Rect& part) { return r.Intersects(part); });
  };
  // The top widget that draws everything below it and covers the whole area spares the
  // widgets under it: they are passed over as if drawn.
  const Widget* cover = nullptr;
  for (auto it = widgets.rbegin(); it != widgets.rend() && cover == nullptr; ++it) {
    const Widget* w = *it;
    if (w->visible && w->coversBelow && !drawArea.IsEmpty() && (*it)->GetRect().Intersection(drawArea) == drawArea)
      cover = w;
  }
  bool below = cover != nullptr;
  bool drewSomething = false;
  for (Widget* w : widgets) {
    if (w == cover) below = false;
    if (w == baseModalWidget) flags.isOver = true;
    if (!w->visible) continue;
    if (below) {
      w->PassOverAll(&flags);
      continue;
    }
    w->dirty = false;
    if (!reaches(w->GetRect())) continue;
    Graphics widgetGraphics(screen);
    if (is3D)
      widgetGraphics.SetLinearBlend(true);
    else
      widgetGraphics.SetFastStretch(true);
    widgetGraphics.Translate(w->x, w->y);
    w->DrawAll(&flags, &widgetGraphics);
    drewSomething = true;
  }
  FlushDeferredOverlayWidgets(INT_MAX);
  return drewSomething;
}

void WidgetManager::DrawWidgetsTo(Graphics* g) {
  currentGraphics = g;
  drawArea = kEverywhere;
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
          // The 3-D screen is cut by its display (DrawScreen).
          const bool screen3D = Check3D(overlay.mDestImage);
          if (!screen3D) overlay.LimitClipRect(drawArea.x, drawArea.y, drawArea.width, drawArea.height);
          overlay.Translate(w->x, w->y);
          if (screen3D)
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
