#pragma once
// Shared pieces of the text-control tests: a skin built from an XML body and a text file,
// a resource manager that serves fonts and plain images put in by the test, a fixed-width
// font the engine widgets can copy, and a widget manager without a window.
#include <memory>
#include <string>
#include <vector>

#include "core/lumora/properties/Property.h"
#include "core/lumora/skins/Skin.h"
#include "core/lumora/skins/SkinTestKit.h"
#include "engine/app/NimbAppBase.h"
#include "engine/gfx/Font.h"
#include "engine/gfx/Graphics.h"
#include "engine/gfx/MemoryImage.h"
#include "engine/res/ResourceManager.h"
#include "engine/widget/WidgetManager.h"

namespace texttest {

// Every character 10 pixels wide, 12 high (ascent 9); copies share nothing.
class TenFont : public Nimb::Font {
 public:
  TenFont() {
    mAscent = 9;
    mHeight = 12;
  }
  int StringWidth(const std::wstring& text) override { return 10 * static_cast<int>(text.size()); }
  Nimb::Font* Duplicate() override { return new TenFont(*this); }
  // Fills the text's box (top at the baseline less the ascent) with the colour.
  void DrawString(Nimb::Graphics* g, int x, int y, const std::wstring& text, const Nimb::Color& color,
                  const Nimb::Rect&) override {
    drawn.push_back(Drawn{x, y, text, color});
    if (g == nullptr) return;
    g->SetColor(color);
    g->FillRect(x, y - mAscent, StringWidth(text), mHeight);
  }
  struct Drawn {
    int x, y;
    std::wstring text;
    Nimb::Color color;
  };
  std::vector<Drawn> drawn;
};

class Resources : public Nimb::ResourceManager {
 public:
  explicit Resources(Nimb::ResourceHost* host) : Nimb::ResourceManager(host) {}
  Nimb::Font* add_font(const std::string& id) {
    auto* res = new FontRes();
    res->mId = id;
    res->mFont = new TenFont();
    res->mFromProgram = true;
    mFontMap[id] = res;
    return res->mFont;
  }
  // An image of one colour (0xAARRGGBB).
  Nimb::MemoryImage* add_image(const std::string& id, int w, int h, uint32_t argb = 0xFF808080u) {
    auto* image = new Nimb::MemoryImage();
    image->Create(w, h);
    uint32_t* bits = image->GetBits();
    for (int i = 0; i < w * h; ++i) bits[i] = argb;
    image->BitsChanged();
    auto* res = new ImageRes();
    res->mId = id;
    res->mImage = image;  // owned by the handle
    res->mImage.mOwnsUnshared = true;
    res->mFromProgram = true;
    mImageMap[id] = res;
    return image;
  }
};

class QuietApp : public Nimb::NimbAppBase {
 public:
  QuietApp() {
    mWidth = 800;
    mHeight = 600;
  }
};

// Managers, an application, a widget manager and a main skin made from `skin_body` (inside
// <root>) with the language texts of `text_body` (inside <root>).
struct World {
  skintest::SkinWorld base;

  // Sets a value of a record of the language manager as the property window would (bound
  // updaters follow); the record and the value are made when missing.
  void set(const std::string& record_name, const std::string& name, const std::string& value) {
    zorel::properties::PropertiesPtr record = base.managers.lang->find_properties(record_name);
    if (!record) record = base.managers.lang->create_properties(record_name);
    if (zorel::properties::PropertyPtr p = record->find_own_property(name))
      p->set_value(value);
    else
      record->add_property(std::make_shared<zorel::properties::Property>(name, value));
  }
  std::string get(const std::string& record_name, const std::string& name) {
    zorel::properties::PropertiesPtr record = base.managers.lang->find_properties(record_name);
    zorel::properties::PropertyPtr p = record ? record->find_own_property(name) : nullptr;
    return p ? p->value() : std::string("<none>");
  }

  QuietApp app;
  Resources resources{&base.host};
  Nimb::WidgetManager manager{&app};

  World(const std::string& skin_body = "", const std::string& text_body = "") { make_skin(skin_body, text_body); }
  // The skin goes before the resources it points into.
  ~World() { zorel::lumora::release_skin(); }
  void make_skin(const std::string& skin_body, const std::string& text_body) {
    zorel::lumora::set_resource_manifest(base.folder / "none.xml");
    zorel::lumora::set_skin_file(base.write("skin.xml", "<root>" + skin_body + "</root>"));
    zorel::lumora::set_text_file(base.write("en.xml", "<root>" + text_body + "</root>"));
    zorel::lumora::create_skin(&resources);
  }
  zorel::lumora::Skin& skin() { return *zorel::lumora::skin(); }
};

}  // namespace texttest
