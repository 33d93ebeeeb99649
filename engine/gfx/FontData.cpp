#include "engine/gfx/FontData.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <limits>

#include "engine/base/PakInterfaceBase.h"
#include "engine/base/PathUtil.h"
#include "engine/base/StringUtil.h"
#include "engine/gfx/FontHost.h"
#include "engine/gfx/MemoryImage.h"
#include "platform/Text.h"

namespace Nimb {

namespace {

const wchar_t kInvalidParam[] = L"Invalid Paramater Type";

// The message and the command are converted into 256-byte buffers.
std::string Narrow256(const std::wstring& text) {
  std::string narrow = platform::WideToCodePage(text);
  if (narrow.size() > 255) narrow.resize(255);
  return narrow;
}

const std::wstring* SingleText(const DataElement* e) {
  if (!e || e->mIsList) return nullptr;
  return &static_cast<const SingleDataElementW*>(e)->mString;
}

}  // namespace

FontLayer::FontLayer(FontData* owner) : mFontData(owner) {}

FontLayer::FontLayer(const FontLayer& other)
    : mFontData(other.mFontData), mRequiredTags(other.mRequiredTags), mExcludedTags(other.mExcludedTags),
      mColorMult(other.mColorMult), mColorAdd(other.mColorAdd), mImage(other.mImage), mDrawMode(other.mDrawMode),
      mOffset(other.mOffset), mSpacing(other.mSpacing), mMinPointSize(other.mMinPointSize),
      mMaxPointSize(other.mMaxPointSize), mPointSize(other.mPointSize), mAscent(other.mAscent),
      mAscentPadding(other.mAscentPadding), mHeight(other.mHeight), mDefaultHeight(other.mDefaultHeight),
      mLineSpacingOffset(other.mLineSpacingOffset), mBaseOrder(other.mBaseOrder) {
  for (int b = 0; b < kBlockSize; ++b) {
    if (!other.mCharData[b]) continue;
    mCharData[b].reset(new CharData[kBlockSize]);
    for (int i = 0; i < kBlockSize; ++i) mCharData[b][i] = other.mCharData[b][i];
  }
}

FontLayer::~FontLayer() = default;

CharData* FontLayer::GetCharData(wchar_t c) {
  int block = (static_cast<uint32_t>(c) >> 8) & 0xFF;
  if (!mCharData[block]) mCharData[block].reset(new CharData[kBlockSize]);
  return &mCharData[block][static_cast<uint32_t>(c) & 0xFF];
}

const CharData* FontLayer::FindCharData(wchar_t c) const {
  int block = (static_cast<uint32_t>(c) >> 8) & 0xFF;
  return mCharData[block] ? &mCharData[block][static_cast<uint32_t>(c) & 0xFF] : nullptr;
}

FontData::FontData() {
  for (int i = 0; i < 256; ++i) mCharMap[i] = static_cast<uint8_t>(i);
}

FontData::~FontData() = default;

void FontData::Release() {
  if (--mRefCount <= 0) delete this;
}

bool FontData::Load(FontHost* app, const std::string& fileName) {
  if (mInitialized) return false;
  mApp = app;
  mCurrentLine.clear();
  mFontErrorHeader = "Font Descriptor Error in " + fileName + "\r\n";
  mSourceFile = fileName;
  mInitialized = LoadDescriptor(fileName);
  // The outcome of the load is what callers need to know, so it is what is returned.
  return mInitialized;
}

bool FontData::LoadLegacy(MemoryImage* image, const std::string& fileName) {
  if (mInitialized) return false;
  if (mFontLayerMap.count(L"")) return false;
  mFontLayerList.emplace_back(this);
  FontLayer* layer = &mFontLayerList.back();
  mFontLayerMap[L""] = layer;
  layer->mImage = image;  // held, not owned: the caller keeps the image
  const int imageHeight = image ? image->GetHeight() : 0;
  layer->mDefaultHeight = imageHeight;
  layer->mAscent = imageHeight;

  PFILE* f = p_fopen(fileName.c_str(), "rb");
  if (!f) return false;
  std::string text;
  char buf[4096];
  size_t n;
  while ((n = p_fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
  p_fclose(f);
  mSourceFile = fileName;

  size_t pos = 0;
  auto skipBlanks = [&] {
    while (pos < text.size() && std::isspace(static_cast<unsigned char>(text[pos]))) ++pos;
  };
  // A whitespace-separated integer; false (and 0) when there is none.
  auto readInt = [&](int* value) {
    skipBlanks();
    const char* start = text.c_str() + pos;
    char* end = nullptr;
    long v = std::strtol(start, &end, 10);
    if (end == start) {
      *value = 0;
      return false;
    }
    pos += static_cast<size_t>(end - start);
    *value = static_cast<int>(v);
    return true;
  };
  int spaceWidth = 0, ascent = 0;
  readInt(&spaceWidth);
  readInt(&ascent);
  layer->GetCharData(L' ')->mWidth = spaceWidth;
  layer->mAscent = ascent;

  int x = 0;
  for (;;) {
    skipBlanks();
    if (pos >= text.size()) break;
    wchar_t c = static_cast<unsigned char>(text[pos++]);
    int width = 0;
    bool more = readInt(&width);
    CharData* data = layer->GetCharData(c);
    data->mImageRect = Rect(x, 0, width, imageHeight);
    data->mWidth = width;
    x += width;
    if (!more) break;
  }

  auto widthOf = [&](wchar_t c) {
    const CharData* d = layer->FindCharData(c);
    return d ? d->mWidth : 0;
  };
  for (wchar_t c = L'A'; c <= L'Z'; ++c)
    if (widthOf(c) == 0 && widthOf(c + 32) != 0) mCharMap[c] = static_cast<uint8_t>(c + 32);
  for (wchar_t c = L'a'; c <= L'z'; ++c)
    if (widthOf(c) == 0 && widthOf(c - 32) != 0) mCharMap[c] = static_cast<uint8_t>(c - 32);
  mInitialized = true;
  return true;
}

bool FontData::Error(const std::wstring& message) {
  DescParserW::Error(message);
  if (!mApp) return false;
  std::string text = mFontErrorHeader + Narrow256(message);
  if (!mCurrentLine.empty())
    text += " on Line " + std::to_string(mCurrentLineNum) + ":\r\n\r\n" + Narrow256(mCurrentLine);
  mApp->Popup(text);
  return false;
}

bool FontData::GetLayerArgument(const DataElement* arg, FontLayer** layer) {
  *layer = nullptr;
  const std::wstring* text = SingleText(arg);
  if (!text) return false;
  auto it = mFontLayerMap.find(WStringToUpper(*text));
  if (it == mFontLayerMap.end()) {
    Error(L"Undefined Layer");
    return false;
  }
  *layer = it->second;
  return true;
}

bool FontData::GetIntArgument(const DataElement* arg, int* value) {
  const std::wstring* text = SingleText(arg);
  return text && WStringToInt(*text, *value);
}

void FontData::ReplaceDefine(const std::wstring& name, DataElement* value) {
  mDefineMap[WStringToUpper(name)].reset(value);
}

bool FontData::HandleCommand(const ListDataElement& p) {
  const std::wstring* wordText = SingleText(p.size() ? p.at(0) : nullptr);
  const std::wstring word = wordText ? WStringToUpper(*wordText) : std::wstring();
  const size_t count = p.size() - 1;

  struct Command {
    const wchar_t* name;
    size_t params;
  };
  static const Command kCommands[] = {
      {L"DEFINE", 2},
      {L"CREATEHORZSPANRECTLIST", 3},
      {L"SETDEFAULTPOINTSIZE", 1},
      {L"SETCHARMAP", 2},
      {L"CREATELAYER", 1},
      {L"CREATELAYERFROM", 2},
      {L"LAYERREQUIRETAGS", 2},
      {L"LAYEREXCLUDETAGS", 2},
      {L"LAYERPOINTRANGE", 3},
      {L"LAYERSETPOINTSIZE", 2},
      {L"LAYERSETDEFAULTHEIGHT", 2},
      {L"LAYERSETIMAGE", 2},
      {L"LAYERSETDRAWMODE", 2},
      {L"LAYERSETCOLORMULT", 2},
      {L"LAYERSETCOLORADD", 2},
      {L"LAYERSETASCENT", 2},
      {L"LAYERSETASCENTPADDING", 2},
      {L"LAYERSETLINESPACINGOFFSET", 2},
      {L"LAYERSETOFFSET", 2},
      {L"LAYERSETCHARWIDTHS", 3},
      {L"LAYERSETSPACING", 2},
      {L"LAYERSETIMAGEMAP", 3},
      {L"LAYERSETCHAROFFSETS", 3},
      {L"LAYERSETKERNINGPAIRS", 3},
      {L"LAYERSETBASEORDER", 2},
      {L"LAYERSETCHARORDERS", 3},
  };
  const Command* command = nullptr;
  for (const Command& c : kCommands)
    if (word == c.name) command = &c;
  if (!command) return Error(L"Unknown Command");
  if (count != command->params) return Error(L"Invalid Number of Parameters");

  const std::wstring name = command->name;
  if (name == L"DEFINE") return DoDefine(p);
  if (name == L"CREATEHORZSPANRECTLIST") return DoCreateHorzSpanRectList(p);
  if (name == L"SETDEFAULTPOINTSIZE") {
    int v;
    if (!GetIntArgument(p.at(1), &v)) return Error(kInvalidParam);
    mDefaultPointSize = v;
    return true;
  }
  if (name == L"SETCHARMAP") return DoSetCharMap(p);
  if (name == L"CREATELAYER") return DoCreateLayer(p, false);
  if (name == L"CREATELAYERFROM") return DoCreateLayer(p, true);
  if (name == L"LAYERREQUIRETAGS") return DoLayerTags(p, true);
  if (name == L"LAYEREXCLUDETAGS") return DoLayerTags(p, false);
  if (name == L"LAYERPOINTRANGE") return DoLayerPointRange(p);
  if (name == L"LAYERSETPOINTSIZE") return DoLayerInt(p, &FontLayer::mPointSize);
  if (name == L"LAYERSETDEFAULTHEIGHT") return DoLayerInt(p, &FontLayer::mDefaultHeight);
  if (name == L"LAYERSETIMAGE") return DoLayerSetImage(p);
  if (name == L"LAYERSETDRAWMODE") return DoLayerSetDrawMode(p);
  if (name == L"LAYERSETCOLORMULT") return DoLayerSetColor(p, &FontLayer::mColorMult);
  if (name == L"LAYERSETCOLORADD") return DoLayerSetColor(p, &FontLayer::mColorAdd);
  if (name == L"LAYERSETASCENT") return DoLayerInt(p, &FontLayer::mAscent);
  if (name == L"LAYERSETASCENTPADDING") return DoLayerInt(p, &FontLayer::mAscentPadding);
  if (name == L"LAYERSETLINESPACINGOFFSET") return DoLayerInt(p, &FontLayer::mLineSpacingOffset);
  if (name == L"LAYERSETOFFSET") return DoLayerSetOffset(p);
  if (name == L"LAYERSETCHARWIDTHS") return DoLayerCharInts(p, &CharData::mWidth);
  if (name == L"LAYERSETSPACING") return DoLayerInt(p, &FontLayer::mSpacing);
  if (name == L"LAYERSETIMAGEMAP") return DoLayerSetImageMap(p);
  if (name == L"LAYERSETCHAROFFSETS") return DoLayerSetCharOffsets(p);
  if (name == L"LAYERSETKERNINGPAIRS") return DoLayerSetKerningPairs(p);
  if (name == L"LAYERSETBASEORDER") return DoLayerInt(p, &FontLayer::mBaseOrder);
  return DoLayerCharInts(p, &CharData::mOrder);  // LAYERSETCHARORDERS
}

bool FontData::DoDefine(const ListDataElement& p) {
  const std::wstring* name = SingleText(p.at(1));
  if (!name || IsLiteralToken(WStringToUpper(*name))) return Error(kInvalidParam);
  const std::wstring key = WStringToUpper(*name);
  mDefineMap.erase(key);
  const DataElement* value = p.at(2);
  if (value->mIsList) {
    auto list = std::make_unique<ListDataElement>();
    if (!ResolveList(*static_cast<const ListDataElement*>(value), list.get())) return false;
    mDefineMap[key] = std::move(list);
    return true;
  }
  DataElement* defined = Dereference(*SingleText(value));
  mDefineMap[key].reset(defined ? defined->Duplicate() : value->Duplicate());
  return true;
}

bool FontData::DoCreateHorzSpanRectList(const ListDataElement& p) {
  const std::wstring* name = SingleText(p.at(1));
  std::vector<int> rect, widths;
  if (!name || !GetIntListArgument(p.at(2), &rect) || rect.size() != 4 || !GetIntListArgument(p.at(3), &widths))
    return Error(kInvalidParam);
  auto list = std::make_unique<ListDataElement>();
  // Wide enough that no sum of int widths overflows; a span that would start beyond the int
  // range cannot be a place in an image.
  int64_t x = rect[0];
  for (int w : widths) {
    if (x < std::numeric_limits<int>::min() || x > std::numeric_limits<int>::max()) return Error(kInvalidParam);
    auto* item = new ListDataElement;
    for (int64_t v : {x, static_cast<int64_t>(rect[1]), static_cast<int64_t>(w), static_cast<int64_t>(rect[3])})
      item->Append(new SingleDataElementW(std::to_wstring(v)));
    list->Append(item);
    x += w;
  }
  ReplaceDefine(*name, list.release());
  return true;
}

bool FontData::DoSetCharMap(const ListDataElement& p) {
  std::vector<std::wstring> from, to;
  if (!GetStringListArgument(p.at(1), &from) || !GetStringListArgument(p.at(2), &to)) return Error(kInvalidParam);
  if (from.size() != to.size()) return Error(L"List Size Mismatch");
  bool bad = false;
  for (size_t i = 0; i < from.size(); ++i) {
    if (from[i].size() != 1 || to[i].size() != 1) {
      bad = true;
      continue;
    }
    mCharMap[static_cast<uint32_t>(from[i][0]) & 0xFF] = static_cast<uint8_t>(static_cast<uint32_t>(to[i][0]) & 0xFF);
  }
  return bad ? Error(kInvalidParam) : true;
}

bool FontData::DoCreateLayer(const ListDataElement& p, bool from) {
  const std::wstring* name = SingleText(p.at(1));
  if (!name) return Error(kInvalidParam);
  FontLayer* source = nullptr;
  if (from && !GetLayerArgument(p.at(2), &source)) return Error(kInvalidParam);
  if (source)
    mFontLayerList.emplace_back(*source);
  else
    mFontLayerList.emplace_back(this);
  const std::wstring key = WStringToUpper(*name);
  if (mFontLayerMap.count(key)) {
    // The new layer stays in the list (and is drawn); the name keeps naming the first one.
    Error(L"Layer Already Exists");
    return true;
  }
  mFontLayerMap[key] = &mFontLayerList.back();
  return true;
}

bool FontData::DoLayerTags(const ListDataElement& p, bool required) {
  FontLayer* layer;
  std::vector<std::wstring> tags;
  if (!GetLayerArgument(p.at(1), &layer) || !GetStringListArgument(p.at(2), &tags)) return Error(kInvalidParam);
  auto& target = required ? layer->mRequiredTags : layer->mExcludedTags;
  for (const std::wstring& tag : tags) target.push_back(WStringToUpper(tag));
  return true;
}

bool FontData::DoLayerPointRange(const ListDataElement& p) {
  FontLayer* layer;
  int lo, hi;
  if (!GetLayerArgument(p.at(1), &layer) || !GetIntArgument(p.at(2), &lo) || !GetIntArgument(p.at(3), &hi))
    return Error(kInvalidParam);
  layer->mMinPointSize = lo;
  layer->mMaxPointSize = hi;
  return true;
}

bool FontData::DoLayerInt(const ListDataElement& p, int FontLayer::*field) {
  FontLayer* layer;
  int v;
  if (!GetLayerArgument(p.at(1), &layer) || !GetIntArgument(p.at(2), &v)) return Error(kInvalidParam);
  layer->*field = v;
  return true;
}

bool FontData::DoLayerSetImage(const ListDataElement& p) {
  FontLayer* layer;
  std::wstring file;
  if (!GetLayerArgument(p.at(1), &layer) || !GetStringArgument(p.at(2), &file)) return Error(kInvalidParam);
  std::string folder = GetFileDir(mSourceFile, false);
  std::string path = GetPathFrom(WStringToString(file), folder);
  auto it = mImageMap.find(path);
  if (it != mImageMap.end()) {
    layer->mImage = it->second;
    return true;
  }
  bool isNew = false;
  SharedImageRef image;
  if (mApp) image = mApp->GetSharedImage(path, "", &isNew);
  if (!image.GetImage()) return Error(L"Failed to Load Image");
  if (isNew && image.GetDDImage()) image.GetDDImage()->Palletize();
  layer->mImage = image;
  mImageMap[path] = image;
  return true;
}

bool FontData::DoLayerSetDrawMode(const ListDataElement& p) {
  FontLayer* layer;
  int mode;
  if (!GetLayerArgument(p.at(1), &layer) || !GetIntArgument(p.at(2), &mode) || (mode != 0 && mode != 1))
    return Error(kInvalidParam);
  layer->mDrawMode = mode;
  return true;
}

bool FontData::DoLayerSetColor(const ListDataElement& p, Color FontLayer::*field) {
  FontLayer* layer;
  std::vector<double> c;
  if (!GetLayerArgument(p.at(1), &layer) || !GetDoubleListArgument(p.at(2), &c) || c.size() != 4)
    return Error(kInvalidParam);
  // Values are kept as given (beyond 0..1 too); only what an int cannot hold is held at its edge.
  layer->*field = Color(SaturatedInt(c[0] * 255), SaturatedInt(c[1] * 255), SaturatedInt(c[2] * 255),
                        SaturatedInt(c[3] * 255));
  return true;
}

bool FontData::DoLayerSetOffset(const ListDataElement& p) {
  FontLayer* layer;
  std::vector<int> v;
  if (!GetLayerArgument(p.at(1), &layer) || !GetIntListArgument(p.at(2), &v) || v.size() != 2)
    return Error(kInvalidParam);
  layer->mOffset = Point(v[0], v[1]);
  return true;
}

bool FontData::DoLayerCharInts(const ListDataElement& p, int CharData::*field) {
  FontLayer* layer;
  std::vector<std::wstring> chars;
  std::vector<int> values;
  if (!GetLayerArgument(p.at(1), &layer) || !GetStringListArgument(p.at(2), &chars) ||
      !GetIntListArgument(p.at(3), &values))
    return Error(kInvalidParam);
  if (chars.size() != values.size()) return Error(L"List Size Mismatch");
  bool bad = false;
  for (size_t i = 0; i < chars.size(); ++i) {
    if (chars[i].size() != 1) {
      bad = true;
      continue;
    }
    layer->GetCharData(chars[i][0])->*field = values[i];
  }
  return bad ? Error(kInvalidParam) : true;
}

bool FontData::DoLayerSetImageMap(const ListDataElement& p) {
  FontLayer* layer;
  std::vector<std::wstring> chars;
  ListDataElement rects;
  if (!GetLayerArgument(p.at(1), &layer) || !GetStringListArgument(p.at(2), &chars) ||
      !GetListArgument(p.at(3), &rects))
    return Error(kInvalidParam);
  if (chars.size() != rects.size()) return Error(L"List Size Mismatch");
  Image* image = layer->mImage.GetImage();
  if (!image) return Error(L"Layer image not set");
  bool bad = false;
  for (size_t i = 0; i < chars.size(); ++i) {
    std::vector<int> r;
    const DataElement* e = rects.at(i);
    if (chars[i].size() != 1 || !e->mIsList || !GetIntListArgument(e, &r) || r.size() != 4) {
      bad = true;
      continue;
    }
    if (r[0] < 0 || r[1] < 0 || int64_t{r[0]} + r[2] > image->GetWidth() || int64_t{r[1]} + r[3] > image->GetHeight())
      return Error(L"Image rectangle out of bounds");
    layer->GetCharData(chars[i][0])->mImageRect = Rect(r[0], r[1], r[2], r[3]);
  }
  int height = 0;
  for (int b = 0; b < FontLayer::kBlockSize; ++b) {
    if (!layer->mCharData[b]) continue;
    for (int i = 0; i < FontLayer::kBlockSize; ++i) {
      const CharData& d = layer->mCharData[b][i];
      const int64_t bottom = int64_t{d.mImageRect.height} + d.mOffset.y;
      height = static_cast<int>(std::clamp<int64_t>(std::max<int64_t>(height, bottom), std::numeric_limits<int>::min(),
                                                    std::numeric_limits<int>::max()));
    }
  }
  layer->mDefaultHeight = height;
  return bad ? Error(kInvalidParam) : true;
}

bool FontData::DoLayerSetCharOffsets(const ListDataElement& p) {
  FontLayer* layer;
  std::vector<std::wstring> chars;
  ListDataElement offsets;
  if (!GetLayerArgument(p.at(1), &layer) || !GetStringListArgument(p.at(2), &chars) ||
      !GetListArgument(p.at(3), &offsets))
    return Error(kInvalidParam);
  if (chars.size() != offsets.size()) return Error(L"List Size Mismatch");
  bool bad = false;
  for (size_t i = 0; i < chars.size(); ++i) {
    std::vector<int> o;
    const DataElement* e = offsets.at(i);
    if (chars[i].size() != 1 || !e->mIsList || !GetIntListArgument(e, &o) || o.size() != 2) {
      bad = true;
      continue;
    }
    layer->GetCharData(chars[i][0])->mOffset = Point(o[0], o[1]);
  }
  return bad ? Error(kInvalidParam) : true;
}

bool FontData::DoLayerSetKerningPairs(const ListDataElement& p) {
  FontLayer* layer;
  std::vector<std::wstring> pairs;
  std::vector<int> offsets;
  if (!GetLayerArgument(p.at(1), &layer) || !GetStringListArgument(p.at(2), &pairs) ||
      !GetIntListArgument(p.at(3), &offsets))
    return Error(kInvalidParam);
  if (pairs.size() != offsets.size()) return Error(L"List Size Mismatch");
  bool bad = false;
  for (size_t i = 0; i < pairs.size(); ++i) {
    if (pairs[i].size() != 2) {
      bad = true;
      continue;
    }
    // Kerning only goes to characters some earlier command gave data: the rest is dropped.
    if (!layer->HasBlock((static_cast<uint32_t>(pairs[i][0]) >> 8) & 0xFF)) return true;
    layer->GetCharData(pairs[i][0])->mKerningOffsets[pairs[i][1]] =
        static_cast<int8_t>(static_cast<uint8_t>(offsets[i] & 0xFF));
  }
  return bad ? Error(kInvalidParam) : true;
}

}  // namespace Nimb
