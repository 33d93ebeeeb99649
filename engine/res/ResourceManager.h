#pragma once
// Images, sounds and fonts declared by an XML resource manifest and loaded, counted and
// released by group. The manager never reads the files itself: it hands paths to the
// application's shared images, to the sound manager and to the font classes.
// (Nimb::ResourceManager, the engine's; the maker's lumora::ResourceManager derives from it,
// and the game's green_vale::ResourceManager is an image cache of its own.)
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>

#include "engine/gfx/AnimInfo.h"
#include "engine/gfx/SharedImageRef.h"

namespace Nimb {

class Font;
class MemoryImage;
class ResourceHost;
class SoundManager;
class XMLElement;
class XMLParser;

class ResourceManagerException : public std::exception {
 public:
  explicit ResourceManagerException(std::string what) : mWhat(std::move(what)) {}
  const char* what() const noexcept override { return mWhat.c_str(); }
  std::string mWhat;
};

class ResourceManager {
 public:
  enum ResType { ResType_Image = 0, ResType_Sound = 1, ResType_Font = 2 };

  struct BaseRes {
    virtual ~BaseRes() = default;
    // Releases the loaded object; the record stays declared.
    virtual void FreeLoaded() {}
    ResType mType = ResType_Image;
    std::string mId;
    std::string mResGroup;
    std::string mPath;
    std::map<std::wstring, std::wstring> mXMLAttributes;
    bool mFromProgram = false;
  };

  struct ImageRes : BaseRes {
    SharedImageRef mImage;
    std::string mAlphaImage;
    std::string mAlphaGridImage;
    std::string mVariant;
    bool mAutoFindAlpha = true;
    bool mPalletize = true;
    bool mA4R4G4B4 = false;
    bool mA8R8G8B8 = false;
    bool mDDSurface = false;
    bool mPurgeBits = false;
    bool mMinimizeSubdivisions = false;
    int mRows = 1;
    int mCols = 1;
    uint32_t mAlphaColor = 0xFFFFFF;
    AnimInfo mAnimInfo;
    ImageRes() { mType = ResType_Image; }
    void FreeLoaded() override { mImage.Release(); }
  };

  struct SoundRes : BaseRes {
    int mSoundId = -1;
    double mVolume = -1.0;
    int mPanning = 0;
    SoundManager* mSoundManager = nullptr;  // the one that holds the sound
    SoundRes() { mType = ResType_Sound; }
    void FreeLoaded() override;
  };

  struct FontRes : BaseRes {
    Font* mFont = nullptr;
    MemoryImage* mImage = nullptr;
    std::string mImagePath;
    std::string mTags;
    bool mSysFont = false;
    bool mBold = false;
    bool mItalic = false;
    bool mUnderline = false;
    bool mShadow = false;
    int mSize = -1;
    FontRes() { mType = ResType_Font; }
    ~FontRes() override { FreeLoaded(); }
    void FreeLoaded() override;
  };

  using ResMap = std::map<std::string, BaseRes*>;
  using ResList = std::list<BaseRes*>;

  explicit ResourceManager(ResourceHost* app);
  virtual ~ResourceManager();
  ResourceManager(const ResourceManager&) = delete;
  ResourceManager& operator=(const ResourceManager&) = delete;

  // Parses one manifest, adding to what earlier ones declared; true when no error was recorded.
  bool ParseResourcesFile(const std::string& fileName);
  bool HadError() const;
  std::string GetErrorText() const;

