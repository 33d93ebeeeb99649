/*
 * Reads resource manifests into tables of images, sounds and fonts, and loads and frees what they
 * declare group by group. Parsing fills one map per kind, keyed by id, and one list per group in
 * the order of declaration; loading walks such a list with a cursor kept for each thread. A
 * manifest therefore has to be parsed before its groups are loaded. mLoadLock guards the error
 * text, the cursors, the load counts and the loaded marks, and is not held while a resource is
 * being read. Freeing a group drops what was loaded but keeps the declarations, so the group can
 * be loaded again.
 */
#include "engine/res/ResourceManager.h"

#include <atomic>
#include <cwchar>
#include <cwctype>
#include <mutex>
#include <vector>

#include "engine/audio/SoundManager.h"
#include "engine/base/PathUtil.h"
#include "engine/base/StringUtil.h"
#include "engine/base/XMLParser.h"
#include "engine/gfx/ImageFont.h"
#include "engine/gfx/MemoryImage.h"
#include "engine/gfx/SysFont.h"
#include "engine/res/ImageLib.h"
#include "engine/res/ResourceHost.h"

namespace Nimb {

namespace {

// Declarations from every manager (the loading threads parse too) go through one lock.
std::mutex& DeclareLock() {
  static std::mutex lock;
  return lock;
}

bool HasAttribute(const XMLElement& e, const wchar_t* name) { return e.attributes.count(name) != 0; }

// A missing attribute and an empty one look the same here; callers that must tell them apart ask
// HasAttribute.
std::wstring Attribute(const XMLElement& e, const wchar_t* name) {
  auto it = e.attributes.find(name);
  return it == e.attributes.end() ? std::wstring() : it->second;
}

// The C library's conversions: text that is not a number gives 0.
int ToInt(const std::wstring& text) { return static_cast<int>(std::wcstol(text.c_str(), nullptr, 10)); }

// Empty pieces become 0 so that later numbers keep their place: "100,,50" gives 100, 0, 50.
// Because the loop also runs when start equals the size, an empty text gives a single 0 and a
// trailing comma adds one.
std::vector<int> ToIntList(const std::wstring& text) {
  std::vector<int> out;
  size_t start = 0;
  while (start <= text.size()) {
    size_t comma = text.find(L',', start);
    if (comma == std::wstring::npos) comma = text.size();
    out.push_back(ToInt(text.substr(start, comma - start)));
    start = comma + 1;
  }
  return out;
}

std::wstring Lower(std::wstring text) {
  for (wchar_t& c : text) c = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
  return text;
}

// Each pixel's alpha becomes the blue channel of the alpha picture's pixel.
void ApplyAlpha(uint32_t* dst, int dstPitch, const uint32_t* alpha, int width, int height) {
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      // dstPitch is counted in pixels and may exceed width, which lets DoLoadImage write one grid
      // cell inside a wider picture; the alpha picture itself has rows of exactly width pixels.
      // For example 0xFF112233 with an alpha pixel of 0x00000080 becomes 0x80112233.
      uint32_t& p = dst[static_cast<size_t>(y) * dstPitch + x];
      p = (p & 0x00FFFFFF) | ((alpha[static_cast<size_t>(y) * width + x] & 0xFF) << 24);
    }
}

}  // namespace

// The id goes back to -1, which IsLoaded reads as not loaded, so a second call releases nothing
// and a later load starts afresh.
void ResourceManager::SoundRes::FreeLoaded() {
  if (mSoundId >= 0 && mSoundManager) mSoundManager->ReleaseSound(static_cast<unsigned int>(mSoundId));
  mSoundId = -1;
}

// The font goes before the image, because an ImageFont made from mImage was handed that same
// pointer.
void ResourceManager::FontRes::FreeLoaded() {
  delete mFont;
  delete mImage;
  mFont = nullptr;
  mImage = nullptr;
}

ResourceManager::ResourceManager(ResourceHost* app) : mApp(app) {}

// The maps own the entries; the group lists hold the same pointers and must not free them.
ResourceManager::~ResourceManager() {
  for (ResMap* map : {&mImageMap, &mSoundMap, &mFontMap})
    for (auto& entry : *map) {
      entry.second->FreeLoaded();
      delete entry.second;
    }
}

