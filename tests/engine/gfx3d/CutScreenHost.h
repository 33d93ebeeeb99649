#pragma once
// The application's side of a screen drawn through a 3-D interface without an application: the
// drawing is 3-D and cut by the device, or, when the device is not to cut to several parts at
// once, refused for more than one part (the widget manager then draws a pass for each part, as
// it does on a device that cannot).
#include <string>

#include "engine/gfx/D3DInterface.h"
#include "engine/widget/WidgetHost.h"

namespace gl3d {

struct CutScreenHost : Nimb::WidgetHost {
  Nimb::D3DInterface* d3d = nullptr;
  bool cutsAtOnce = true;
  void SetCursor(int) override {}
  void SetClipboard(const std::string&) override {}
  std::string GetClipboard() override { return {}; }
  bool Is3DAccelerated() override { return true; }
  bool CutScreenDrawing(const Nimb::Rect* parts, int count) override {
    if (!cutsAtOnce && count > 1) return false;
    return d3d->CutDrawing(parts, count);
  }
  bool UpdateAppStep(bool*) override { return true; }
  bool KillDialog(int) override { return false; }
  Nimb::DialogListener* GetDefaultDialogListener() override { return nullptr; }
};

}  // namespace gl3d
