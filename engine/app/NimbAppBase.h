#pragma once
// The engine's application object. Exactly one exists per process: the game's application
// derives from it, constructs it first and destroys it last. It owns the main window, the
// display, the widget manager, the sound manager and the music interface, runs the fixed-step
// main loop, turns window messages into widget input at a fixed point of each update (so that
// a demo can record and replay them), keeps the engine's settings in the registry, reads the
// command line, records and replays demos, and shows message boxes.
//
// Its work is spread over several source files, one per concern: NimbAppBase.cpp (the object
// itself), NimbAppBaseLoop.cpp (main loop), NimbAppBaseStartup.cpp (start-up and shut-down),
// NimbAppBaseWindow.cpp (window, display, cursor), NimbAppBaseMessages.cpp (window procedure
// and queued input), NimbAppBaseCommandLine.cpp, NimbAppBaseDemo.cpp (demo files and player),
// NimbAppBaseDemoCommands.cpp (the demo's command stream), NimbAppBaseDemoDialogs.cpp,
// NimbAppBaseMedia.cpp, NimbAppBaseDialogs.cpp, NimbAppBaseRegistry.cpp and
// NimbAppBaseServices.cpp (URL, version, loading progress).
#include <atomic>
#include <cstdint>
#include <deque>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/app/AppClock.h"
#include "engine/app/DebugOverlay.h"
#include "engine/audio/AudioHost.h"
#include "engine/base/Buffer.h"
#include "engine/base/FileAccess.h"
#include "engine/base/HTTPTransfer.h"
#include "engine/base/Ratio.h"
#include "engine/gfx/DirtyRects.h"
#include "engine/gfx/DisplayHost.h"
#include "engine/gfx/ImageHost.h"
#include "engine/gfx/Rect.h"
#include "engine/gfx/SharedImage.h"
#include "engine/gfx/SharedImageRef.h"
#include "engine/res/ResourceHost.h"
#include "engine/widget/ButtonListener.h"
#include "engine/widget/DialogListener.h"
#include "engine/widget/WidgetHost.h"
#include "platform/Cursor.h"
#include "platform/WinMessages.h"

namespace platform {
class RegistryStore;
class SingleInstanceLock;
}  // namespace platform