// Keeps the first failure until ClearError, so the errors that follow from it do not hide the
// cause. The result is false in every case, which lets callers write "return Fail(...)". It takes
// mLoadLock, which is not recursive, so it must not be called with that lock held. Line and file
// are added only while a parser exists, that is, during ParseResourcesFile.
bool ResourceManager::Fail(const std::string& message) {
  std::lock_guard<std::mutex> lock(mLoadLock);
  if (mHasFailed) return false;
  mHasFailed = true;
  mError = message;
  if (mXMLParser) {
    if (mXMLParser->GetCurrentLine() > 0) mError += " on Line " + std::to_string(mXMLParser->GetCurrentLine());
    if (!mXMLParser->GetFileName().empty()) mError += " in File '" + mXMLParser->GetFileName() + "'";
  }
  return false;
}

// False means that no further element came, at the end of the text as well as on a parse error;
// ParseResourcesFile asks HasFailed to tell the two apart.
bool ResourceManager::NextNode(XMLElement* element) {
  for (;;) {
    if (!mXMLParser->NextElement(element)) return false;
    if (element->type != XMLElement::Comment && element->type != XMLElement::Instruction) return true;
  }
}

// Finds the first start tag, then hands each Resources section to ParseResources. The result is
// read from the recorded error, so one left by an earlier call and not yet cleared gives false
// here too.
bool ResourceManager::ParseResourcesFile(const std::string& fileName) {
  mXMLParser = std::make_unique<XMLParser>();
  if (!mXMLParser->OpenFile(fileName)) {
    mXMLParser.reset();  // no line or file in this message
    Fail("Resource file not found: " + fileName);
    return false;
  }
  XMLElement e;
  bool found = false;
  while (NextNode(&e)) {
    if (e.type == XMLElement::Start) {
      found = true;
      break;
    }
  }
  // The parser's own message has to be offered first: Fail keeps only the first one, so the
  // general message on the next line is then dropped.
  if (!found && mXMLParser->HasFailed()) Fail(WStringToString(mXMLParser->GetErrorText()));
  if (mXMLParser->HasFailed() || !found || e.value != L"ResourceManifest") Fail("Expecting ResourceManifest tag");

  while (!mXMLParser->HasFailed() && NextNode(&e)) {
    if (e.type == XMLElement::Start) {
      if (e.value != L"Resources") {
        Fail("Invalid Section '" + WStringToString(e.value) + "'");
        break;
      }
      mCurResGroup = WStringToString(Attribute(e, L"id"));
      if (mCurResGroup.empty()) {
        Fail("No id specified.");
        break;
      }
      {
        std::lock_guard<std::mutex> lock(mLoadLock);
        // The entry is made on first sight, so sections with the same id, even in different
        // manifests, add to one list. An empty section still creates its group.
        mCurResGroupList = &mResGroupMap[mCurResGroup];
      }
      if (!ParseResources()) break;
    } else if (e.type == XMLElement::Text) {
      Fail("Element Not Expected '" + WStringToString(e.value) + "'");
      break;
    }
  }
  if (mXMLParser->HasFailed()) Fail(WStringToString(mXMLParser->GetErrorText()));
  // Released before returning, so that Fail adds no line or file of this manifest to errors met
  // while loading later.
  mXMLParser.reset();
  return !HadError();
}

// Reads declarations up to the section's end tag. Running out of elements gives false without an
// error recorded here; the caller then looks at the parser.
bool ResourceManager::ParseResources() {
  XMLElement e;
  for (;;) {
    if (!NextNode(&e)) return false;
    if (e.type == XMLElement::Start) {
      bool ok;
      if (e.value == L"Image")
        ok = ParseImageResource(e);
      else if (e.value == L"Sound")
        ok = ParseSoundResource(e);
      else if (e.value == L"Font")
        ok = ParseFontResource(e);
      else if (e.value == L"SetDefaults")
        ok = ParseSetDefaults(e);
      else
        return Fail("Invalid Section '" + WStringToString(e.value) + "'");
      if (!ok) return false;
      XMLElement end;
      // A declaration has no content, so its end tag must follow at once. Consuming it here means
      // that an end tag seen by the loop itself is the one closing the section.
      if (!NextNode(&end) || end.type != XMLElement::End) return Fail("Unexpected element found.");
    } else if (e.type == XMLElement::Text) {
      return Fail("Element Not Expected '" + WStringToString(e.value) + "'");
    } else if (e.type == XMLElement::End) {
      return true;
    }
  }
}

