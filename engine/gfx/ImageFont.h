#pragma once
// The bitmap font: glyphs are rectangles of layer images described by a font descriptor.
// Layers are chosen by point size and tags, scaled to the requested size, tinted with
// their own colour multiply and add, and drawn in an explicit depth order.
#include <list>
#include <set>
#include <memory>
#include <string>
#include <vector>

#include "engine/gfx/Font.h"
#include "engine/gfx/Rect.h"

namespace Nimb {

class FontData;
class FontHost;
class FontLayer;
class Image;
class MemoryImage;

// A layer prepared for the font's current size: its glyph image (the layer's own, or a
// copy rebuilt at another size, then owned) and the glyph rectangles in that image.
class ActiveFontLayer {
 public:
  ActiveFontLayer() = default;
  ActiveFontLayer(const ActiveFontLayer& other);
  ActiveFontLayer& operator=(const ActiveFontLayer&) = delete;
  virtual ~ActiveFontLayer();

  // The glyph rectangle of a character; a missing block falls back to block 0.
  const Rect* FindRect(wchar_t c) const;

  FontLayer* mBaseFontLayer = nullptr;
  Image* mScaledImage = nullptr;
  bool mOwnsImage = false;
  std::unique_ptr<Rect[]> mScaledCharImageRects[256];
};

class ImageFont : public Font {
 public:
  // From a font descriptor script; a descriptor that fails to load leaves a font that
  // measures 0 and draws nothing (IsLoaded tells).
  ImageFont(FontHost* app, const std::string& descriptorFile);
  // From a strip of glyphs and a widths file.
  ImageFont(MemoryImage* image, const std::string& legacyFile);
  // One layer over the given image (held, not owned) whose character data the caller fills.
  explicit ImageFont(MemoryImage* image);
  ImageFont(const ImageFont& other);
  ImageFont& operator=(const ImageFont&) = delete;
  ~ImageFont() override;

  int StringWidth(const std::wstring& text) override;
  int CharWidth(wchar_t c) override;
  int CharWidthKern(wchar_t c, wchar_t previous) override;
  void DrawString(Graphics* g, int x, int y, const std::wstring& text, const Color& color,
                  const Rect& clip) override;
  Font* Duplicate() override;

  virtual void GenerateActiveFontLayers();
  virtual void DrawStringEx(Graphics* g, int x, int y, const std::wstring& text, const Color& color,
                            const Rect& clip, std::list<Rect>* drawnAreas = nullptr, int* width = nullptr);
  virtual void DrawStringEx(Graphics* g, int x, int y, const std::string& text, const Color& color,
                            const Rect& clip, std::list<Rect>* drawnAreas = nullptr, int* width = nullptr);
  virtual int CharWidth(char c);
  virtual int CharWidthKern(char c, char previous);
  virtual int StringWidth(const std::string& text);
  virtual void DrawString(Graphics* g, int x, int y, const std::string& text, const Color& color,
                          const Rect& clip);
  virtual void SetPointSize(int pointSize);
  virtual int GetPointSize() { return mPointSize; }
  virtual void SetScale(double scale);
  virtual int GetDefaultPointSize();
  virtual bool AddTag(const std::string& tag);
  virtual bool RemoveTag(const std::string& tag);
  virtual bool HasTag(const std::string& tag);
  virtual std::wstring GetDefine(const std::string& name);
  virtual void Prepare();

  bool IsLoaded() const;
  FontData* GetFontData() const { return mFontData; }
  // The single layer of a font made over an image (system fonts fill it).
  FontLayer* GetFirstLayer();

  FontData* mFontData = nullptr;
  int mPointSize = 0;
  std::vector<std::wstring> mTagVector;  // upper-cased
  bool mActiveListValid = false;
  std::list<ActiveFontLayer> mActiveLayerList;
  double mScale = 1.0;

 private:
  int CharWidthKernMapped(wchar_t c, wchar_t previous);
  const std::set<wchar_t>& NoColorChars();

  std::set<wchar_t> mNoColorChars;
  bool mNoColorValid = false;
  wchar_t MapChar(wchar_t c) const;
};

}  // namespace Nimb
