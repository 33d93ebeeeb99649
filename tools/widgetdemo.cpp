// A window showing the engine's widgets: buttons, an edit field, a two-column list with its
// scroll bar, a slider, a horizontal scroll bar and a modal dialog, driven by a short script
// of window messages that goes through the same window procedure as real input.
//
//   widgetdemo [-shot=<file.png>]
//
// With -shot the screen image is written as PNG once the script has run, and the program
// ends; without it the window stays open for a person to try the widgets.
#include <clocale>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/NimbAppBase.h"
#include "engine/gfx/Graphics.h"
#include "engine/gfx/MemoryImage.h"
#include "engine/gfx/SysFont.h"
#include "engine/res/ImageLib.h"
#include "engine/widget/ButtonWidget.h"
#include "engine/widget/Dialog.h"
#include "engine/widget/EditListener.h"
#include "engine/widget/EditWidget.h"
#include "engine/widget/ListListener.h"
#include "engine/widget/ListWidget.h"
#include "engine/widget/ScrollListener.h"
#include "engine/widget/ScrollbarWidget.h"
#include "engine/widget/Slider.h"
#include "engine/widget/SliderListener.h"
#include "engine/widget/WidgetManager.h"
#include "platform/WinMessages.h"

namespace {

using namespace Nimb;

// The backdrop: a sky, a field and a status line saying what the widgets reported last.
class Backdrop : public Widget {
public:
  std::wstring status = L"Ready.";
  std::unique_ptr<Font> titleFont;
  std::unique_ptr<Font> textFont;

  void Draw(Graphics* g) override {
    // Twelve bands of 25 pixels fill the sky down to 300, where the field starts. Each band is a
    // little lighter than the one above, from (120, 180, 235) to (186, 224, 235).
    for (int band = 0; band < 12; ++band) {
      g->SetColor(Color(120 + band * 6, 180 + band * 4, 235));
      g->FillRect(0, band * 25, width, 25);
    }
    g->SetColor(Color(96, 160, 72));
    g->FillRect(0, 300, width, height - 300);
    g->SetColor(Color(70, 130, 50));
    for (int row = 0; row < 6; ++row) g->FillRect(0, 320 + row * 50, width, 6);
    // The fonts are made at the first draw and kept for the later ones.
    if (!titleFont) titleFont.reset(new SysFont(GetImageHost(), "Arial Unicode MS", 20, 0, true, false, false));
    if (!textFont) textFont.reset(new SysFont(GetImageHost(), "Arial Unicode MS", 12, 0, false, false, false));
    g->SetFont(titleFont.get());
    WriteCenteredLine(g, 44, L"Green Vale widgets", Color(255, 255, 255), Color(40, 60, 90), Point(2, 2));
    g->SetFont(textFont.get());
    g->SetColor(Color(20, 40, 20));
    // Painted after the furrows, because at a height of 600 the strip starts at 572 and has to
    // cover part of the last furrow, which runs from 570 to 576.
    g->FillRect(0, height - 28, width, 28);
    g->SetColor(Color(255, 255, 210));
    g->DrawString(status, 12, height - 9);
  }