// The defaults hold for all later declarations, across sections and manifests, until another
// SetDefaults replaces them. The path is stored with a "/" at its end and is joined by plain
// concatenation; the id prefix gets no separator.
bool ResourceManager::ParseSetDefaults(XMLElement& e) {
  if (HasAttribute(e, L"path")) mDefaultPath = RemoveTrailingSlash(WStringToString(Attribute(e, L"path"))) + "/";
  if (HasAttribute(e, L"idprefix")) mDefaultIdPrefix = RemoveTrailingSlash(WStringToString(Attribute(e, L"idprefix")));
  return true;
}

// Owns res from the first lines on: a failure deletes it, so the caller must return without
// touching it, while success hands it to the map. With the prefix "IMAGE_" the id "LOGO" is stored
// as "IMAGE_LOGO"; without an id the name is taken from the path. A path starting with "!" is not
// a file under the default folder and is kept as it is.
bool ResourceManager::ParseCommonResource(XMLElement& e, BaseRes* res, ResMap& map) {
  std::lock_guard<std::mutex> hold(DeclareLock());
  std::unique_ptr<BaseRes> owned(res);
  const std::string path = WStringToString(Attribute(e, L"path"));
  if (path.empty()) return Fail("No path specified.");
  res->mXMLAttributes = e.attributes;
  res->mFromProgram = false;
  if (path[0] == '!') {
    res->mPath = path;
    if (path == "!program") res->mFromProgram = true;
  } else {
    res->mPath = mDefaultPath + path;
  }
  if (HasAttribute(e, L"id"))
    res->mId = mDefaultIdPrefix + WStringToString(Attribute(e, L"id"));
  else
    res->mId = mDefaultIdPrefix + GetFileName(res->mPath, true);
  res->mResGroup = mCurResGroup;
  // Ids are unique within one kind only: an image and a sound may share an id, since each kind has
  // its own map.
  if (map.count(res->mId)) return Fail("Resource already defined.");
  map[res->mId] = owned.release();
  // The list borrows the pointer, and its order is the order in which LoadNextResource loads.
  if (mCurResGroupList) mCurResGroupList->push_back(res);
  return true;
}

// Only records what the manifest asks for; no picture is read until DoLoadImage applies these
// settings.
bool ResourceManager::ParseImageResource(XMLElement& e) {
  auto* res = new ImageRes;
  if (!ParseCommonResource(e, res, mImageMap)) return false;
  // For the plain switches only the presence of the attribute counts: nopal="false" turns palettes
  // off just as nopal="true" does.
  res->mPalletize = !HasAttribute(e, L"nopal");
  res->mA4R4G4B4 = HasAttribute(e, L"a4r4g4b4");
  res->mA8R8G8B8 = HasAttribute(e, L"a8r8g8b8");
  res->mDDSurface = HasAttribute(e, L"ddsurface");
  // The display mode is asked for while parsing, so the choice between nobits2d and nobits3d is
  // settled here and not at load time.
  const bool in3D = mApp && mApp->Is3DAccelerated();
  res->mPurgeBits = HasAttribute(e, L"nobits") || (in3D && HasAttribute(e, L"nobits3d")) ||
                    (!in3D && HasAttribute(e, L"nobits2d"));
  res->mMinimizeSubdivisions = HasAttribute(e, L"minsubdivide");
  res->mAutoFindAlpha = !HasAttribute(e, L"noalpha");
  if (HasAttribute(e, L"alphaimage")) res->mAlphaImage = mDefaultPath + WStringToString(Attribute(e, L"alphaimage"));
  if (HasAttribute(e, L"alphagrid")) res->mAlphaGridImage = mDefaultPath + WStringToString(Attribute(e, L"alphagrid"));
  if (HasAttribute(e, L"alphacolor"))
    res->mAlphaColor = static_cast<uint32_t>(std::wcstoul(Attribute(e, L"alphacolor").c_str(), nullptr, 16));
  if (HasAttribute(e, L"variant")) res->mVariant = WStringToString(Attribute(e, L"variant"));
  if (HasAttribute(e, L"rows")) res->mRows = ToInt(Attribute(e, L"rows"));
  if (HasAttribute(e, L"cols")) res->mCols = ToInt(Attribute(e, L"cols"));

  int kind = AnimInfo::AnimType_None;
  if (HasAttribute(e, L"anim")) {
    const std::wstring anim = Lower(Attribute(e, L"anim"));
    if (anim == L"none")
      kind = AnimInfo::AnimType_None;
    else if (anim == L"once")
      kind = AnimInfo::AnimType_Once;
    else if (anim == L"pingpong")
      kind = AnimInfo::AnimType_PingPong;
    else if (anim == L"loop")
      kind = AnimInfo::AnimType_Loop;
    else
      return Fail("Invalid animation type.");
  }
  res->mAnimInfo.mAnimType = kind;
  if (kind != AnimInfo::AnimType_None) {
    // Frames run along the longer side: 1 row of 8 columns gives 8 frames, and 4 rows of 8 columns
    // also give 8, not 32. Compute is called last, once the delays and the frame map are in place.
    const int frames = std::max(res->mRows, res->mCols);
    if (HasAttribute(e, L"framedelay")) res->mAnimInfo.mFrameDelay = ToInt(Attribute(e, L"framedelay"));
    int beginDelay = HasAttribute(e, L"begindelay") ? ToInt(Attribute(e, L"begindelay")) : 0;
    int endDelay = HasAttribute(e, L"enddelay") ? ToInt(Attribute(e, L"enddelay")) : 0;
    if (HasAttribute(e, L"perframedelay")) res->mAnimInfo.mPerFrameDelay = ToIntList(Attribute(e, L"perframedelay"));
    if (HasAttribute(e, L"framemap")) res->mAnimInfo.mFrameMap = ToIntList(Attribute(e, L"framemap"));
    res->mAnimInfo.Compute(frames, beginDelay, endDelay);
  }
  return true;
}

