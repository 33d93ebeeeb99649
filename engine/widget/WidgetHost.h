#pragma once
// What the widgets ask of the application: the mouse cursor, the clipboard, whether drawing
// is 3-D, the update steps a modal dialog runs, dialog removal and the listener a new dialog
// reports its buttons to. The application object implements it and publishes itself for its
// lifetime; the widgets never see the application class.
#include <string>

namespace Nimb {

class DialogListener;
class Rect;

class WidgetHost {
 public:
  virtual ~WidgetHost() = default;

  // The cursor by number: 0 the pointer, 1 the hand, 2 dragging, 3 the text cursor.
  virtual void SetCursor(int theCursorNum) = 0;
  // Clipboard text, narrow in the system's code page.
  virtual void SetClipboard(const std::string& theString) = 0;
  virtual std::string GetClipboard() = 0;
  virtual bool Is3DAccelerated() = 0;
  // Cuts every draw into the screen to the parts (rectangles that do not overlap, in screen
  // pixels), exactly where a software clip to each would, until lifted with no parts. A 3-D
  // display keeps its frame between draws and cuts with its device; anything else clips with
  // its drawing context and has nothing to do here. False when the display cannot cut to
  // these parts at once (then nothing is cut: the caller cuts to one part at a time).
  virtual bool CutScreenDrawing(const Rect* /*parts*/, int /*count*/) { return true; }
  // One step of the application's loop; false once the application is closing.
  virtual bool UpdateAppStep(bool* updated = nullptr) = 0;
  virtual bool KillDialog(int theDialogId) = 0;
  // The listener of dialogs made without one of their own.
  virtual DialogListener* GetDefaultDialogListener() = 0;
};

// The published host, or null while no application exists.
WidgetHost* GetWidgetHost();
void SetWidgetHost(WidgetHost* host);

}  // namespace Nimb