  void SetStatus(const std::wstring& text) {
    status = text;
    MarkDirty();
  }
};

class WidgetDemo : public NimbAppBase,
                   public EditListener,
                   public ListListener,
                   public SliderListener,
                   public ScrollListener {
public:
  std::string shotPath;
  bool shotTaken = false;

  WidgetDemo() {
    mCompanyName = "Zorel57";
    mProductName = "Green Vale Widget Demo";
    mTitle = L"Green Vale widgets";
    mWidth = 800;
    mHeight = 600;
    mAllowSleep = true;
  }

  // The manager was given bare pointers to widgets that are members of this class. They are taken
  // out here, in the destructor's body, while those members still exist.
  ~WidgetDemo() override { RemoveAll(); }

  void HandleCmdLineParam(const std::string& name, const std::string& value) override {
    if (name == "-shot")
      shotPath = value;
    else
      NimbAppBase::HandleCmdLineParam(name, value);
  }

  void InitHook() override {
    NimbAppBase::InitHook();
    backdrop.Resize(0, 0, mWidth, mHeight);
    mWidgetManager->AddWidget(&backdrop);

    const wchar_t* labels[] = {L"Plant", L"Water", L"Harvest"};
    for (int i = 0; i < 3; ++i) {
      // The ids run from 1 to 3 and are what ButtonDepress uses to look up the name. The script
      // aims at these positions: "Water" covers x 170 to 280 and y 90 to 120, so its click at
      // (230, 105) lands inside.
      auto button = std::make_unique<ButtonWidget>(i + 1, this);
      button->label = labels[i];
      button->Resize(40 + i * 130, 90, 110, 30);
      button->doFinger = true;
      button->SetColor(ButtonWidget::COLOR_LABEL_HILITE, Color(0, 110, 0));
      mWidgetManager->AddWidget(button.get());
      // The manager already has the plain pointer; moving the unique_ptr changes the owner but not
      // the button's address.
      buttons.push_back(std::move(button));
    }

    name.SetText(L"Farmer Joe", true);
    name.hilitePos = -1;
    name.Resize(40, 150, 240, 26);
    mWidgetManager->AddWidget(&name);
    mWidgetManager->SetFocus(&name);

    // The two lists are linked as columns of one table and laid edge to edge: crops from x 460 to
    // 640, prices to 740, then the bar. At 20 pixels a row, 188 pixels hold at most nine of the
    // twelve rows, which leaves something to scroll.
    crops.child = &prices;
    prices.parent = &crops;
    crops.itemHeight = prices.itemHeight = 20;
    crops.Resize(460, 90, 180, 188);
    prices.Resize(640, 90, 100, 188);
    prices.justify = ListWidget::JUSTIFY_RIGHT;
    crops.scrollbar = &cropBar;
    cropBar.ResizeScrollbar(740, 90, 16, 188);
    const wchar_t* names[] = {L"Tomato", L"Carrot", L"Sunflower", L"Pumpkin", L"Wheat", L"Corn",
                              L"Potato", L"Cabbage", L"Strawberry", L"Onion", L"Lettuce", L"Melon"};
    const wchar_t* costs[] = {L"12", L"8", L"30", L"45", L"5", L"9", L"7", L"15", L"22", L"6", L"11", L"38"};
    for (int i = 0; i < 12; ++i) {
      int idx = crops.AddLine(names[i], false);
      // The price goes into the row AddLine returned, so that each crop starts out beside its own
      // price.
      prices.SetLine(idx, costs[i]);
    }
    crops.Sort(true);
    // Selected after the sort, so the index means a row of the sorted list and not a place in
    // `names`.
    crops.SetSelect(2);
    crops.Resize(460, 90, 180, 188);  // the page size reaches the scroll bar
    mWidgetManager->AddWidget(&crops);
    mWidgetManager->AddWidget(&prices);
    mWidgetManager->AddWidget(&cropBar);

    // This also gives both lists their font, so it has to stay in the set-up, ahead of the first
    // draw.
    MakeSliderImages();
    volume.Resize(40, 220, 240, 20);
    volume.SetValue(0.6);
    mWidgetManager->AddWidget(&volume);

    pan.SetHorizontal(true);
    pan.ResizeScrollbar(40, 270, 240, 18);
    pan.SetMaxValue(50);
    pan.SetPageSize(10);
    pan.SetValue(20);
    mWidgetManager->AddWidget(&pan);
  }

  // The script: window messages in the order the window system sends them.
  void UpdateFrames() override {
    NimbAppBase::UpdateFrames();
    using namespace platform;
    // Each step is tied to one exact update count, so the numbers alone set the order and the
    // pauses. A new step needs a count of its own, and a release must come after its press.
    switch (mUpdateCount) {
      case 40: Mouse(WM_MOUSEMOVE, 230, 105); break;      // over "Water"
      case 60: Mouse(WM_LBUTTONDOWN, 230, 105); break;
      case 70: Mouse(WM_LBUTTONUP, 230, 105); break;       // a click
      case 90: Mouse(WM_LBUTTONDOWN, 250, 162); break;     // into the name field
      case 95: Mouse(WM_LBUTTONUP, 250, 162); break;
      // End puts the caret behind the text, so the four characters that follow turn "Farmer Joe"
      // into "Farmer Joe Jr."
      case 100: Key(WM_KEYDOWN, 35); break;                // End
      case 105: Char(L' '); break;
      case 110: Char(L'J'); break;
      case 115: Char(L'r'); break;
      case 120: Char(L'.'); break;
      case 140: Mouse(WM_MOUSEMOVE, 500, 160); break;      // hover a crop
      case 170: Mouse(WM_MOUSEMOVE, 748, 180); break;      // the crop scroll bar's track
      case 175: Mouse(WM_LBUTTONDOWN, 748, 250); break;    // page down
      case 180: Mouse(WM_LBUTTONUP, 748, 250); break;
      case 190: Mouse(WM_MOUSEMOVE, 500, 180); break;
      case 200:
        // Nothing in the script presses a dialog button, so the dialog is still open at update 260
        // and appears in the picture.
        DoDialog(7, true, L"Welcome to Green Vale",
                 L"The widgets above are the engine's own: buttons, an edit field, a sorted two-column "
                 L"list with its scroll bar, a slider and a scroll bar.",
                 L"Press OK to go on.", Dialog::BUTTONS_OK_CANCEL);
        break;
      case 230: Mouse(WM_MOUSEMOVE, 330, 320); break;      // over a dialog button
      case 260:
        // Without -shot this step does nothing and the window stays open. The flag keeps a second
        // pass at the same count from writing the picture again.
        if (!shotPath.empty() && !shotTaken) {
          shotTaken = true;
          WriteShot();
          Shutdown();
        }
        break;
      default:
        break;
    }
  }

  void ButtonDepress(int id) override {
    // The empty first entry lets the id serve as the index: id 2 gives "Clicked Water."
    const wchar_t* names[] = {L"", L"Plant", L"Water", L"Harvest"};
    if (id >= 1 && id <= 3) backdrop.SetStatus(std::wstring(L"Clicked ") + names[id] + L".");
  }
  bool AllowText(int, const std::wstring& text) override {
    backdrop.SetStatus(L"Name: " + text);
    return true;
  }
  void ListHiliteChanged(int, int, int newIdx) override {
    // A negative index names no row, so it is not looked up and the last status stays.
    if (newIdx >= 0) backdrop.SetStatus(L"Pointing at " + crops.GetStringAt(newIdx) + L".");
  }
  void ListClicked(int, int idx, int) override { crops.SetSelect(idx); }
  void SliderVal(int, double value) override {
    // The cast drops the fraction: 0.756 shows as 75%.
    backdrop.SetStatus(L"Volume " + std::to_wstring(static_cast<int>(value * 100)) + L"%.");
  }
  void ScrollPosition(int, double) override {}
  // The button's id is ignored, so OK and Cancel both just close the dialog.
  void DialogButtonDepress(int theDialogId, int) override { KillDialog(theDialogId); }

private:
  Backdrop backdrop;
  std::vector<std::unique_ptr<ButtonWidget>> buttons;
  EditWidget name{1, this};
  ListWidget crops{1, nullptr, this};
  ListWidget prices{2, nullptr, this};
  // Declared after `crops`, whose address it takes; members are destroyed in reverse order, so the
  // bar goes first.
  ScrollbarWidget cropBar{1, &crops};
  MemoryImage track;
  MemoryImage thumb;
  // The slider takes the addresses of two images that are still blank. MakeSliderImages fills
  // those same objects, so the pointers stay good.
  Slider volume{&track, &thumb, 1, this};
  ScrollbarWidget pan{2, this};
  std::unique_ptr<Font> listFont;

  // The screen image as the widgets drew it, written as PNG.
  void WriteShot() {
    MemoryImage* screen = mWidgetManager->image;
    if (screen == nullptr) return;
    ImageLib::Image shot(screen->GetWidth(), screen->GetHeight());
    const uint32_t* bits = screen->GetBits();
    if (bits == nullptr) return;
    // The top byte is alpha. Setting it makes every pixel opaque in the PNG, so 0x00336699 becomes
    // 0xFF336699.
    for (int i = 0; i < shot.mWidth * shot.mHeight; ++i) shot.mBits[i] = bits[i] | 0xFF000000u;
    ImageLib::WritePNGImage(shotPath, &shot);
  }

  // Calls the window procedure directly instead of posting to a queue, with the point packed into
  // one parameter.
  void Mouse(uint32_t message, int x, int y) { WndProc(mHWnd, message, 0, platform::MakeLParam(x, y)); }
  void Key(uint32_t message, int key) { WndProc(mHWnd, message, static_cast<uintptr_t>(key), 0); }
  void Char(wchar_t c) { WndProc(mHWnd, platform::WM_CHAR, static_cast<uintptr_t>(c), 0); }

  void MakeSliderImages() {
    listFont.reset(new SysFont(this, "Arial Unicode MS", 12, 0, false, false, false));
    crops.font = prices.font = listFont.get();
    track.Create(30, 10);
    Graphics t(&track);
    // Each image is filled dark and then again with a smaller light rectangle, which leaves the
    // dark rim as its border: on the thumb 2 pixels on every side.
    t.SetColor(Color(60, 60, 60));
    t.FillRect(0, 0, 30, 10);
    t.SetColor(Color(230, 220, 170));
    t.FillRect(2, 3, 26, 4);
    thumb.Create(16, 20);
    Graphics h(&thumb);
    h.SetColor(Color(30, 30, 30));
    h.FillRect(0, 0, 16, 20);
    h.SetColor(Color(240, 170, 60));
    h.FillRect(2, 2, 12, 16);
  }

  void RemoveAll() {
    // The buttons live in their own vector, so they are taken out separately from the widgets
    // listed below. A new member widget added to the manager must join that list.
    for (auto& button : buttons) mWidgetManager->RemoveWidget(button.get());
    for (Widget* w : std::vector<Widget*>{&backdrop, &name, &crops, &prices, &cropBar, &volume, &pan})
      mWidgetManager->RemoveWidget(w);
  }
};

}  // namespace

int main(int argc, char** argv) {
  std::setlocale(LC_NUMERIC, "C");
  WidgetDemo app;
  std::string line;
  // The arguments are joined again into one line with single spaces, the program's own name first.
  for (int i = 0; i < argc; ++i) line += (i ? " " : "") + std::string(argv[i]);
  app.SetCommandLine(line);
  app.Init();
  app.Start();
  return 0;
}