bool ResourceManager::ParseSoundResource(XMLElement& e) {
  auto* res = new SoundRes;
  if (!ParseCommonResource(e, res, mSoundMap)) return false;
  if (HasAttribute(e, L"volume")) res->mVolume = std::wcstod(Attribute(e, L"volume").c_str(), nullptr);
  if (HasAttribute(e, L"pan")) res->mPanning = ToInt(Attribute(e, L"pan"));
  return true;
}

bool ResourceManager::ParseFontResource(XMLElement& e) {
  auto* res = new FontRes;
  if (!ParseCommonResource(e, res, mFontMap)) return false;
  if (HasAttribute(e, L"image")) res->mImagePath = WStringToString(Attribute(e, L"image"));
  if (HasAttribute(e, L"tags")) res->mTags = WStringToString(Attribute(e, L"tags"));
  // "!sys:Name" with size="12" leaves "Name" in mPath and 12 in mSize. A size that is missing, not
  // a number or below 1 is refused.
  if (res->mPath.compare(0, 5, "!sys:") == 0) {
    res->mSysFont = true;
    res->mPath.erase(0, 5);
    res->mSize = HasAttribute(e, L"size") ? ToInt(Attribute(e, L"size")) : -1;
    if (res->mSize < 1) return Fail("SysFont needs point size");
    res->mBold = HasAttribute(e, L"bold");
    res->mItalic = HasAttribute(e, L"italic");
    res->mUnderline = HasAttribute(e, L"underline");
    res->mShadow = HasAttribute(e, L"shadow");
  }
  return true;
}

// Each kind has its own sign of being loaded, which its FreeLoaded resets. The casts are
// unchecked, so mType must agree with the real class.
bool ResourceManager::IsLoaded(const BaseRes* res) {
  switch (res->mType) {
    case ResType_Image: return static_cast<const ImageRes*>(res)->mImage.GetImage() != nullptr;
    case ResType_Sound: return static_cast<const SoundRes*>(res)->mSoundId != -1;
    case ResType_Font: return static_cast<const FontRes*>(res)->mFont != nullptr;
  }
  return false;
}

// An empty group counts the entries of all groups. Entries supplied by the program are left out,
// as LoadNextResource passes over them too.
int ResourceManager::Count(const ResMap& map, const std::string& group) {
  int count = 0;
  for (const auto& entry : map)
    if ((group.empty() || entry.second->mResGroup == group) && !entry.second->mFromProgram) ++count;
  return count;
}

int ResourceManager::GetGroupLoadCount(const std::string& group) const {
  std::lock_guard<std::mutex> lock(mLoadLock);
  auto it = mResGroupLoadCount.find(group);
  return it == mResGroupLoadCount.end() ? 0 : it->second;
}

// The caller must hold mLoadLock; it is not taken here, because the callers already have it and it
// cannot be locked twice.
ResourceManager::LoadCursor* ResourceManager::FindCursor() {
  auto it = mLoadCursors.find(std::this_thread::get_id());
  return it == mLoadCursors.end() ? nullptr : &it->second;
}

