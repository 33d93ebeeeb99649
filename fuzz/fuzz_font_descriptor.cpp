// Any bytes as a font descriptor script: the font data runs its commands (every layer
// shares one small glyph image, so image maps and scaling are reached) and the font built
// from it measures text at a few sizes without reading or writing outside its buffers.
#include <list>
#include <memory>
#include <string>

#include "engine/gfx/FontData.h"
#include "engine/gfx/FontHost.h"
#include "engine/gfx/ImageFont.h"
#include "engine/gfx/MemoryImage.h"
#include "engine/gfx/SharedImage.h"
#include "fuzz/FuzzFile.h"
#include "fuzz/FuzzQuiet.h"

namespace {

class GlyphHost : public Nimb::FontHost {
 public:
  GlyphHost() {
    image_.mImage = new Nimb::MemoryImage();
    image_.mImage->Create(64, 32);
  }
  void Popup(const std::string&) override {}
  Nimb::SharedImageRef GetSharedImage(const std::string& path, const std::string&, bool* isNew) override {
    *isNew = false;
    // A name with "missing" in it stands for an image that does not load.
    if (path.find("missing") != std::string::npos) return Nimb::SharedImageRef();
    return Nimb::SharedImageRef(&image_);
  }
  Nimb::MemoryImage* CopyImage(Nimb::Image* image) override {
    return new Nimb::MemoryImage(*static_cast<Nimb::MemoryImage*>(image));
  }

 private:
  Nimb::SharedImage image_;  // kept for the whole run, like an application's image cache
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::QuietMakerOnce();
  static GlyphHost host;
  std::string path = fuzzing::WriteInput(data, size, "font.txt");
  Nimb::ImageFont font(&host, path);
  if (!font.IsLoaded()) return 0;
  const std::wstring text = L"Ag 1.,W\u00e9\u4e2d";
  font.AddTag("BOLD");
  for (int size : {0, 12}) {
    if (size) font.SetPointSize(size);
    font.Prepare();
    (void)font.StringWidth(text);
    (void)font.CharWidthKern(L'A', L'V');
    (void)font.GetDefine("WIDTHS");
    // Lays the glyphs out as a draw would, without a surface to draw on.
    std::list<Nimb::Rect> areas;
    int width = 0;
    font.DrawStringEx(nullptr, 10, 20, text, Nimb::Color(200, 100, 50, 255), Nimb::Rect(0, 0, 640, 480), &areas, &width);
  }
  std::unique_ptr<Nimb::Font> copy(font.Duplicate());
  (void)copy->StringWidth(text);
  return 0;
}