namespace Nimb {

class DDInterface;
class Dialog;
class Image;
class MemoryImage;
class MusicInterface;
class ResourceManager;
class SoundManager;
class Widget;
class WidgetManager;

class NimbAppBase;
struct DemoPlayerDialog;
struct DemoPlayerDialogDeleter {
  void operator()(DemoPlayerDialog* theDialog) const;
};
// Set at the very start of construction, cleared by the destructor.
extern NimbAppBase* gApplication;
// Set at the end of construction; the crash handler reaches the application through it.
extern NimbAppBase* gNimbAppForCrash;

// Commands of the demo stream: the short forms (1-bit kind) and the long forms (5-bit kind).
enum DemoCommand {
  DEMO_MOUSE_SMALL_MOVE = 0,  // short
  DEMO_MOUSE_BUTTON = 1,      // short
  DEMO_MOUSE_POSITION = 0,
  DEMO_ACTIVATE_APP = 1,
  DEMO_SIZE = 2,
  DEMO_KEY_DOWN = 3,
  DEMO_KEY_UP = 4,
  DEMO_KEY_CHAR = 5,
  DEMO_CLOSE = 6,
  DEMO_MOUSE_ENTER = 7,
  DEMO_MOUSE_EXIT = 8,
  DEMO_LOADING_COMPLETE = 9,
  DEMO_REGISTRY_READ = 11,
  DEMO_REGISTRY_WRITE = 12,
  DEMO_FILE_READ = 15,
  DEMO_HTTP_RESULT = 17,
  DEMO_SYNC = 18,
  DEMO_MOUSE_WHEEL = 21,
  DEMO_VIDEO_DATA = 23,
  DEMO_IDLE = 31,
};

constexpr uint32_t kDemoSignature = 0x42BEEF78;
constexpr uint32_t kDemoVersion = 2;
constexpr int kNumCursors = 13;

// The window procedure notes each monitor power command (the screen-saver filter reads it).
void NoteMonitorPowerCommand(uint32_t theTick);
// The screen-saver filter's state (mouse moves, closing, the last power command) as at the
// program's start (tests).
void ResetScreenSaverFilter();

// The press or release of a mouse button message, with the widgets' button number (1 left,
// -1 right, 2 and -2 their double clicks, 3 middle); false for other messages.
bool MouseButtonOfMessage(uint32_t theMsg, bool& down, int& button);

// The root under which the engine's registry paths live.
extern const char* const kHKeyCurrentUser;

class NimbAppBase : public ButtonListener,
                    public DialogListener,
                    public AudioHost,
                    public ImageHost,
                    public DisplayHost,
                    public WidgetHost,
                    public ResourceHost,
                    public FileReadRecorder,
                    public HTTPDemoChannel {
 public:
  NimbAppBase();
  ~NimbAppBase() override;
  NimbAppBase(const NimbAppBase&) = delete;
  NimbAppBase& operator=(const NimbAppBase&) = delete;

  // --- The virtual interface, in the original's order. ---
  using ButtonListener::ButtonPress;
  // (ButtonPress, ButtonDepress, ButtonDownTick, ButtonMouseEnter, ButtonMouseLeave and
  // ButtonMouseMove come from ButtonListener with empty bodies.)
  virtual bool Process(bool allowSleep = true);
  virtual bool ProcessUnfixed();
  virtual void UpdateFrames();
  virtual bool DoUpdateFrames();
  virtual void UpdateFramesFraction(float theFrac);
  virtual void MakeWindow();
  virtual void EnforceCursor();
  virtual void ReInitImages();
  virtual void DeleteNativeImageData();
  virtual void DeleteExtraImageData();
  virtual void LoadingCompletedHook() {}
  virtual MusicInterface* CreateMusicInterface(platform::WindowHandle theWindow);
  virtual void InitHook() {}
  virtual void ShutdownHook() {}
  virtual void PreTerminateHook() {}
  virtual void LoadingThreadProc() {}
  virtual void WriteToRegistry();
  virtual void ReadFromRegistry();
  virtual Dialog* NewDialog(int theDialogId, bool isModal, const std::wstring& theDialogHeader,
                            const std::wstring& theDialogLines, const std::wstring& theDialogFooter,
                            int theButtonMode);
  virtual void PreDisplayHook() {}
  // The 3-D wish the first display will be made with. An application that settles the wish in
  // PreDisplayHook from settings of its own answers here what that hook will set, so that
  // start-up can act on it before (Init asks right after the command line).
  virtual bool Is3DWishedAtStart() { return mIs3DPreferred; }
  virtual void BeginPopup();
  virtual void EndPopup();
  virtual int MsgBox(const std::wstring& theText, const std::wstring& theTitle = L"Message", int theFlags = 0);
  virtual int MsgBox(const std::string& theText, const std::string& theTitle = "Message", int theFlags = 0);
  virtual void Popup(const std::wstring& theText);
  void Popup(const std::string& theText) override;
  virtual void LogScreenSaverError(const std::string& theError);
  virtual void SafeDeleteWidget(Widget* theWidget);
  virtual void URLOpenFailed(const std::string& theURL);
  virtual void URLOpenSucceeded(const std::string& theURL);
  virtual bool OpenURL(const std::string& theURL, bool shutdownOnOpen = false);
  virtual std::string GetProductVersion(const std::string& thePath);
  virtual void CrashOccurred();
  virtual std::string GetCrashInfo();
  virtual void AddCrashReportFields(std::map<std::string, std::string>& /*theFields*/) {}
  virtual void Shutdown();
  virtual void ParseCmdLine();
  virtual void ParseCommandLine(const std::string& theCmdLine);
  virtual void HandleCmdLineParam(const std::string& theParamName, const std::string& theParamValue);
  virtual void HandleNotifyMessage(uintptr_t wParam, intptr_t lParam);
  virtual void HandleGameAlreadyRunning();
  virtual void Start();
  virtual void Init();
  virtual void PreDisplayInitHook() {}
  virtual void PostDisplayInitHook() {}
  virtual bool ChangeDirHook(const std::string& /*theIntendedPath*/) { return false; }
  virtual void PlaySample(int theSoundNum, int thePan);
  virtual void PlaySample(int theSoundNum);
  virtual double GetMasterVolume();
  virtual double GetMusicVolume();
  virtual double GetSfxVolume();
  virtual bool IsMuted();
  virtual void SetMasterVolume(double theVolume);
  virtual void SetMusicVolume(double theVolume);
  virtual void SetSfxVolume(double theVolume);
  virtual void Mute(bool autoMute = false);
  virtual void Unmute(bool autoMute = false);
  virtual double GetLoadingThreadProgress();
  // A new image loaded from a file (a linked region of a shared texture first), or none.
  MemoryImage* GetImage(const std::string& theFileName, bool commitBits = true) override;
  virtual void SwitchScreenMode(bool wantWindowed, bool is3d, bool force = false);
  virtual void SwitchScreenMode(bool wantWindowed);
  virtual void SwitchScreenMode();
  virtual void SetAlphaDisabled(bool isDisabled);
  virtual Dialog* DoDialog(int theDialogId, bool isModal, const std::wstring& theDialogHeader,
                           const std::wstring& theDialogLines, const std::wstring& theDialogFooter,
                           int theButtonMode);
  virtual Dialog* GetDialog(int theDialogId);
  virtual void AddDialog(int theDialogId, Dialog* theDialog);
  virtual void AddDialog(Dialog* theDialog);
  virtual bool KillDialog(int theDialogId, bool removeWidget, bool deleteWidget);
  bool KillDialog(int theDialogId) override;
  virtual bool KillDialog(Dialog* theDialog);
  virtual int GetDialogCount();
  virtual void ModalOpen() {}
  virtual void ModalClose() {}
  virtual void GotFocus() {}
  virtual void LostFocus() {}
  virtual bool IsAltKeyUsed(uintptr_t wParam);
  virtual bool DebugKeyDown(int theKey);
  virtual bool DebugKeyDownEx(int /*theKey*/, bool /*ctrlDown*/, bool /*altDown*/) { return false; }
  virtual void CloseRequestHook() {}
  // Every input message once, after the engine's widgets had it, live or from a recording
  // being played, with the pointer in drawing-area coordinates: the one road input takes to
  // the layers above.
  virtual void InputMessageHook(const platform::MessageRecord& /*theMsg*/) {}
  virtual void SpareHook() {}
  virtual std::string GetGameCrashInfo() { return std::string(); }
  virtual bool SpareQuery(int /*a*/, int /*b*/) { return false; }
  virtual bool DrawDirtyStuff();
  // 3-D only, around the draw pass: a frame the display lost is drawn whole, and the area of
  // the image cursor drawn into the kept frame is drawn again before the cursor moves or is
  // drawn once more; after a present, where the cursor now lies is noted.
  void KeepCursorOutOfFrame();
  void NoteCursorInFrame();
  // Shows the frame; changed, where given, holds every pixel that differs from the frame shown
  // before (see DDInterface::Redraw).
  virtual void Redraw(const DirtyRects* changed = nullptr);
  virtual void PreInitHook() {}
  virtual void DoMainLoop();
  bool UpdateAppStep(bool* updated = nullptr) override;
  virtual bool UpdateApp();
  virtual bool CanRestoreWindow() { return !mForbidRestore; }

  // As the sound classes' host: the data folder, the clock and a place for problems.
  std::string GetAppDataFolder() const override { return mAppDataFolder; }
  uint32_t TickCount() const override;
  void LogProblem(const std::string& theMessage) override;

  // As the images' host: the registry of memory images, the display's pixel format and
  // the shared images' clean-up (see ImageHost).
  void AddMemoryImage(MemoryImage* theImage) override;
  void RemoveMemoryImage(MemoryImage* theImage) override;
  void RemoveImageFromDisplay(MemoryImage* theImage) override;
  bool Is3DAccelerated() override;

  // --- What the display and the widgets ask of the application (NimbAppBaseHosts.cpp). ---
  DisplayRequest GetDisplayRequest() override;
  bool IsDisplayMinimized() override;
  bool DisplayWaitsForVSync() override;
  bool IsDisplayWireframe() override;
  void SetVSyncBroken() override;
  void AddDisplayTriangles(int count) override;
  void AddDisplayDrawCalls(int count) override;
  std::recursive_mutex& GetDisplayLock() override;
  void DisplayRegistryWrite(const std::string& valuePath, const std::string& value) override;
  ImageHost* GetDisplayImageHost() override;
  DialogListener* GetDefaultDialogListener() override;
  bool CutScreenDrawing(const Rect* parts, int count) override;
  bool CopyTextureToBits(MemoryImage* theImage) override;
  const NativeDisplay& GetNativeDisplay() override;
  void SetSharedImagesNeedCleanup() override { mCleanSharedImages = true; }
  // Pictures give up the copies of their pixels made for a software read (see
  // MemoryImage::DropBitsReadBack), the heap's freed pages go back to the system and, unless
  // the program's start-up runs, so do the OpenGL driver's code pages.
  void ReleaseSpareMemory() override;
  // While the program says its start-up runs, the screen changes on its way (a logo, a loading
  // bar, the first menu) keep the OpenGL driver's code: each is followed at once by the next
  // screen's first frames, whose programs the driver's compiler would run from pages faulted
  // back in one at a time. Not running until the program says so.
  void SetStartingUp(bool startingUp) { mStartingUp = startingUp; }
  bool IsStartingUp() const { return mStartingUp; }
  void AddTextureReference(Image* theTexture) override;
  void ReleaseTexture(Image* theTexture) override;
  SoundManager* GetSoundManager() override { return mSoundManager; }

  // As a dialog listener: dialog buttons become the application's own button ids.
  void DialogButtonPress(int theDialogId, int theButtonId) override;
  void DialogButtonDepress(int theDialogId, int theButtonId) override;

  // --- Small services (the object itself). ---
  std::wstring GetString(const std::string& theId, const std::wstring& theDefault);
  void SetString(const std::string& theId, const std::wstring& theValue);
  bool IsScreenSaver() const { return mIsScreenSaver; }
  // The time that passed so far is not caught up by updates.
  void ClearUpdateBacklog(bool relaxForASecond = false);
  platform::WindowHandle GetMainWindow() const { return mHWnd; }

  // --- Main loop (NimbAppBaseLoop.cpp). ---
  void UpdateTimeAccumulator();
  // Loading goes on now (a screen changed, a loading screen's worker runs): time the step
  // owes from now until a few frames more have been drawn is counted as loading, not play.
  void NoteLoading() { mLoadingUntilDrawCount = mDrawCount + kLoadingSettleDraws; }
  bool IsLoading() const { return mDrawCount < mLoadingUntilDrawCount; }
  // The game's steady play stepped in the stretch now running (a farm day's own update, no
  // screen change queued): outside loading, the stretch also counts in the steady-play
  // figures, so that they tell play's frames apart from a screen change's.
  void NoteSteadyPlay() { mSteadyPlayInStretch = true; }
  void ProcessSafeDeleteList();

  // --- Start-up and shut-down (NimbAppBaseStartup.cpp). ---
  // Ends the process with the code (static destructors run).
  [[noreturn]] void DoExit(int theCode);
  void RestoreDisplaySettings() {}
  void StartLoadingThread();
  void WaitForLoadingThread();

  // --- Messages (NimbAppBaseMessages.cpp). ---
  // The window procedure MakeWindow gives the main window (platform::SetWindowProc): it finds
  // the application in the window's user data. A layer above may replace the window's
  // procedure with its own and chain to this one. Answers the message's result.
  static intptr_t WndProc(platform::WindowHandle theWindow, uint32_t theMsg, uintptr_t wParam, intptr_t lParam);
  // Handles queued messages, all of them or only one; answers whether any remain.
  bool ProcessDeferredMessages(bool singleMessage);

  // --- Window (NimbAppBaseWindow.cpp). ---
  void ApplyFocusChange();
  void ClearKeyState();
  void Set3DAcceleration(bool is3D, bool reinit = true);
  int InitDDInterface();
  // Whether the display is expected to run in 3-D from the start: its OpenGL driver is loaded
  // ahead and its window made for OpenGL at once. Outside a demo, the mode MakeWindow makes
  // the first display in.
  bool LikelyStartsIn3D();
  // Init's sound: the sound manager over the output (opened ahead since the video started),
  // then the music interface.
  void MakeSoundManagerAndMusic();
  void SyncRefreshRate();
  void SetCursor(int theCursorNum) override;
  int GetCursor() const { return mCursorNum; }
  void EnableCustomCursors(bool enabled);
  const std::pair<int, int>& GetScreenOffset() const { return mScreenOffset; }

  // --- Command line (NimbAppBaseCommandLine.cpp). ---
  // The command line ParseCmdLine reads: program name first (set by main).
  void SetCommandLine(const std::string& theCmdLine) { mCmdLine = theCmdLine; }
  // Scans prefix + number + ".dmo" in the demo folder; the highest number, 0 when none.
  int NumberedDemoFiles(const std::string& thePrefix, int theKeepCount, bool deleteOldest);
  // Prefixes a relative demo file name with the demo folder.
  std::string MakeDemoPathAbsolute(const std::string& theName);
  bool ScreenSaverFilter(platform::WindowHandle theWindow, uint32_t theMsg, uintptr_t wParam, intptr_t lParam,
                         intptr_t& theResult);

  // --- Demos (NimbAppBaseDemo.cpp). ---
  bool ReadDemoBuffer(std::string& theError);
  // The same for the bytes of a demo file already in memory.
  bool ParseDemoFile(const std::string& theData, std::string& theError);
  void WriteDemoBuffer();
  void WriteDemoTimingBlock();
  bool ReadDemoTimingBlock();
  void ProcessDemo();
  void DemoSyncBuffer(Buffer* theBuffer);
  void DemoSyncString(std::string* theString);
  void TogglePlaybackVolume();
  // The player's "Jump To Time": a time before the end as colon-separated numbers
  // (hours:minutes:seconds, any number of parts); stored as "DemoJumpTime".
  void JumpToTime(const std::string& theTime);
  // The player's "Marker List": the markers still ahead with the time left after each, and
  // the update count each stands for.
  std::list<std::pair<std::wstring, int>> MarkerListLines();
  // Moves playback on to the update of a marker still ahead.
  void JumpToMarker(int theUpdateCount);
  // The player's dialogs (keys 'J' and 'L'), drawn with the widgets
  // (NimbAppBaseDemoDialogs.cpp). While one is shown the recording stands still and live
  // input works the dialog.
  void ShowJumpToTimeDialog();
  void ShowMarkerListDialog();
  bool PlayerDialogShown() const;
  // Reads the header of the next command and checks that it is of the kind its reader
  // expects; a mismatch means the recording and this run have parted, which stops playback.
  bool ReadDemoCommandOfKind(int theKind);
  // The start of an owner's recorded answer: its command, then the bit saying whether the
  // answer succeeded (or holds data). False when playback cannot go on (it has stopped).
  bool ReadDemoAnswer(int theKind, bool& theFlag);
  // The playback cannot go on (a damaged or foreign recording): it stops, with a message.
  void DemoPlaybackFailed(const std::string& theReason);
  // The recording's bytes from the read position on.
  int64_t DemoBytesLeft() const;

  // Reads a whole file into the buffer, taking part in demo recording and playback unless
  // noDemo is set (NimbAppBaseDemo.cpp).
  bool ReadFileToBuffer(const std::string& thePath, Buffer& theBuffer, bool noDemo = false);
  bool ReplayFileRead(const std::string& thePath, bool& ok, std::vector<uint8_t>& theData) override;
  void RecordFileRead(const std::string& thePath, bool ok, const std::vector<uint8_t>& theData) override;
  // HTTP results in the demo stream (NimbAppBaseHttp.cpp).
  bool IsPlayingBackDemo() const override;
  bool ReplayHTTPResult(int32_t theId, int& theResult, std::string& theContent) override;
  bool RecordHTTPResult(int32_t theId, int theResult, const std::string& theContent) override;

  // --- Media (NimbAppBaseMedia.cpp). ---
  void PurgeSharedImages();
  // A shared image by name and variant (letter case ignored); created tells whether the
  // entry is new. A name starting with '!' gives a new empty image for the caller to fill.
  SharedImageRef GetSharedImage(const std::string& theName, const std::string& theVariant = "",
                                bool* created = nullptr) override;
  // A new image holding the rectangle of the source (CopyImage: all of it).
  MemoryImage* CopyImageRegion(Image* theImage, const Rect& theRect);
  MemoryImage* CopyImage(Image* theImage) override;
  void SetClipboard(const std::string& theString) override;
  std::string GetClipboard() override;
  int GetMemoryUsageMB();
  int GetPeakMemoryUsageMB();
  int GetAvailablePhysicalMemoryMB();

  // --- Screenshots (NimbAppBaseScreenshot.cpp). ---
  // Saves the screen as the next numbered PNG in the screenshot folder.
  void TakeScreenshot();
  // Saves the screen as a PNG at the path; false when it could not be written.
  bool SaveScreenshot(const std::string& thePath);
  // The file the next screenshot goes to: folder + "image" + (largest number found + 1).
  static std::string NextScreenshotPath(const std::string& theFolder);
  // Writes every memory image with a thumbnail, and a page of their memory use, into the
  // dump folder.
  void DumpImages();
  // The 64 x 64 point-sampled thumbnail of the dump.
  static std::vector<uint32_t> DumpThumbnail(const uint32_t* theBits, int theWidth, int theHeight);

  // --- Developer keys and statistics overlays (NimbAppBaseDebug.cpp). ---
  void BuildStatisticsOverlay();
  void BuildMousePositionOverlay(int x, int y);
  void BuildDemoTimeOverlay();
  void ShowVideoStats();
  // The nine lines of the statistics panel.
  std::vector<std::string> StatisticsLines();
  // The overlays that are on, built before the frame and drawn over it.
  void BuildDebugOverlays();
  void DrawDebugOverlays();
  const DebugOverlays& GetDebugOverlays() const { return *mDebugOverlays; }

  // --- Dialogs (NimbAppBaseDialogs.cpp). ---
  void CheckScreenSaverIdle(uint32_t theTick);

  // --- Registry (NimbAppBaseRegistry.cpp). ---
  bool RegistryWriteString(const std::string& theValueName, const std::string& theString);
  bool RegistryWriteInteger(const std::string& theValueName, int theValue);
  bool RegistryWriteBoolean(const std::string& theValueName, bool theValue);
  bool RegistryReadInteger(const std::string& theValueName, int* theValue);
  bool RegistryReadBoolean(const std::string& theValueName, bool* theValue);
  bool RegistryReadCurrentUser(const std::string& theValueName, uint32_t* theType, uint8_t* theValue,
                               uint32_t* theLength);
  bool RegistryWrite(const std::string& theValueName, uint32_t theType, const uint8_t* theValue, uint32_t theLength);
  bool RegistryRead(const std::string& theValueName, uint32_t* theType, uint8_t* theValue, uint32_t* theLength,
                    const std::string& theRoot);
  // Where the registry lives (the user's store unless a test gives another).
  void SetRegistryStore(platform::RegistryStore* theStore) { mRegistryStore = theStore; }

  // --- Clock. ---
  void SetClock(AppClock* theClock) { mClock = theClock ? theClock : &SystemAppClock(); }
  uint32_t TimeGetTime() { return mClock->TimeGetTime(); }
  uint32_t GetTickCount() { return mClock->GetTickCount(); }
  // The main loop's waits; the stretch of work before each is counted (mBusiestMs).
  void Sleep(uint32_t ms);
  // Adds a steady-play stretch that just ended to mSteadyPlay.
  void NoteSteadyStretch(double busyMs, double cpuMs);

  // --- Members (public, as derived applications and the engine's other parts read them). ---
  uint32_t mRandSeed = 0;
  std::string mCompanyName;
  std::string mProductName = "Product";
  std::wstring mTitle = L"NimbApp";
  std::string mRegKey;
  std::string mChangeDirTo;
  int mPreferredX = -1;
  int mPreferredY = -1;
  int mWidth = 640;
  int mHeight = 480;
  int mWideScreenWidth = 0;
  int mWideScreenHeight = 0;
  bool mForceWideScreenCentering = false;
  int mDesktopWidth = 0;
  int mDesktopHeight = 0;
  int mFullScreenBits = 32;
  double mMusicVolume = 0.85;
  double mSfxVolume = 0.85;
  double mDemoMusicVolume = 0;
  double mDemoSfxVolume = 0;
  // What the playback volume toggle silenced, so that only that is put back.
  bool mDemoMusicMuted = false;
  bool mDemoSfxMuted = false;
  bool mNoSoundNeeded = false;
  bool mUseSecondMusicLibrary = false;
  bool mCmdLineParsed = false;
  bool mAllowExtendedChars = true;
  std::unique_ptr<platform::SingleInstanceLock> mMutex;
  bool mOnlyAllowOneCopyToRun = true;
  uint32_t mNotifyGameMessage = 0;
  uint8_t mSaturationTable[512];
  WidgetManager* mWidgetManager = nullptr;
  std::map<int, Dialog*> mDialogMap;
  std::list<Dialog*> mDialogList;
  std::thread::id mPrimaryThreadId;
  bool mCrashed = false;
  std::atomic<bool> mShutdown{false};
  bool mExitToTop = false;  // leave the update loop
  bool mIsWindowed = true;
  bool mIsPhysWindowed = true;
  bool mFullScreenWindow = false;  // full screen by changing the desktop mode
  bool mTriedColorDepthFallback = false;
  bool mTriedFullScreenFallback = false;
  bool mInitialized = false;
  uint32_t mLoadTick = 0;
  platform::WindowHandle mHWnd = platform::kNoWindow;
  platform::WindowHandle mInvisHWnd = platform::kNoWindow;
  bool mIsScreenSaver = false;
  bool mAllowMonitorPowersave = true;
  std::deque<platform::MessageRecord> mDeferredMessages;
  bool mNoDefer = false;  // ignore input (a system dialog is up)
  bool mAllowPageFlipping = true;
  bool mTabletPC = false;
  DDInterface* mDDInterface = nullptr;
  bool mAlphaDisabled = false;
  MusicInterface* mMusicInterface = nullptr;
  bool mReadFromRegistry = false;
  std::string mProductVersion;
  std::shared_ptr<Image> mCursorImages[kNumCursors];
  platform::CursorHandle mOverrideCursor = nullptr;
  bool mIsOpeningURL = false;
  bool mShutdownOnURLOpen = false;
  std::string mOpeningURL;
  uint32_t mOpeningURLTime = 0;
  uint32_t mLastTimerTime = 0;
  uint32_t mTimerRunStart = 0;
  int mMuteCount = 0;
  int mAutoMuteCount = 0;
  bool mMuteOnLostFocus = true;
  bool mDemoMute = false;  // muted by fast-forward
  std::set<MemoryImage*> mMemoryImageSet;
  std::map<std::pair<std::string, std::string>, SharedImage> mSharedImageMap;
  // Guards the memory image set and the shared image map (images are made on the loading
  // thread too). The display lock of the original; it lives here until the display owns it.
  std::recursive_mutex mDisplayLock;
  std::atomic<bool> mCleanSharedImages{false};  // set by whichever thread drops the last reference
  bool mStartingUp = false;                     // see SetStartingUp
  int mNonDrawCount = 0;  // updates since draw
  int mFrameTime = 10;
  int mUpdateAppStepTime = 0;  // update step (ms)
  bool mVariableTimeStep = false;
  bool mIsDrawing = false;
  bool mVSyncHold = false;
  bool mHasPendingDraw = true;  // updated since draw
  double mPendingUpdatesAcc = 0;
  double mUpdateFTimeAcc = 0;  // time accumulator (ms)
  uint32_t mLastTimeCheck = 0;  // accumulator tick
  uint32_t mLastModeChangeTick = 0;
  uint32_t mLastInputTick = 0;
  bool mAllowSleep = false;
  int mSleepCount = 0;
  int mDrawCount = 0;
  int mUpdateCount = 0;
  // How the fixed step kept up: updates run one after another without a draw between them
  // (catching up on time owed), and the milliseconds of updates given up at the accumulator's
  // cap (time the game fell behind and never made good). Counted apart while loading (see
  // NoteLoading), so that the play figures show whether the step falls behind in play alone.
  int mCaughtUpUpdates = 0;
  double mDroppedUpdateMs = 0;
  int mLoadingCaughtUpUpdates = 0;
  double mLoadingDroppedUpdateMs = 0;
  // The longest stretch of work between two waits of the running loop (one frame's updates,
  // draw and present while the step keeps up), in milliseconds of the monotonic clock, loading
  // apart, and how many stretches outside loading were longer than the update period. The same
  // in the main thread's processor time: on a busy machine a stretch also waits for a core,
  // which the clock counts and the processor time does not.
  double mBusiestMs = 0;
  double mLoadingBusiestMs = 0;
  int mBusyOverPeriod = 0;
  double mBusySinceMs = -1;  // where the stretch now running began; below 0: none yet
  double mBusiestCpuMs = 0;
  double mLoadingBusiestCpuMs = 0;
  int mBusyCpuOverPeriod = 0;
  double mBusyCpuSinceMs = 0;  // the thread's processor time when the stretch began
  // The stretches outside loading in which NoteSteadyPlay was called: how many, the busiest in
  // wall and processor time, how many were longer than the update period, and the updates
  // caught up and milliseconds dropped within them.
  struct SteadyPlayFigures {
    int stretches = 0;
    double busiestMs = 0;
    double busiestCpuMs = 0;
    int overPeriod = 0;
    int cpuOverPeriod = 0;
    int caughtUpUpdates = 0;
    double droppedUpdateMs = 0;
  };
  SteadyPlayFigures mSteadyPlay;
  bool mSteadyPlayInStretch = false;
  // The play totals when the stretch began, so that a steady stretch takes its own share.
  int mStretchCaughtUpBefore = 0;
  double mStretchDroppedBefore = 0;
  // Loading lasts until this many frames have been drawn.
  int mLoadingUntilDrawCount = 0;
  // The first frames of a screen still belong to loading it.
  static constexpr int kLoadingSettleDraws = 3;
  int mUpdateAppState = 0;
  int mUpdateAppDepth = 0;
  double mUpdateMultiplier = 1.0;
  bool mPaused = false;
  int mFastForwardToUpdateNum = 0;
  bool mFastForwardToMarker = false;  // to the end
  bool mFastForwardStep = false;      // draw now
  uint32_t mLastDrawTick = 0;
  uint32_t mNextDrawTick = 0;
  int mStepMode = 0;
  int mCursorWidth = 64;
  int mCursorHeight = 64;
  int mCursorNum = 0;
  SoundManager* mSoundManager = nullptr;
  platform::CursorHandle mHandCursor = nullptr;
  platform::CursorHandle mDraggingCursor = nullptr;
  std::set<std::pair<int, Widget*>> mSafeDeleteList;
  bool mMouseIn = false;
  bool mRunning = false;  // in the main loop
  bool mActive = true;
  bool mMinimized = false;
  bool mPhysMinimized = false;
  bool mForbidRestore = false;
  bool mHasFocus = false;
  int mDrawTime = 0;
  bool mShowFPS = false;
  int mShowFPSMode = 0;
  int mScreenBltTime = 0;
  bool mAutoStartLoadingThread = true;
  // The loop starts once the loading thread has ended: a run that must repeat itself update for
  // update (a scripted player's) cannot let the thread's pace decide at which update its end
  // is taken, or how many of the loop's passes yield to it.
  bool mLoadingThreadEndsBeforeLoop = false;
  bool mLoadingThreadStarted = false;
  std::atomic<bool> mLoadingThreadCompleted{false};
  bool mLoaded = false;  // loading handed over
  bool mLoadingThreadRunning = false;
  std::atomic<bool> mShutdownRequested{false};
  bool mCursorThreadRunning = false;
  bool mSysCursor = true;
  bool mCustomCursorsEnabled = false;
  bool mCustomCursorDirty = false;  // force redraw
  // The 3-D display draws the image cursor into its kept frame: where it lies there (in the
  // widget manager's coordinates), to be drawn over by the next frame.
  bool mCursorInFrame = false;
  Rect mCursorFrameArea;
  // What the widgets drew into the screen image since the frame last shown: all that a frame
  // sent in parts must hold.
  DirtyRects mUnshownParts;
  int mNumLoadingThreadTasks = 0;
  int mCompletedLoadingThreadTasks = 0;
  bool mRecordingDemoBuffer = false;
  bool mPlayingDemoBuffer = false;
  bool mManualShutdown = false;  // the window was closed during playback
  int mExitStatus = 0;           // the program's exit status: 1 after a failure that ended the run
  std::string mDemoPrefix = "nimbapp";
  std::string mDemoFileName = "nimbapp.dmo";
  Buffer mDemoBuffer;
  int mDemoLength = 0;  // end update
  int mLastDemoMouseX = 0;
  int mLastDemoMouseY = 0;
  int mLastDemoUpdateCnt = 0;  // command update
  bool mDemoNeedsCommand = true;
  bool mDemoIsShortCmd = false;
  int mDemoCmdNum = 0;
  bool mDemoLoadingComplete = false;
  // The recording holds no further complete command (playback input has ended).
  bool mDemoEnded = false;
  bool mWireframe = false;
  int mDrawStatTriangles = 0, mDrawStatCalls = 0;
  float mDrawStatTexels = 0, mDrawStatPixels = 0;
  int mMaxDrawStatTriangles = 0, mMaxDrawStatCalls = 0;
  float mMaxDrawStatTexels = 0, mMaxDrawStatPixels = 0;
  int mDrawStatCountdown = 100;
  std::list<std::pair<std::string, int>> mDemoMarkerList;
  bool mDebugKeysEnabled = false;
  bool mEnableMaximizeButton = false;
  bool mCtrlDown = false;
  bool mAltDown = false;
  int mSyncRefreshRate = 100;
  bool mVSyncUpdates = false;
  bool mVSyncBroken = false;
  int mVSyncBrokenCount = 0;
  uint32_t mVSyncBrokenTestStartTick = 0;
  uint32_t mVSyncBrokenTestUpdates = 0;
  bool mWaitForVSync = false;
  bool mSoftVSyncWait = false;  // windowed refresh sleep
  bool mUserChanged3DSetting = false;
  bool mIs3DPreferred = false;
  bool mGLDriverLoadedAhead = false;  // Init started loading the OpenGL driver for a 3-D start
  bool mStretchToAspect = false;
  int mScreenBoundsX = 0, mScreenBoundsY = 0, mScreenBoundsWidth = 0, mScreenBoundsHeight = 0;
  bool mAspectCorrect = false;
  Ratio mAspect{4, 3};
  std::map<std::string, std::wstring> mStringTable;
  ResourceManager* mResourceManager = nullptr;
  int mSavedWidth = 0;
  int mSavedHeight = 0;
  std::pair<int, int> mScreenOffset{0, 0};
  // The per-user folder for demos and screenshots (ends with '/'), set by Init.
  std::string mAppDataFolder;
  std::string mCmdLine;

 protected:
  // The steps of one fixed-step Process pass.
  // Plays a demo forward to its target update without drawing each one; true when the pass
  // ends here.
  bool FastForwardDemo(float perFrame);
  // The update that ends the pass's wait, then the further ones the refresh rate owes and the
  // fraction of the next (countsUndrawn: they count toward the updates between draws).
  void RunOwedUpdates(float perFrame, bool countsUndrawn);
  // Whether the first update of a pass is due, and the check that the display refresh really
  // throttles updates tied to it.
  bool FirstUpdateIsDue(bool vsync, double period) const;
  void CheckVSyncThrottles(uint32_t now);
  // Nothing was due: draws what is pending or sleeps until the next update; false when a
  // sleep was needed but not allowed. *slept receives the milliseconds slept.
  bool DrawOrWait(double period, bool allowSleep, int* slept);
  // While a loading thread runs the main thread yields it about twice its own work; false
  // when a sleep was needed but not allowed.
  bool YieldToLoadingThread(uint32_t start, int slept, bool allowSleep);

  // Queues a message unless the queue's rules drop it; answers whether it was queued.
  bool QueueDeferredMessage(platform::WindowHandle theWindow, uint32_t theMsg, uintptr_t wParam, intptr_t lParam);
  // The application's part of the window procedure, one function per message kind.
  intptr_t WindowMessage(const platform::MessageRecord& theMsg);
  intptr_t OnSizeMessage(const platform::MessageRecord& theMsg);
  intptr_t OnActivateAppMessage(const platform::MessageRecord& theMsg);
  intptr_t OnPaintMessage(const platform::MessageRecord& theMsg);
  intptr_t OnSysCommandMessage(const platform::MessageRecord& theMsg);
  // Input is queued for the update cycle's fixed point (unless input is ignored).
  intptr_t QueueInputMessage(const platform::MessageRecord& theMsg);
  // What is left to the system, after the notice of another instance.
  intptr_t DefaultWindowMessage(const platform::MessageRecord& theMsg);
  // The main window, or the invisible one when it exists.
  bool IsAppWindow(platform::WindowHandle theWindow) const;

  // A queued message (mouse positions in drawing-area coordinates) or one played back from a
  // demo, one handler per kind.
  void HandleDeferredMessage(const platform::MessageRecord& theMsg);
  void DispatchToWidgets(const platform::MessageRecord& theMsg);
  void HandleKeyUp(const platform::MessageRecord& theMsg);
  void HandleChar(const platform::MessageRecord& theMsg);
  void HandleKeyDown(const platform::MessageRecord& theMsg);
  // Alt+Enter, Ctrl+Alt+Enter, Ctrl+Alt+D and the developer keys; true when the key was used.
  bool HandleShortcutKey(int theKey, bool isSystemKey);
  void HandleTimer(const platform::MessageRecord& theMsg);
  void HandleMouseWheel(const platform::MessageRecord& theMsg);
  void HandleMove(const platform::MessageRecord& theMsg);
  void HandleSize(const platform::MessageRecord& theMsg);
  void HandleColorChange(const platform::MessageRecord& theMsg);
  void HandleActivateApp(const platform::MessageRecord& theMsg);
  void HandleClose(const platform::MessageRecord& theMsg);
  void HandleMouse(const platform::MessageRecord& theMsg);
  // The pointer came into or left the drawing area (found by the timer, or played back).
  void MouseEnteredWindow();
  void MouseLeftWindow(int x, int y);

  // The demo's command stream (NimbAppBaseDemoCommands.cpp).
  void RecordDeferredMessage(const platform::MessageRecord& theMsg);
  // The update delta, form bit and kind that begin every command.
  void WriteDemoCommandHeader(bool shortForm, int theKind);
  // A long command without payload.
  void RecordDemoCommand(int theKind);
  void RecordVideoData();
  void ProcessDemoCommand();
  // The player's dialogs: the dialog with its field above the buttons; the close after an
  // answer, at a fixed point; a button of one (true when it was one of theirs).
  Dialog* OpenPlayerDialog(int theDialogId, const std::wstring& theTitle, int theButtonMode,
                           const std::wstring& theFooter, int theFieldHeight);
  void ClosePlayerDialogWhenAnswered();
  void ClosePlayerDialog();
  bool PlayerDialogButton(int theDialogId, int theButtonId);
  // Where the player's own settings ("DemoJumpTime") live, read and written unrecorded.
  std::string DemoSettingsKey() const;
  // Reads a command's payload; true when it was input, made into the message it came from.
  bool DecodeDemoCommand(bool shortForm, int theKind, platform::MessageRecord& theMsg);
  // A mouse message at the demo mouse position, taking the button command that follows it.
  bool DecodeMouseMessage(platform::MessageRecord& theMsg);
  void DemoPlayerKey(wchar_t theChar);
  bool ReadDemoBytes(Buffer& theTarget, int64_t theCount);
  // Mouse position in the main window's client area, remapped to the drawing area.
  void ClientMousePosition(int& x, int& y, bool& over);
  void CreateCursors();
  std::string Narrow(const std::wstring& theText);

  AppClock* mClock = &SystemAppClock();
  platform::RegistryStore* mRegistryStore = nullptr;
  std::thread mLoadingThread;
  uint32_t mLastFastForwardDrawTick = 0;
  bool mHaveFastForwardDrawTick = false;
  uint32_t mLastIdleCheckTick = 0;
  std::unique_ptr<DemoPlayerDialog, DemoPlayerDialogDeleter> mPlayerDialog;
  std::unique_ptr<DebugOverlays> mDebugOverlays = std::make_unique<DebugOverlays>();
};

}  // namespace Nimb