const ResourceManager::LoadCursor* ResourceManager::FindCursor() const {
  auto it = mLoadCursors.find(std::this_thread::get_id());
  return it == mLoadCursors.end() ? nullptr : &it->second;
}

bool ResourceManager::HadError() const {
  std::lock_guard<std::mutex> lock(mLoadLock);
  return mHasFailed;
}

std::string ResourceManager::GetErrorText() const {
  std::lock_guard<std::mutex> lock(mLoadLock);
  return mError;
}

void ResourceManager::ClearError() {
  std::lock_guard<std::mutex> lock(mLoadLock);
  mError.clear();
  mHasFailed = false;
}

// Loads a whole group in one call. StartLoadResources overwrites this thread's cursor, so a copy
// of the old one is put back at the end; a group can thus be loaded in the middle of stepping
// through another. The load count rises even when the group was already loaded, so each call needs
// its own DeleteResources.
bool ResourceManager::LoadResources(const std::string& group) {
  ClearError();
  std::unique_ptr<LoadCursor> underWay;
  {
    std::lock_guard<std::mutex> lock(mLoadLock);
    if (const LoadCursor* cursor = FindCursor()) underWay = std::make_unique<LoadCursor>(*cursor);
  }
  StartLoadResources(group);
  bool loaded = HasLoadedGroup(group);
  if (!loaded) {
    while (LoadNextResource()) {
    }
    // LoadNextResource returns false at the end of the list as well as on failure; only the
    // cursor's error text tells which it was.
    loaded = GetLoadingError().empty();
    if (loaded) MarkGroupLoaded(group);
  }
  std::lock_guard<std::mutex> lock(mLoadLock);
  if (underWay)
    mLoadCursors[std::this_thread::get_id()] = *underWay;
  else
    mLoadCursors.erase(std::this_thread::get_id());
  return loaded;
}

// Puts this thread's cursor at the start of the group and counts one more user of it. ClearError
// comes before the lock because it takes the same one. An unknown group gets an empty list, so its
// load ends at once without an error.
void ResourceManager::StartLoadResources(const std::string& group) {
  ClearError();
  std::lock_guard<std::mutex> lock(mLoadLock);
  LoadCursor& cursor = mLoadCursors[std::this_thread::get_id()];
  cursor.group = group;
  cursor.list = &mResGroupMap[group];
  cursor.next = cursor.list->begin();
  cursor.error.clear();
  ++mResGroupLoadCount[group];
}

namespace {

// Loads under way on any thread, each counted from before its picture is registered with the
// application (under the display lock) until the picture is finished.
std::atomic<int> gLoadsUnderWay{0};

// Counting in the constructor and destructor lowers the number again on each way out of a load, an
// exception included.
struct LoadUnderWay {
  LoadUnderWay() { ++gLoadsUnderWay; }
  ~LoadUnderWay() { --gLoadsUnderWay; }
};

}  // namespace

// Covers all managers and threads of the process. The answer may be out of date as soon as it is
// given, since another thread can start a load right after.
bool ResourceManager::IsLoadingAnywhere() { return gLoadsUnderWay.load() != 0; }

// Loads at most one resource per call, passing over those already loaded. True means one was
// loaded and the caller should call again; false means the end, a failure, or no
// StartLoadResources on this thread.
bool ResourceManager::LoadNextResource() {
  LoadCursor* cursor = nullptr;
  {
    std::lock_guard<std::mutex> lock(mLoadLock);
    cursor = FindCursor();
  }
  // Only this thread moves its own cursor; the map's nodes stay where they are. A failure
  // stops this load only: one of another thread's load does not end it short.
  if (!cursor || !cursor->list || !cursor->error.empty()) return false;
  while (cursor->next != cursor->list->end()) {
    // The cursor steps on before the load, so a LoadResources made during it saves and restores a
    // position already past this resource.
    BaseRes* res = *cursor->next++;
    if (res->mFromProgram || IsLoaded(res)) continue;
    const LoadUnderWay underWay;
    bool loaded = false;
    switch (res->mType) {
      case ResType_Image: loaded = DoLoadImage(static_cast<ImageRes*>(res)); break;
      case ResType_Sound: loaded = DoLoadSound(static_cast<SoundRes*>(res)); break;
      case ResType_Font: loaded = DoLoadFont(static_cast<FontRes*>(res)); break;
    }
    if (!loaded) {
      std::lock_guard<std::mutex> lock(mLoadLock);
      // mError is shared, and another thread's load may have cleared it by now. The fallback keeps
      // the cursor's error from being empty, which is what stops further calls.
      cursor->error = mError.empty() ? "Failed to load: " + res->mPath : mError;
    }
    return loaded;
  }
  return false;
}

