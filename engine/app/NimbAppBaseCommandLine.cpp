// The command line switches and the screen-saver mode's message filter.
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <set>
#include <vector>

#include "engine/app/NimbAppBase.h"
#include "platform/CoreFiles.h"
#include "platform/MessagePump.h"
#include "platform/Text.h"
#include "platform/Window.h"

namespace Nimb {

using namespace platform;

namespace {

// What ScreenSaverFilter remembers between messages. closing stays set once a close has been
// posted, until ResetScreenSaverFilter starts over.
struct ScreenSaverFilterState {
  bool closing = false;
  bool initialized = false;
  int lastMouseX = 0;
  int lastMouseY = 0;
  int moveCount = 0;
};

ScreenSaverFilterState& SaverState() {
  static ScreenSaverFilterState state;
  return state;
}

// When the last monitor power command came (the window procedure notes it).
uint32_t gLastMonitorPowerTick = 0;
// Kept apart from the tick because 0 is itself a valid tick and could not mean "none yet".
bool gHaveMonitorPowerTick = false;

// Ignores case, so "A.DMO" passes. The unsigned char cast matters because tolower is undefined for
// negative char values.
bool EndsWithDmo(const std::string& name) {
  if (name.size() < 4) return false;
  std::string tail = name.substr(name.size() - 4);
  for (char& c : tail) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return tail == ".dmo";
}

// A switch's number as atoi reads it, but held to the int range instead of overflowing.
int ClampedNumber(const std::string& text) {
  // strtoll stops at its own limits on overflow and gives 0 when there is no number, so
  // "99999999999" ends up as 2147483647 and an empty value as 0.
  const long long value = std::strtoll(text.c_str(), nullptr, 10);
  return static_cast<int>(std::clamp<long long>(value, std::numeric_limits<int>::min(),
                                                std::numeric_limits<int>::max()));
}

}  // namespace

void NoteMonitorPowerCommand(uint32_t theTick) {
  gLastMonitorPowerTick = theTick;
  gHaveMonitorPowerTick = true;
}

void ResetScreenSaverFilter() {
  SaverState() = ScreenSaverFilterState();
  gLastMonitorPowerTick = 0;
  gHaveMonitorPowerTick = false;
}

// Drops the program's own path, which may hold spaces when quoted, and passes on what follows the
// next space. An unclosed quote means no switches are read, but the line still counts as parsed.
void NimbAppBase::ParseCmdLine() {
  const std::string& line = mCmdLine;
  size_t start = 0;
  bool parse = true;
  if (!line.empty() && line[0] == '"') {
    size_t close = line.find('"', 1);
    if (close == std::string::npos) parse = false;
    else start = close + 1;
  }
  if (parse) {
    size_t space = line.find(' ', start);
    if (space != std::string::npos) ParseCommandLine(line.substr(space + 1));
  }
  mCmdLineParsed = true;
}

// Splits into name and value one character at a time. Quotes are dropped but protect spaces:
// -demofile="a b.dmo" gives the name -demofile and the value a b.dmo, handed over at the closing
// quote.
void NimbAppBase::ParseCommandLine(const std::string& theCmdLine) {
  std::string name, value;
  bool inQuotes = false;
  bool seenEquals = false;
  for (size_t i = 0; i < theCmdLine.size(); ++i) {
    char c = theCmdLine[i];
    bool end = false;
    if (c == '"') {
      inQuotes = !inQuotes;
      if (!inQuotes) end = true;
    } else if (c == ' ' && !inQuotes) {
      end = true;
    } else if (c == '=') {
      seenEquals = true;
    } else if (seenEquals) {
      value += c;
    } else {
      name += c;
    }
    // The last switch has no space after it, so the end of the text must close it.
    if (i + 1 == theCmdLine.size()) end = true;
    // The empty-name test lets repeated spaces, or the space after a closing quote, pass without a
    // call.
    if (end && !name.empty()) {
      HandleCmdLineParam(name, value);
      name.clear();
      value.clear();
      seenEquals = false;
    }
  }
}

// Switches take effect in the order given, so of -play and -record the later one wins. -recnum
// picks a file name but does not itself turn recording on.
void NimbAppBase::HandleCmdLineParam(const std::string& theParamName, const std::string& theParamValue) {
  if (theParamName == "-play") {
    mPlayingDemoBuffer = true;
    mRecordingDemoBuffer = false;
  } else if (theParamName == "-record") {
    mRecordingDemoBuffer = true;
    mPlayingDemoBuffer = false;
  } else if (theParamName == "-demofile") {
    mDemoFileName = MakeDemoPathAbsolute(theParamValue);
  } else if (theParamName == "-recnum") {
    int keep = ClampedNumber(theParamValue);
    // A missing, unreadable or non-positive count falls back to keeping five.
    if (keep < 1) keep = 5;
    // In 64 bits: a file numbered with the largest int still gets a successor.
    int64_t number = static_cast<int64_t>(NumberedDemoFiles(mDemoPrefix, keep, true)) + 1;
    mDemoFileName = MakeDemoPathAbsolute(mDemoPrefix + std::to_string(number) + ".dmo");
  } else if (theParamName == "-playnum") {
    // -playnum counts back from the newest, starting at 1: with 12 as the highest number,
    // -playnum=3 gives back = 2 and plays number 10. The subtraction is done in 64 bits so the
    // smallest int cannot overflow.
    int back = static_cast<int>(std::max<int64_t>(static_cast<int64_t>(ClampedNumber(theParamValue)) - 1, 0));
    // With deletion off the keep count is not looked at, so passing back here has no effect.
    int64_t highest = NumberedDemoFiles(mDemoPrefix, back, false);
    // Played from the same folder that -recnum records into.
    mDemoFileName = MakeDemoPathAbsolute(mDemoPrefix + std::to_string(highest - back) + ".dmo");
    mRecordingDemoBuffer = false;
    mPlayingDemoBuffer = true;
#ifndef NDEBUG
  } else if (theParamName == "-crash") {
    // Exercises the crash handler; only developers' builds know this switch.
    std::raise(SIGSEGV);
#endif
  } else if (theParamName == "-screensaver") {
    mIsScreenSaver = true;
  } else if (theParamName == "-changedir") {
    mChangeDirTo = theParamValue;
  } else {
    Popup(GetString("INVALID_COMMANDLINE_PARAM", L"Invalid command line parameter: ") + CodePageToWide(theParamName));
    // A run that cannot start as asked is a failure to whoever started it.
    DoExit(1);
  }
}

// Returns the highest number in use, or 0 when the folder cannot be listed or nothing matches.
// With deleteOldest it removes at most the lowest one: keeping 5 with 3 to 7 present deletes 3 and
// returns 7, so recording 8 makes five again.
int NimbAppBase::NumberedDemoFiles(const std::string& thePrefix, int theKeepCount, bool deleteOldest) {
  // Numbered recordings live where -recnum writes them: the application-data folder.
  std::string folder = mAppDataFolder.empty() ? std::string("./") : mAppDataFolder;
  std::vector<platform::FolderEntry> entries;
  if (!platform::ListFolder(folder, &entries)) return 0;
  // Sorted and free of duplicates, so the first is the oldest and the last the newest.
  std::set<int> numbers;
  for (const platform::FolderEntry& entry : entries) {
    const std::string& name = entry.name;
    if (name.compare(0, thePrefix.size(), thePrefix) != 0 || !EndsWithDmo(name)) continue;
    // The number right after the prefix, as a runtime scan reads it; one that does not fit
    // an int names no file of ours.
    const char* digits = name.c_str() + thePrefix.size();
    char* end = nullptr;
    // strtoll reports overflow through errno but does not clear it on success, so a stale ERANGE
    // would reject a good name.
    errno = 0;
    const long long number = std::strtoll(digits, &end, 10);
    if (end == digits || errno == ERANGE || number < std::numeric_limits<int>::min() ||
        number > std::numeric_limits<int>::max()) {
      continue;
    }
    numbers.insert(static_cast<int>(number));
  }
  if (numbers.empty()) return 0;
  if (deleteOldest && static_cast<int>(numbers.size()) >= theKeepCount) {
    // Joined without a separator, so mAppDataFolder has to end in one.
    std::string oldest = folder + thePrefix + std::to_string(*numbers.begin()) + ".dmo";
    platform::DeleteFile(oldest);
  }
  return *numbers.rbegin();
}

// True means the message is swallowed and theResult is set; false lets it go on, with theResult
// untouched.
bool NimbAppBase::ScreenSaverFilter(WindowHandle theWindow, uint32_t theMsg, uintptr_t wParam, intptr_t lParam,
                                    intptr_t& theResult) {
  ScreenSaverFilterState& s = SaverState();
  // The WM_CLOSE posted below comes back through here; without this test it would be posted again
  // each time.
  if (s.closing) return false;
  if (!s.initialized) {
    s.initialized = true;
    int x = 0, y = 0;
    bool over = false;
    // Gives the first WM_MOUSEMOVE a position to compare with, so a pointer at rest is not counted
    // as moved.
    if (GetPointerPosition(theWindow, x, y, over)) s.lastMouseX = x, s.lastMouseY = y;
  }
  bool endCheck = false;
  switch (theMsg) {
    case WM_SYSCOMMAND: {
      // Windows uses the low four bits of a system command itself, so they are masked off before
      // comparing.
      uintptr_t command = wParam & 0xFFF0;
      if (command == SC_SCREENSAVE || command == SC_CLOSE || command == SC_NEXTWINDOW || command == SC_PREVWINDOW) {
        theResult = 0;
        return true;
      }
      return false;
    }
    case WM_MOUSEMOVE: {
      int x = LowWordSigned(lParam), y = HighWordSigned(lParam);
      if (x != s.lastMouseX || y != s.lastMouseY) {
        s.lastMouseX = x, s.lastMouseY = y;
        s.moveCount++;
      }
      // Three changes of position are forgiven; the fourth goes on to end the run. The count is
      // not cleared by a pause.
      if (s.moveCount <= 3) {
        theResult = 0;
        return true;
      }
      endCheck = true;
      break;
    }
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_CLOSE:
      endCheck = true;
      break;
    case WM_ACTIVATE:
    case WM_NCACTIVATE:
    case WM_ACTIVATEAPP:
      // Nonzero means the window or program is gaining activation; losing it is what can end the
      // run.
      if (wParam != 0) return false;
      endCheck = true;
      break;
    default:
      return false;
  }
  if (!endCheck) return false;
  if (mHWnd != kNoWindow && theWindow != mHWnd) return false;
  // The unsigned difference stays right when the tick counter wraps: from 0xFFFFFF00 to 0x100 is
  // 512 ms. Keys and mouse buttons are not excused during this second.
  if (gHaveMonitorPowerTick && GetTickCount() - gLastMonitorPowerTick < 1000) {
    // Waking the display causes these; they are not the user.
    if (theMsg == WM_ACTIVATE || theMsg == WM_CLOSE || theMsg == WM_NCACTIVATE || theMsg == WM_MOUSEMOVE ||
        theMsg == WM_ACTIVATEAPP) {
      return false;
    }
  }
  // No screen-saver password exists here: any activity ends the run.
  s.closing = true;
  PostMessage(theWindow, WM_CLOSE, 0, 0);
  return false;
}

}  // namespace Nimb
