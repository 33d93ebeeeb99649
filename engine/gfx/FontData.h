#pragma once
// A bitmap font's description: named layers, each an image of glyphs with per-character
// rectangles, widths, offsets, kerning and draw orders, and the rules for when a layer
// takes part and how it is drawn. Filled once, from a font descriptor script or from a
// glyph strip with a widths file, and shared (counted) by an image font and its copies.
#include <cstdint>
#include <limits>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/DescParserW.h"
#include "engine/gfx/Color.h"
#include "engine/gfx/Rect.h"
#include "engine/gfx/SharedImageRef.h"

namespace Nimb {

class FontData;
class FontHost;
class MemoryImage;

// Descriptor numbers may be any int, and scaled ones any double: a value beyond the int
// range is held at its edge instead of overflowing (NaN is 0).
inline int SaturatedInt(double value) {
  if (!(value > std::numeric_limits<int>::min())) return value != value ? 0 : std::numeric_limits<int>::min();
  if (value >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  return static_cast<int>(value);
}

class CharData {
 public:
  CharData() = default;
  CharData(const CharData&) = default;
  CharData& operator=(const CharData&) = default;
  virtual ~CharData() = default;

  Rect mImageRect;
  Point mOffset;
  std::map<wchar_t, int8_t> mKerningOffsets;  // by the character that follows
  int mWidth = 0;
  int mOrder = 0;
  // Where the glyph's visible pixels lie, in the image's coordinates, when the maker of the
  // glyph image worked it out (system fonts do: their cells are mostly empty); empty for a glyph
  // with nothing to show. A draw in which transparent pixels leave the destination as it is
  // needs only this part of the image rectangle.
  bool mHasInkRect = false;
  Rect mInkRect;
};

class FontLayer {
 public:
  static constexpr int kBlockSize = 256;

  explicit FontLayer(FontData* owner);
  FontLayer(const FontLayer& other);
  FontLayer& operator=(const FontLayer&) = delete;
  virtual ~FontLayer();

  // The data of a character; its block of 256 is created when missing.
  CharData* GetCharData(wchar_t c);
  // The data of a character, or null when its block was never created.
  const CharData* FindCharData(wchar_t c) const;
  bool HasBlock(int block) const { return block >= 0 && block < kBlockSize && mCharData[block] != nullptr; }

  FontData* mFontData;
  std::vector<std::wstring> mRequiredTags;  // upper-cased
  std::vector<std::wstring> mExcludedTags;
  std::unique_ptr<CharData[]> mCharData[kBlockSize];
  Color mColorMult{255, 255, 255, 255};
  Color mColorAdd{0, 0, 0, 0};
  SharedImageRef mImage;
  int mDrawMode = -1;
  Point mOffset;
  int mSpacing = 0;
  int mMinPointSize = -1;
  int mMaxPointSize = -1;
  int mPointSize = 0;
  int mAscent = 0;
  int mAscentPadding = 0;
  int mHeight = 0;  // overrides the default height when not 0 (system fonts set it)
  int mDefaultHeight = 0;
  int mLineSpacingOffset = 0;
  int mBaseOrder = 0;
};

class FontData : public DescParserW {
 public:
  FontData();
  ~FontData() override;

  void AddRef() { ++mRefCount; }
  // The last holder's release destroys the font data.
  void Release();

  // Runs a font descriptor script. True when the whole script loaded (the loaded flag);
  // false when it failed, or when this font data was loaded already.
  bool Load(FontHost* app, const std::string& fileName);
  // One layer from a strip of glyphs side by side and a text file of widths.
  bool LoadLegacy(MemoryImage* image, const std::string& fileName);

  // Shows the error (with the command and its line while a script runs) and returns false.
  bool Error(const std::wstring& message) override;
  bool HandleCommand(const ListDataElement& params) override;

  bool mInitialized = false;  // loaded
  int mRefCount = 0;
  FontHost* mApp = nullptr;
  int mDefaultPointSize = 0;
  uint8_t mCharMap[256];
  std::map<std::string, SharedImageRef> mImageMap;
  std::list<FontLayer> mFontLayerList;
  std::map<std::wstring, FontLayer*> mFontLayerMap;  // by upper-cased name
  std::string mSourceFile;
  std::string mFontErrorHeader;

 private:
  bool GetLayerArgument(const DataElement* arg, FontLayer** layer);
  bool GetIntArgument(const DataElement* arg, int* value);
  void ReplaceDefine(const std::wstring& name, DataElement* value);

  bool DoDefine(const ListDataElement& p);
  bool DoCreateHorzSpanRectList(const ListDataElement& p);
  bool DoSetCharMap(const ListDataElement& p);
  bool DoCreateLayer(const ListDataElement& p, bool from);
  bool DoLayerTags(const ListDataElement& p, bool required);
  bool DoLayerPointRange(const ListDataElement& p);
  bool DoLayerInt(const ListDataElement& p, int FontLayer::*field);
  bool DoLayerSetImage(const ListDataElement& p);
  bool DoLayerSetDrawMode(const ListDataElement& p);
  bool DoLayerSetColor(const ListDataElement& p, Color FontLayer::*field);
  bool DoLayerSetOffset(const ListDataElement& p);
  bool DoLayerCharInts(const ListDataElement& p, int CharData::*field);
  bool DoLayerSetImageMap(const ListDataElement& p);
  bool DoLayerSetCharOffsets(const ListDataElement& p);
  bool DoLayerSetKerningPairs(const ListDataElement& p);
};

}  // namespace Nimb