// LoadResources calls this itself; stepping through LoadNextResource by hand does not mark the
// group.
void ResourceManager::MarkGroupLoaded(const std::string& group) {
  std::lock_guard<std::mutex> lock(mLoadLock);
  mLoadedGroups.insert(group);
}

bool ResourceManager::HasLoadedGroup(const std::string& group) const {
  std::lock_guard<std::mutex> lock(mLoadLock);
  return mLoadedGroups.count(group) != 0;
}

std::string ResourceManager::GetLoadingGroup() const {
  std::lock_guard<std::mutex> lock(mLoadLock);
  const LoadCursor* cursor = FindCursor();
  return cursor ? cursor->group : std::string();
}

// The error of this thread's own load, while GetErrorText gives the one shared by all threads.
// LoadResources removes or replaces its cursor before it returns, so after it the text has to come
// from GetErrorText.
std::string ResourceManager::GetLoadingError() const {
  std::lock_guard<std::mutex> lock(mLoadLock);
  const LoadCursor* cursor = FindCursor();
  return cursor ? cursor->error : std::string();
}

void ResourceManager::DeleteResources(ResMap& map, const std::string& group) {
  for (auto& entry : map)
    if (group.empty() || entry.second->mResGroup == group) entry.second->FreeLoaded();
}

// Undoes one StartLoadResources. After two loads of a group the first call lowers the count to 1
// and frees nothing; the second reaches 0 and frees. The lock is let go while the resources are
// freed, and the loaded mark is removed last.
void ResourceManager::DeleteResources(const std::string& group) {
  {
    std::lock_guard<std::mutex> lock(mLoadLock);
    auto it = mResGroupLoadCount.find(group);
    if (it != mResGroupLoadCount.end())
      --it->second;
    else
      it = mResGroupLoadCount.emplace(group, 0).first;
    if (it->second != 0) return;
  }
  DeleteResources(mImageMap, group);
  DeleteResources(mSoundMap, group);
  DeleteResources(mFontMap, group);
  std::lock_guard<std::mutex> lock(mLoadLock);
  mLoadedGroups.erase(group);
}

