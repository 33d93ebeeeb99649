#include "engine/gfx/ImageFont.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <set>
#include <vector>

#include "engine/base/StringUtil.h"
#include "engine/gfx/FontData.h"
#include "engine/gfx/Graphics.h"
#include "engine/gfx/ImageHost.h"
#include "engine/gfx/MemoryImage.h"
#include "engine/gfx/TextureSizes.h"

namespace Nimb {

namespace {

constexpr int kMaxGlyphs = 4096;
constexpr int kBuckets = 256;
// A layer rebuilt at another size gets an image of its glyphs at most this big (64 MB);
// past it (an absurd point size from a descriptor) the layer measures but draws nothing.
constexpr int64_t kMaxScaledStripPixels = int64_t(1) << 24;

// Positions and advances add descriptor values that may each be near the int range.
int SaturatedSum(int64_t value) {
  return static_cast<int>(std::clamp<int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

struct GlyphRecord {
  Image* image = nullptr;
  int x = 0, y = 0;
  Rect src;
  int drawMode = -1;
  Color color;
  int next = -1;
  bool hasInk = false;  // ink: the part of src holding the glyph's visible pixels
  Rect ink;
};

// Whether the glyph's ink alone gives the pixels of its whole rectangle: a pixel of alpha 0
// changes nothing in any mode on either display (the blitters skip it, the 3-D display's alpha
// test, set for every scene, discards it), but a stretch places pixels by the whole source.
bool InkIsEnough(const Graphics& g) { return g.mScaleX == 1 && g.mScaleY == 1; }

// One queue for every image font drawn on a thread: glyphs are queued by draw order, then drawn
// bucket by bucket, so that layers and per-character orders draw back to front without
// allocating. A queue per thread needs no lock around each string.
struct GlyphQueue {
  GlyphRecord records[kMaxGlyphs];
  int head[kBuckets];
  int tail[kBuckets];
  std::vector<PlacedPiece> run;  // the glyphs drawn in one go
};

GlyphQueue& Queue() {
  thread_local std::unique_ptr<GlyphQueue> queue;
  if (!queue) queue = std::make_unique<GlyphQueue>();
  return *queue;
}

// The colour a layer gives the string's colour: each channel times the layer's factor plus its
// offset, at most 255; white for a character drawn without colour (only its alpha follows).
Color GlyphColor(const Color& color, const FontLayer& layer, bool white) {
  auto channel = [](int value, int mult, int add) {
    return SaturatedSum(std::min<int64_t>(255, int64_t{value} * mult / 255 + add));
  };
  Color glyph;
  glyph.alpha = channel(color.alpha, layer.mColorMult.alpha, layer.mColorAdd.alpha);
  if (white) {
    glyph.red = glyph.green = glyph.blue = 255;
  } else {
    glyph.red = channel(color.red, layer.mColorMult.red, layer.mColorAdd.red);
    glyph.green = channel(color.green, layer.mColorMult.green, layer.mColorAdd.green);
    glyph.blue = channel(color.blue, layer.mColorMult.blue, layer.mColorAdd.blue);
  }
  return glyph;
}

// Draws the queued glyphs bucket by bucket, each in its layer's mode and colour; the context's
// mode and colour are given back. Glyphs in a row of one image, mode and colour are drawn as one
// run of pieces: one draw on the 3-D display instead of one a glyph.
void DrawQueuedGlyphs(Graphics& g, GlyphQueue& queue) {
  const Color oldColor = g.GetColor();
  const bool inkIsEnough = InkIsEnough(g);
  std::vector<PlacedPiece>& run = queue.run;
  run.clear();
  const GlyphRecord* runOf = nullptr;  // the record whose image, mode and colour the run has
  auto drawRun = [&] {
    if (run.empty()) return;
    const int oldMode = g.GetDrawMode();
    if (runOf->drawMode != -1) g.SetDrawMode(runOf->drawMode);
    g.SetColor(runOf->color);
    g.DrawImagePieces(runOf->image, run);
    if (runOf->drawMode != -1) g.SetDrawMode(oldMode);
    run.clear();
  };
  for (int b = 0; b < kBuckets; ++b) {
    for (int r = queue.head[b]; r >= 0; r = queue.records[r].next) {
      const GlyphRecord& record = queue.records[r];
      if (!record.image) continue;
      if (runOf && (record.image != runOf->image || record.drawMode != runOf->drawMode ||
                    !(record.color == runOf->color)))
        drawRun();
      runOf = &record;
      const Rect& ink = record.ink;
      if (!record.hasInk || !inkIsEnough)
        run.push_back({record.x, record.y, record.src});
      else if (ink.width > 0 && ink.height > 0)
        run.push_back({SaturatedSum(int64_t{record.x} + ink.x - record.src.x),
                       SaturatedSum(int64_t{record.y} + ink.y - record.src.y), ink});
    }
  }
  drawRun();
  g.SetColor(oldColor);
}

const CharData kNoCharData;

const CharData& CharDataOf(const FontLayer* layer, wchar_t c) {
  if (const CharData* d = layer->FindCharData(c)) return *d;
  // A character whose block is missing uses block 0's entry of the same low byte.
  if (const CharData* d = layer->FindCharData(static_cast<wchar_t>(static_cast<uint32_t>(c) & 0xFF))) return *d;
  return kNoCharData;
}

std::wstring Widen(const std::string& text) {
  std::wstring wide;
  wide.reserve(text.size());
  for (char c : text) wide.push_back(static_cast<wchar_t>(static_cast<unsigned char>(c)));
  return wide;
}

}  // namespace

ActiveFontLayer::ActiveFontLayer(const ActiveFontLayer& other)
    : mBaseFontLayer(other.mBaseFontLayer), mScaledImage(other.mScaledImage), mOwnsImage(other.mOwnsImage) {
  // A rebuilt image is a memory image; the copy gets an image of its own.
  if (mOwnsImage && mScaledImage) mScaledImage = new MemoryImage(*static_cast<MemoryImage*>(other.mScaledImage));
  for (int b = 0; b < 256; ++b) {
    if (!other.mScaledCharImageRects[b]) continue;
    mScaledCharImageRects[b].reset(new Rect[256]);
    std::copy(other.mScaledCharImageRects[b].get(), other.mScaledCharImageRects[b].get() + 256,
              mScaledCharImageRects[b].get());
  }
}

ActiveFontLayer::~ActiveFontLayer() {
  if (mOwnsImage) delete mScaledImage;
}

const Rect* ActiveFontLayer::FindRect(wchar_t c) const {
  uint32_t code = static_cast<uint32_t>(c);
  int block = (code >> 8) & 0xFF;
  if (mScaledCharImageRects[block]) return &mScaledCharImageRects[block][code & 0xFF];
  if (mScaledCharImageRects[0]) return &mScaledCharImageRects[0][code & 0xFF];
  return nullptr;
}

ImageFont::ImageFont(FontHost* app, const std::string& descriptorFile) {
  mFontData = new FontData();
  mFontData->AddRef();
  mFontData->Load(app, descriptorFile);
  mPointSize = mFontData->mDefaultPointSize;
  GenerateActiveFontLayers();
  mActiveListValid = true;
}

ImageFont::ImageFont(MemoryImage* image, const std::string& legacyFile) {
  mFontData = new FontData();
  mFontData->AddRef();
  mFontData->LoadLegacy(image, legacyFile);
  mPointSize = mFontData->mDefaultPointSize;
  GenerateActiveFontLayers();
  mActiveListValid = true;
}

ImageFont::ImageFont(MemoryImage* image) {
  mFontData = new FontData();
  mFontData->AddRef();
  mFontData->mInitialized = true;
  mFontData->mFontLayerList.emplace_back(mFontData);
  FontLayer* layer = &mFontData->mFontLayerList.back();
  mFontData->mFontLayerMap[L""] = layer;
  layer->mImage = image;  // held, not owned
  layer->mDefaultHeight = image ? image->GetHeight() : 0;
  layer->mAscent = layer->mDefaultHeight;
  mPointSize = mFontData->mDefaultPointSize;
  // The caller fills the character data first; the layers are built on first use.
  mActiveListValid = false;
}

ImageFont::ImageFont(const ImageFont& other)
    : Font(other), mFontData(other.mFontData), mPointSize(other.mPointSize), mTagVector(other.mTagVector),
      mActiveListValid(other.mActiveListValid), mScale(other.mScale) {
  mFontData->AddRef();
  if (mActiveListValid)
    for (const ActiveFontLayer& active : other.mActiveLayerList) mActiveLayerList.emplace_back(active);
}

ImageFont::~ImageFont() {
  mActiveLayerList.clear();
  mFontData->Release();
}

Font* ImageFont::Duplicate() { return new ImageFont(*this); }

bool ImageFont::IsLoaded() const { return mFontData && mFontData->mInitialized; }

FontLayer* ImageFont::GetFirstLayer() {
  return mFontData->mFontLayerList.empty() ? nullptr : &mFontData->mFontLayerList.front();
}

wchar_t ImageFont::MapChar(wchar_t c) const {
  uint32_t code = static_cast<uint32_t>(c);
  return code < 256 ? static_cast<wchar_t>(mFontData->mCharMap[code]) : c;
}

namespace {

// Whether the layer serves the font at this size with these tags: within its point sizes,
// every tag it requires given and none it excludes.
bool LayerApplies(const FontLayer& layer, int pointSize, const std::vector<std::wstring>& tags) {
  if (pointSize < layer.mMinPointSize) return false;
  if (pointSize > layer.mMaxPointSize && layer.mMaxPointSize != -1) return false;
  for (const std::wstring& tag : layer.mRequiredTags)
    if (std::find(tags.begin(), tags.end(), tag) == tags.end()) return false;
  for (const std::wstring& tag : tags)
    if (std::find(layer.mExcludedTags.begin(), layer.mExcludedTags.end(), tag) != layer.mExcludedTags.end())
      return false;
  return true;
}

// The layer's glyphs drawn num/den times their size into an image of the active layer's own.
void RebuildLayer(ActiveFontLayer& active, const FontLayer& layer, Image* layerImage, double num, double den) {
  // The glyphs run in code order in rows no wider than the largest texture (a wider glyph
  // alone in its row), so that in 3-D the image is one texture rather than a strip cut into
  // several. Glyphs of no (or negative) size take no room.
  int64_t rowX = 0, rowY = 0, rowHeight = 0, width = 0;
  for (int b = 0; b < 256; ++b) {
    if (!layer.mCharData[b]) continue;
    active.mScaledCharImageRects[b].reset(new Rect[256]);
    for (int i = 0; i < 256; ++i) {
      const Rect& r = layer.mCharData[b][i].mImageRect;
      const int w = std::max(0, SaturatedInt(r.width * num / den));
      const int h = std::max(0, SaturatedInt(r.height * num / den));
      if (rowX > 0 && rowX + w > kLargestTextureSide) {
        rowY += rowHeight;
        rowX = rowHeight = 0;
      }
      active.mScaledCharImageRects[b][i] = Rect(SaturatedSum(rowX), SaturatedSum(rowY), w, h);
      rowX += w;
      rowHeight = std::max<int64_t>(rowHeight, h);
      width = std::max(width, rowX);
    }
  }
  int64_t height = rowY + rowHeight;
  // Sides of powers of two make an image within the largest texture exactly one texture.
  if (width > 0 && height > 0 && width <= kLargestTextureSide && height <= kLargestTextureSide) {
    width = RoundUpToPowerOfTwo(static_cast<int>(width));
    height = RoundUpToPowerOfTwo(static_cast<int>(height));
  }
  const bool fits = width <= kMaxScaledStripPixels && height <= kMaxScaledStripPixels &&
                    width * height <= kMaxScaledStripPixels;
  if (fits) {
    auto* image = new MemoryImage();
    image->Create(static_cast<int>(width), static_cast<int>(height));
    if (layerImage) {
      Graphics g(image);
      for (int b = 0; b < 256; ++b) {
        if (!layer.mCharData[b]) continue;
        for (int i = 0; i < 256; ++i) {
          const Rect& dest = active.mScaledCharImageRects[b][i];
          if (dest.width > 0 && dest.height > 0)
            g.DrawImageRect(layerImage, dest, layer.mCharData[b][i].mImageRect);
        }
      }
    }
    image->Palletize();
    active.mScaledImage = image;
    active.mOwnsImage = true;
  }
}

}  // namespace

void ImageFont::GenerateActiveFontLayers() {
  if (!mFontData->mInitialized) return;
  mActiveLayerList.clear();
  mAscent = mAscentPadding = mHeight = mLineSpacingOffset = 0;
  bool first = true;
  for (FontLayer& layer : mFontData->mFontLayerList) {
    if (!LayerApplies(layer, mPointSize, mTagVector)) continue;

    mActiveLayerList.emplace_back();
    ActiveFontLayer& active = mActiveLayerList.back();
    active.mBaseFontLayer = &layer;
    double num = mScale, den = 1;
    const bool rebuild = mScale != 1.0 || (layer.mPointSize != 0 && layer.mPointSize != mPointSize);
    if (rebuild && layer.mPointSize != 0) {
      den = layer.mPointSize;
      num = mPointSize * mScale;
    }
    Image* layerImage = layer.mImage.GetImage();
    if (rebuild) {
      RebuildLayer(active, layer, layerImage, num, den);
    } else {
      active.mScaledImage = layerImage;
      for (int b = 0; b < 256; ++b) {
        if (!layer.mCharData[b]) continue;
        active.mScaledCharImageRects[b].reset(new Rect[256]);
        for (int i = 0; i < 256; ++i) active.mScaledCharImageRects[b][i] = layer.mCharData[b][i].mImageRect;
      }
    }
    const int height = layer.mHeight != 0 ? layer.mHeight : layer.mDefaultHeight;
    const int ascent = SaturatedInt(layer.mAscent * num / den);
    const int padding = SaturatedInt(layer.mAscentPadding * num / den);
    const int layerHeight = SaturatedInt(height * num / den);
    const int spacing = SaturatedInt(layer.mLineSpacingOffset * num / den);
    mAscent = std::max(mAscent, ascent);
    mHeight = std::max(mHeight, layerHeight);
    if (first) {
      mAscentPadding = padding;
      mLineSpacingOffset = spacing;
      first = false;
    } else {
      mAscentPadding = std::min(mAscentPadding, padding);
      mLineSpacingOffset = std::max(mLineSpacingOffset, spacing);
    }
  }
}

void ImageFont::Prepare() {
  if (mActiveListValid) return;
  GenerateActiveFontLayers();
  mActiveListValid = true;
  // The glyph images' copies in the display's form and their run tables are made with the font,
  // not in the frame that first draws with it. A 3-D display draws from textures instead.
  for (ActiveFontLayer& active : mActiveLayerList) {
    auto* image = dynamic_cast<MemoryImage*>(active.mScaledImage);
    if (!image || !image->mApp || image->mApp->Is3DAccelerated()) continue;
    image->GetNativeAlphaData(image->mApp->GetNativeDisplay());
    image->GetRLAlphaData();
  }
}

void ImageFont::SetPointSize(int pointSize) {
  mPointSize = pointSize;
  mActiveListValid = false;
}

void ImageFont::SetScale(double scale) {
  mScale = scale;
  mActiveListValid = false;
}

int ImageFont::GetDefaultPointSize() { return mFontData->mDefaultPointSize; }

bool ImageFont::AddTag(const std::string& tag) {
  if (HasTag(tag)) return false;
  mTagVector.push_back(WStringToUpper(Widen(tag)));
  mActiveListValid = false;
  return true;
}

bool ImageFont::RemoveTag(const std::string& tag) {
  auto it = std::find(mTagVector.begin(), mTagVector.end(), WStringToUpper(Widen(tag)));
  if (it == mTagVector.end()) return false;
  mTagVector.erase(it);
  mActiveListValid = false;
  return true;
}

bool ImageFont::HasTag(const std::string& tag) {
  return std::find(mTagVector.begin(), mTagVector.end(), WStringToUpper(Widen(tag))) != mTagVector.end();
}

std::wstring ImageFont::GetDefine(const std::string& name) {
  DataElement* value = mFontData->Dereference(Widen(name));
  return value ? DescParserW::ElementToText(value) : std::wstring();
}

int ImageFont::CharWidthKernMapped(wchar_t c, wchar_t previous) {
  int best = 0;
  bool any = false;
  for (const ActiveFontLayer& active : mActiveLayerList) {
    const FontLayer* layer = active.mBaseFontLayer;
    const double factor = layer->mPointSize != 0 ? mPointSize * mScale / layer->mPointSize : mScale;
    const int width = SaturatedInt(CharDataOf(layer, c).mWidth * factor);
    int spacing = 0;
    if (previous != 0) {
      const CharData& prev = CharDataOf(layer, previous);
      auto k = prev.mKerningOffsets.find(c);
      int kerning = k == prev.mKerningOffsets.end() ? 0 : k->second;
      spacing = SaturatedInt((static_cast<double>(kerning) + layer->mSpacing) * factor);
    }
    const int total = SaturatedInt(static_cast<double>(width) + spacing);
    if (!any || total > best) best = total;
    any = true;
  }
  return best;
}

int ImageFont::CharWidthKern(wchar_t c, wchar_t previous) {
  Prepare();
  return CharWidthKernMapped(MapChar(c), previous != 0 ? MapChar(previous) : 0);
}

int ImageFont::CharWidth(wchar_t c) { return CharWidthKern(c, 0); }

int ImageFont::StringWidth(const std::wstring& text) {
  int64_t width = 0;
  wchar_t previous = 0;
  for (wchar_t c : text) {
    width += CharWidthKern(c, previous);
    previous = c;
    // Held at the int range as it goes, so no length of text can overflow the sum.
    width = std::clamp<int64_t>(width, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
  }
  return static_cast<int>(width);
}

int ImageFont::CharWidth(char c) { return CharWidth(static_cast<wchar_t>(static_cast<unsigned char>(c))); }

int ImageFont::CharWidthKern(char c, char previous) {
  return CharWidthKern(static_cast<wchar_t>(static_cast<unsigned char>(c)),
                       static_cast<wchar_t>(static_cast<unsigned char>(previous)));
}

int ImageFont::StringWidth(const std::string& text) { return StringWidth(Widen(text)); }

void ImageFont::DrawString(Graphics* g, int x, int y, const std::wstring& text, const Color& color,
                           const Rect& clip) {
  DrawStringEx(g, x, y, text, color, clip, nullptr, nullptr);
}

void ImageFont::DrawString(Graphics* g, int x, int y, const std::string& text, const Color& color,
                           const Rect& clip) {
  DrawStringEx(g, x, y, Widen(text), color, clip, nullptr, nullptr);
}

void ImageFont::DrawStringEx(Graphics* g, int x, int y, const std::string& text, const Color& color,
                             const Rect& clip, std::list<Rect>* drawnAreas, int* width) {
  DrawStringEx(g, x, y, Widen(text), color, clip, drawnAreas, width);
}

// Characters drawn in white whatever the colour (only their alpha follows it): read from the
// font's defines once, not for every string.
const std::set<wchar_t>& ImageFont::NoColorChars() {
  if (mNoColorValid) return mNoColorChars;
  mNoColorValid = true;
  std::set<wchar_t>& noColor = mNoColorChars;
  std::wstring list = GetDefine("nocolorcharlist");
  size_t open = list.find(L'(');
  if (open != std::wstring::npos) list.erase(open, 1);
  size_t close = list.rfind(L')');
  if (close != std::wstring::npos) list.erase(close, 1);
  for (size_t i = 0; i < list.size(); ++i) {
    wchar_t c = list[i];
    if (c == L',') {
      if (i + 1 < list.size() && list[i + 1] == L',') {
        noColor.insert(L',');
        ++i;
      }
      continue;
    }
    if (c != L' ') noColor.insert(c);
  }
  return mNoColorChars;
}

void ImageFont::DrawStringEx(Graphics* g, int x, int y, const std::wstring& text, const Color& color,
                             const Rect& /*clip*/, std::list<Rect>* drawnAreas, int* width) {
  GlyphQueue& queue = Queue();
  const std::set<wchar_t>& noColor = NoColorChars();

  for (int b = 0; b < kBuckets; ++b) queue.head[b] = queue.tail[b] = -1;
  if (drawnAreas) drawnAreas->clear();
  if (!mFontData->mInitialized) {
    if (width) *width = 0;
    return;
  }
  Prepare();
  const bool wasColorizing = g ? g->GetColorizeImages() : false;
  if (g) g->SetColorizeImages(true);

  int used = 0;
  int pen = x;
  bool full = false;
  for (size_t i = 0; i < text.size() && !full; ++i) {
    const wchar_t c = MapChar(text[i]);
    const wchar_t next = i + 1 < text.size() ? MapChar(text[i + 1]) : 0;
    int furthest = pen;
    for (const ActiveFontLayer& active : mActiveLayerList) {
      const FontLayer* layer = active.mBaseFontLayer;
      const CharData& data = CharDataOf(layer, c);
      int kerning = 0;
      if (next != 0) {
        auto k = data.mKerningOffsets.find(next);
        if (k != data.mKerningOffsets.end()) kerning = k->second;
      }
      const double m = layer->mPointSize != 0 ? mScale * mPointSize / layer->mPointSize : mScale;
      // Descriptor values may each be near the int range: sums are held at its edges.
      int gx, gy, advance, spacing = 0;
      if (m == 1.0) {
        gx = SaturatedSum(int64_t{pen} + layer->mOffset.x + data.mOffset.x);
        gy = SaturatedSum(int64_t{y} + layer->mOffset.y + data.mOffset.y - layer->mAscent);
        advance = data.mWidth;
        if (next != 0) spacing = SaturatedSum(int64_t{kerning} + layer->mSpacing);
      } else {
        gx = SaturatedSum(pen + int64_t{SaturatedInt(m * (static_cast<double>(layer->mOffset.x) + data.mOffset.x))});
        gy = SaturatedSum(y - int64_t{SaturatedInt(m * (static_cast<double>(layer->mAscent) - layer->mOffset.y - data.mOffset.y))});
        advance = SaturatedInt(m * data.mWidth);
        if (next != 0) spacing = SaturatedInt((static_cast<double>(kerning) + layer->mSpacing) * m);
      }
      const int bucket = std::clamp(layer->mBaseOrder + data.mOrder + 128, 0, kBuckets - 1);
      if (used == kMaxGlyphs) {
        full = true;
        break;
      }
      GlyphRecord& record = queue.records[used];
      record.image = active.mScaledImage;
      record.x = gx;
      record.y = gy;
      const Rect* rect = active.FindRect(c);
      record.src = rect ? *rect : Rect();
      // The ink is known in the layer's own image, not in one rebuilt at another size.
      record.hasInk = data.mHasInkRect && !active.mOwnsImage && record.src == data.mImageRect;
      record.ink = data.mInkRect;
      record.drawMode = layer->mDrawMode;
      record.color = GlyphColor(color, *layer, noColor.count(c) != 0);
      record.next = -1;
      if (queue.tail[bucket] < 0)
        queue.head[bucket] = used;
      else
        queue.records[queue.tail[bucket]].next = used;
      queue.tail[bucket] = used;
      ++used;
      if (drawnAreas) drawnAreas->push_back(Rect(gx, gy, record.src.width, record.src.height));
      furthest = std::max(furthest, SaturatedSum(int64_t{pen} + advance + spacing));
    }
    if (!full) pen = furthest;
  }
  if (width) *width = SaturatedSum(int64_t{pen} - x);

  if (g) {
    DrawQueuedGlyphs(*g, queue);
    g->SetColorizeImages(wasColorizing);
  }
}

}  // namespace Nimb
