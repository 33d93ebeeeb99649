// Entry point of the game. The game's own screens are not built yet: for now the program
// starts the engine's application shell, an 800x600 window over a plain background that
// runs the main loop until it is closed.
#include <clocale>
#include <string>

#include <memory>

#include "engine/app/NimbAppBase.h"
#include "engine/gfx/Graphics.h"
#include "engine/swrender/SWDrawTable.h"
#include "engine/widget/Widget.h"
#include "engine/widget/WidgetManager.h"

namespace {

// The plain field colour behind everything until the game's screens exist. It does not change,
// so it is drawn only when the screen is (a 3-D frame redraws every widget whole).
class Backdrop : public Nimb::Widget {
 public:
  void Draw(Nimb::Graphics* g) override {
    g->SetColor(Nimb::Color(0x2F, 0x5F, 0x35));
    g->FillRect(0, 0, width, height);
  }
};

class GreenValeShell : public Nimb::NimbAppBase {
 public:
  GreenValeShell() {
    mCompanyName = "Zorel57";
    mProductName = "Green Vale";
    mTitle = L"Green Vale";
    mRegKey = "Zorel57\\GreenVale";
    mWidth = 800;
    mHeight = 600;
    // Nothing runs between updates yet; sleeping keeps an idle shell off the processor.
    mAllowSleep = true;
  }
  ~GreenValeShell() override {
    if (mWidgetManager && mBackdrop) mWidgetManager->RemoveWidget(mBackdrop.get());
  }

  void InitHook() override {
    mBackdrop = std::make_unique<Backdrop>();
    mBackdrop->Resize(0, 0, mWidth, mHeight);
    mBackdrop->mouseVisible = false;
    mWidgetManager->AddWidget(mBackdrop.get());
  }

 private:
  std::unique_ptr<Backdrop> mBackdrop;
};

// The command line as one text, program name first; arguments holding spaces are quoted.
std::string JoinCommandLine(int argc, char** argv) {
  std::string line;
  for (int i = 0; i < argc; ++i) {
    std::string arg = argv[i];
    std::string clean;
    for (char c : arg) {
      if (c != '"') clean += c;
    }
    if (i > 0) line += ' ';
    line += clean.find(' ') != std::string::npos ? "\"" + clean + "\"" : clean;
  }
  return line;
}

}  // namespace

int main(int argc, char** argv) {
  std::setlocale(LC_NUMERIC, "C");
  GreenValeShell app;
  app.SetCommandLine(JoinCommandLine(argc, argv));
  // Software drawing of transformed images and triangles picks its fillers from this table,
  // filled once before anything is drawn.
  Nimb::InitSWDrawTable();
  app.Init();
  app.Start();
  return 0;
}