// Gets the picture from the application, which shares it by path and variant, then adds the
// separate alpha pictures and the manifest's settings. The alpha work is done only when isNew is
// set, because a shared picture already carries it.
bool ResourceManager::DoLoadImage(ImageRes* res) {
  bool isNew = false;
  // The colour is a setting of ImageLib and not an argument, so it is set for this one request and
  // put back before any return.
  ImageLib::SetAlphaColor(res->mAlphaColor);
  SharedImageRef ref = mApp ? mApp->GetSharedImage(res->mPath, res->mVariant, &isNew) : SharedImageRef();
  ImageLib::SetAlphaColor(0xFFFFFF);
  MemoryImage* image = ref.GetDDImage();
  if (!image) return Fail("Failed to load image: " + res->mPath);

  if (isNew && !res->mAlphaImage.empty()) {
    std::unique_ptr<ImageLib::Image> alpha(ImageLib::GetImage(res->mAlphaImage, true));
    if (!alpha) return Fail("Failed to load image: " + res->mAlphaImage);
    if (alpha->mWidth != image->GetWidth() || alpha->mHeight != image->GetHeight())
      return Fail("AlphaImage size mismatch between " + res->mPath + " and " + res->mAlphaImage);
    if (uint32_t* bits = image->GetBits()) ApplyAlpha(bits, image->GetWidth(), alpha->mBits, alpha->mWidth, alpha->mHeight);
    image->BitsChanged();
  }
  if (isNew && !res->mAlphaGridImage.empty()) {
    std::unique_ptr<ImageLib::Image> grid(ImageLib::GetImage(res->mAlphaGridImage, true));
    if (!grid) return Fail("Failed to load image: " + res->mAlphaGridImage);
    const int cols = std::max(res->mCols, 1), rows = std::max(res->mRows, 1);
    // A 400 by 200 picture with 4 columns and 2 rows has cells of 100 by 100, and the cell at row
    // 1, column 2 starts at pixel 1 * 100 * 400 + 2 * 100 = 40200. Raising rows and columns to at
    // least 1 above avoids a division by zero.
    const int cellWidth = image->GetWidth() / cols, cellHeight = image->GetHeight() / rows;
    if (grid->mWidth != cellWidth || grid->mHeight != cellHeight)
      return Fail("GridAlphaImage size mismatch between " + res->mPath + " and " + res->mAlphaGridImage);
    if (uint32_t* bits = image->GetBits())
      for (int row = 0; row < rows; ++row)
        for (int col = 0; col < cols; ++col)
          ApplyAlpha(bits + static_cast<size_t>(row) * cellHeight * image->GetWidth() + col * cellWidth,
                     image->GetWidth(), grid->mBits, cellWidth, cellHeight);
    image->BitsChanged();
  }

  image->CommitBits();
  // From here on the resource counts as loaded. Every failure return lies above, so a failed load
  // leaves mImage as it was.
  res->mImage = ref;
  image->mPurgeWanted = res->mPurgeBits;
  if (res->mDDSurface) {
    image->CommitBits();
    if (!image->mHasAlpha) {
      if (mApp) mApp->KeepAsDisplaySurface(image);
      image->mPurgeWanted = true;
    }
  }
  if (res->mPalletize) image->Palletize();
  if (res->mA4R4G4B4) image->mTextureFlags |= 4;
  if (res->mA8R8G8B8) image->mTextureFlags |= 8;
  if (res->mMinimizeSubdivisions) image->mTextureFlags |= 1;
  if (res->mAnimInfo.mAnimType != AnimInfo::AnimType_None) image->mAnimInfo = std::make_unique<AnimInfo>(res->mAnimInfo);
  // These values go on the shared picture: if two ids name the same path and variant, the later
  // load sets rows and columns for both, while the texture flags above only add up.
  image->mNumRows = res->mRows;
  image->mNumCols = res->mCols;
  // Dropping the pixels comes after the alpha and palette steps, which need them.
  if (image->mPurgeWanted) image->PurgeBits();
  OnResourceLoaded(res);
  return true;
}

bool ResourceManager::DoLoadSound(SoundRes* res) {
  SoundManager* sounds = mApp ? mApp->GetSoundManager() : nullptr;
  int id = sounds ? sounds->GetFreeSoundId() : -1;
  if (id < 0) return Fail("Out of free sound ids");
  if (!sounds->LoadSound(static_cast<unsigned int>(id), res->mPath)) return Fail("Failed to load sound: " + res->mPath);
  // A negative volume or a pan of 0 leaves the sound manager's own setting alone.
  if (res->mVolume >= 0) sounds->SetBaseVolume(static_cast<unsigned int>(id), res->mVolume);
  if (res->mPanning != 0) sounds->SetBasePan(static_cast<unsigned int>(id), res->mPanning);
  // Stored only once the sound is loaded; the manager is kept beside the id because FreeLoaded
  // needs both to release it.
  res->mSoundId = id;
  res->mSoundManager = sounds;
  OnResourceLoaded(res);
  return true;
}

// Chooses the source in a fixed order: system font, given image, "!ref:" to another font, a loaded
// font of the same file, and last the descriptor file itself. The resource deletes its font in
// FreeLoaded, so a font taken from another resource is duplicated and not shared by pointer.
bool ResourceManager::DoLoadFont(FontRes* res) {
  Font* font = nullptr;
  if (res->mSysFont) {
    font = new SysFont(res->mPath, res->mSize, res->mBold, res->mItalic, res->mUnderline);
  } else if (!res->mImagePath.empty()) {
    MemoryImage* image = mApp ? mApp->GetImage(res->mImagePath, true) : nullptr;
    if (!image) return Fail("Failed to load image: " + res->mImagePath);
    // An image can remain from an earlier try whose font failed after this point, so it is freed
    // before being replaced.
    delete res->mImage;
    res->mImage = image;
    font = new ImageFont(image, res->mPath);
  } else if (res->mPath.compare(0, 5, "!ref:") == 0) {
    const std::string id = res->mPath.substr(5);
    // GetFont does not load, so the font referred to must have been loaded already, for instance
    // by being declared earlier in the same group.
    Font* ref = GetFont(id);
    if (!ref) return Fail("Ref font not found: " + id);
    font = ref->Duplicate();
  } else if (const FontRes* same = LoadedFontOfSameFile(res)) {
    // Many ids name one descriptor file: it is read once and its glyphs shared.
    font = same->mFont->Duplicate();
  } else {
    font = new ImageFont(mApp, res->mPath);
  }
  if (auto* imageFont = dynamic_cast<ImageFont*>(font)) {
    if (!imageFont->IsLoaded()) {
      delete font;
      return Fail("Failed to load font: " + res->mPath);
    }
    if (!res->mTags.empty()) {
      // Only the first 1023 characters are used. Runs of separators yield no empty tags: "a, b"
      // gives "a" and "b". Prepare follows once all tags are added.
      std::string tags = res->mTags.substr(0, 1023);
      size_t start = 0;
      while (start < tags.size()) {
        size_t end = tags.find_first_of(", \r\n\t", start);
        if (end == std::string::npos) end = tags.size();
        if (end > start) imageFont->AddTag(tags.substr(start, end - start));
        start = end + 1;
      }
      imageFont->Prepare();
    }
  }
  res->mFont = font;
  OnResourceLoaded(res);
  return true;
}

