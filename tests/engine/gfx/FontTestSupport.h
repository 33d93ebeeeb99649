#pragma once
// A font host for tests: images load from files into shared images it owns, and every
// popup is kept. A system font drawn the first way, by whole glyph cells.
#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/gfx/FontData.h"
#include "engine/gfx/FontHost.h"
#include "engine/gfx/ImageFont.h"
#include "engine/gfx/MemoryImage.h"
#include "engine/gfx/SharedImage.h"
#include "engine/gfx/SysFont.h"
#include "engine/res/ImageLib.h"

namespace fonttest {

class TestHost : public Nimb::FontHost {
 public:
  ~TestHost() override {
    for (auto& entry : shared_) delete entry.second->mImage;
  }
  void Popup(const std::string& text) override { popups.push_back(text); }
  Nimb::SharedImageRef GetSharedImage(const std::string& path, const std::string&, bool* isNew) override {
    *isNew = false;
    auto& slot = shared_[path];
    if (!slot) {
      slot = std::make_unique<Nimb::SharedImage>();
      std::unique_ptr<Nimb::ImageLib::Image> decoded(Nimb::ImageLib::GetImage(path, true));
      if (decoded) {
        slot->mImage = new Nimb::MemoryImage();
        slot->mImage->SetBits(decoded->mBits, decoded->mWidth, decoded->mHeight, true);
        ++loads;
        *isNew = true;
      }
    }
    return slot->mImage ? Nimb::SharedImageRef(slot.get()) : Nimb::SharedImageRef();
  }
  Nimb::MemoryImage* CopyImage(Nimb::Image* image) override {
    return new Nimb::MemoryImage(*static_cast<Nimb::MemoryImage*>(image));
  }

  // The messages of the popups, without the header and the command.
  std::vector<std::string> Messages() const {
    std::vector<std::string> out;
    for (const std::string& p : popups) {
      size_t start = p.find("\r\n") + 2;
      size_t end = p.find(" on Line ", start);
      out.push_back(p.substr(start, end == std::string::npos ? std::string::npos : end - start));
    }
    return out;
  }

  std::vector<std::string> popups;
  int loads = 0;

 private:
  std::map<std::string, std::unique_ptr<Nimb::SharedImage>> shared_;
};

// A system font's glyphs drawn as whole cells, as the font was first described: one layer over
// its glyph sheet with the font's ascent and height, and for each drawn cell the cell as the
// image rectangle, the font's width of the character and the offset (-x0, -y0); no ink.
struct WholeCellFont {
  Nimb::MemoryImage image;
  std::unique_ptr<Nimb::ImageFont> font;

  explicit WholeCellFont(Nimb::SysFont& sys) {
    const Nimb::SysFont::GlyphSheet sheet = sys.RenderGlyphSheet();
    image.Create(sheet.width, sheet.height);
    std::copy(sheet.pixels.begin(), sheet.pixels.end(), image.GetBits());
    image.BitsChanged();
    font = std::make_unique<Nimb::ImageFont>(&image);
    Nimb::FontLayer* layer = font->GetFirstLayer();
    layer->mAscent = sys.GetAscent();
    layer->mHeight = sys.GetHeight();
    for (size_t k = 0; k < sheet.codes.size(); ++k) {
      Nimb::CharData* data = layer->GetCharData(sheet.codes[k]);
      const Nimb::Point cell = sheet.CellOrigin(static_cast<int>(k));
      data->mImageRect = Nimb::Rect(cell.x, cell.y, sheet.cell, sheet.cellHeight);
      data->mWidth = sys.CharWidth(sheet.codes[k]);
      data->mOffset = Nimb::Point(-sheet.x0, -sheet.y0);
    }
  }
};

}  // namespace fonttest