  // Step-by-step loading keeps its place per thread: a loading screen's worker steps through
  // its group while the main thread may load another group whole, and neither moves the
  // other's place. LoadResources leaves the calling thread's own step-by-step load where it was.
  virtual bool LoadResources(const std::string& group);
  virtual void StartLoadResources(const std::string& group);
  virtual bool LoadNextResource();
  // True while some thread is loading a resource: the pictures a load makes are its own until it
  // ends (the application leaves their pixels alone meanwhile).
  static bool IsLoadingAnywhere();
  virtual void MarkGroupLoaded(const std::string& group);
  bool HasLoadedGroup(const std::string& group) const;
  // The group the calling thread last started step by step ("" when none).
  std::string GetLoadingGroup() const;
  // The failure that stopped the calling thread's step-by-step load ("" when none): kept with
  // the load, so that another thread clearing the manager's error text cannot turn it into
  // a success.
  std::string GetLoadingError() const;
  virtual void DeleteResources(const std::string& group);

  int CountImages(const std::string& group) const { return Count(mImageMap, group); }
  int CountSounds(const std::string& group) const { return Count(mSoundMap, group); }
  int CountFonts(const std::string& group) const { return Count(mFontMap, group); }
  int GetNumResources(const std::string& group) const {
    return CountImages(group) + CountSounds(group) + CountFonts(group);
  }

  SharedImageRef GetImage(const std::string& id);
  SharedImageRef LoadImage(const std::string& id);
  Font* GetFont(const std::string& id);
  Font* LoadFont(const std::string& id);
  virtual SharedImageRef GetImageThrow(const std::string& id);
  virtual int GetSoundThrow(const std::string& id);
  virtual Font* GetFontThrow(const std::string& id);

  const ResMap& GetImageMap() const { return mImageMap; }
  const ResMap& GetSoundMap() const { return mSoundMap; }
  const ResMap& GetFontMap() const { return mFontMap; }
  int GetGroupLoadCount(const std::string& group) const;

 protected:
  virtual bool ParseCommonResource(XMLElement& element, BaseRes* res, ResMap& map);
  virtual bool ParseSoundResource(XMLElement& element);
  virtual bool ParseImageResource(XMLElement& element);
  virtual bool ParseFontResource(XMLElement& element);
  virtual bool ParseSetDefaults(XMLElement& element);
  virtual bool ParseResources();
  virtual void DeleteResources(ResMap& map, const std::string& group);
  virtual bool DoLoadImage(ImageRes* res);
  virtual bool DoLoadFont(FontRes* res);
  virtual bool DoLoadSound(SoundRes* res);
  // A font of the same group already made from the same descriptor file (and tags), if any.
  const FontRes* LoadedFontOfSameFile(const FontRes* res) const;
  virtual void OnResourceLoaded(BaseRes* /*res*/) {}

  void ClearError();
  // Records the first failure only (with the manifest line and file while one is parsed).
  bool Fail(const std::string& message);
  bool NextNode(XMLElement* element);
  static bool IsLoaded(const BaseRes* res);
  static int Count(const ResMap& map, const std::string& group);

  ResMap mImageMap;
  ResMap mSoundMap;
  ResMap mFontMap;
  std::unique_ptr<XMLParser> mXMLParser;
  std::string mError;
  bool mHasFailed = false;
  ResourceHost* mApp;

 public:
  // The application the manager loads through (images and fonts by file name).
  ResourceHost* GetHost() const { return mApp; }

 protected:
  std::string mCurResGroup;
  std::string mDefaultPath;
  std::string mDefaultIdPrefix;
  std::map<std::string, ResList> mResGroupMap;
  ResList* mCurResGroupList = nullptr;  // the list being declared
  std::set<std::string> mLoadedGroups;
  std::map<std::string, int> mResGroupLoadCount;

 private:
  // Where one thread's step-by-step load of a group stands.
  struct LoadCursor {
    std::string group;
    ResList* list = nullptr;
    ResList::iterator next;
    std::string error;
  };
  LoadCursor* FindCursor();  // the calling thread's; the caller holds mLoadLock
  const LoadCursor* FindCursor() const;

  // Guards the cursors, the group lists' map, the load counts and the loaded set.
  mutable std::mutex mLoadLock;
  std::map<std::thread::id, LoadCursor> mLoadCursors;
};

}  // namespace Nimb