const ResourceManager::FontRes* ResourceManager::LoadedFontOfSameFile(const FontRes* res) const {
  // Only within the group: the thread loading it is the one that made those fonts.
  for (const auto& entry : mFontMap) {
    const auto* other = static_cast<const FontRes*>(entry.second);
    // The tags must match as well, since they were applied to the other font when it was loaded.
    // System fonts and fonts with their own image are passed over, as they were not read from a
    // descriptor file by path alone.
    if (other != res && other->mFont && other->mResGroup == res->mResGroup && other->mPath == res->mPath &&
        !other->mSysFont && other->mImagePath.empty() && other->mTags == res->mTags)
      return other;
  }
  return nullptr;
}

// Looks up without loading: an unknown id and a picture not yet loaded both give an empty
// reference.
SharedImageRef ResourceManager::GetImage(const std::string& id) {
  auto it = mImageMap.find(id);
  return it == mImageMap.end() ? SharedImageRef() : static_cast<ImageRes*>(it->second)->mImage;
}

// Loads on demand, outside any group load. The group's load count is not raised, so the picture is
// freed with its group whatever this caller still expects of it. A picture supplied by the program
// is returned as it stands.
SharedImageRef ResourceManager::LoadImage(const std::string& id) {
  auto it = mImageMap.find(id);
  if (it == mImageMap.end()) return SharedImageRef();
  auto* res = static_cast<ImageRes*>(it->second);
  if (!IsLoaded(res) && !res->mFromProgram && !DoLoadImage(res)) return SharedImageRef();
  return res->mImage;
}

Font* ResourceManager::GetFont(const std::string& id) {
  auto it = mFontMap.find(id);
  return it == mFontMap.end() ? nullptr : static_cast<FontRes*>(it->second)->mFont;
}

// The font stays owned by the resource: the caller must not delete it, and the pointer ends with
// the group's DeleteResources.
Font* ResourceManager::LoadFont(const std::string& id) {
  auto it = mFontMap.find(id);
  if (it == mFontMap.end()) return nullptr;
  auto* res = static_cast<FontRes*>(it->second);
  if (!IsLoaded(res) && !res->mFromProgram && !DoLoadFont(res)) return nullptr;
  return res->mFont;
}

// For pictures that must already be there: nothing is loaded, and a missing one throws. The
// exception carries the recorded error, which is the first since ClearError and so may tell of an
// earlier failure that caused this one. The sound and font forms below work alike.
SharedImageRef ResourceManager::GetImageThrow(const std::string& id) {
  auto it = mImageMap.find(id);
  if (it != mImageMap.end() && IsLoaded(it->second)) return static_cast<ImageRes*>(it->second)->mImage;
  Fail("Image resource not found: " + id);
  throw ResourceManagerException(GetErrorText());
}

int ResourceManager::GetSoundThrow(const std::string& id) {
  auto it = mSoundMap.find(id);
  if (it != mSoundMap.end() && IsLoaded(it->second)) return static_cast<SoundRes*>(it->second)->mSoundId;
  Fail("Sound resource not found: " + id);
  throw ResourceManagerException(GetErrorText());
}

Font* ResourceManager::GetFontThrow(const std::string& id) {
  auto it = mFontMap.find(id);
  if (it != mFontMap.end() && IsLoaded(it->second)) return static_cast<FontRes*>(it->second)->mFont;
  Fail("Font resource not found: " + id);
  throw ResourceManagerException(GetErrorText());
}

}  // namespace Nimb
