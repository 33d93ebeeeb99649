/*
 * Gathers window events, notices from other copies of the program and timers into one message
 * queue, and hands each message to its window's procedure. PeekMessage refills the queue only once
 * it is empty: Fill translates the SDL events, polls the translator and the notices, then
 * addresses what was added. Timers get a turn if that yields nothing. All functions share the one
 * PumpState without a lock, so they belong on one thread.
 */
#include "platform/MessagePump.h"

#include <SDL.h>

#include <cctype>
#include <deque>
#include <map>
#include <vector>

#include "platform/EventTranslator.h"
#include "platform/SingleInstance.h"
#include "platform/Time.h"
#include "platform/Window.h"

namespace platform {

namespace {

struct Timer {
  WindowHandle window;
  uintptr_t id;
  uint32_t period;
  // Tick count of the last WM_TIMER, or of the SetTimer call before the first one.
  uint32_t last;
};

// How often the pump asks whether another copy of the program sent a notice. Each ask is a
// system call, and the main loop pumps several times in each frame; a notice that only raises
// the window may well wait this long.
constexpr uint32_t kNoticePollMs = 100;

struct PumpState {
  std::deque<MessageRecord> queue;
  EventTranslator translator;
  std::vector<Timer> timers;
  std::map<std::string, uint32_t> registered;  // lower-case name -> number
  std::vector<std::string> names;              // number - 0xC000 -> name as first given
  WindowHandle primary = kNoWindow;
  bool noticesAsked = false;
  uint32_t noticesAskedAt = 0;
};

PumpState& State() {
  static PumpState state;
  return state;
}

std::string Lower(const std::string& s) {
  std::string out(s);
  // tolower is undefined for negative values, which a plain char above 127 may be.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Messages without a window of their own go to the primary window; without one they are
// dropped, as nobody could receive them.
void AddressNew(std::deque<MessageRecord>& queue, size_t from) {
  // Looks only at entries from index "from" on. After an erase the next message has moved into
  // place i, so the index stays.
  PumpState& s = State();
  for (size_t i = from; i < queue.size();) {
    MessageRecord& m = queue[i];
    if (m.window == kNoWindow || m.window == HWND_BROADCAST) {
      if (s.primary == kNoWindow) {
        queue.erase(queue.begin() + static_cast<long>(i));
        continue;
      }
      m.window = s.primary;
    }
    ++i;
  }
}

void Fill() {
  PumpState& s = State();
  // Marks where the new messages begin, so that AddressNew leaves older ones alone.
  size_t before = s.queue.size();
  uint32_t now = TickCountMs();
  if (SDL_WasInit(SDL_INIT_VIDEO)) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) s.translator.Translate(event, now, s.queue);
  }
  s.translator.Poll(now, s.queue);
  // Unsigned subtraction survives the tick count's wrap: asked at 0xFFFFFFF0 and now 20 gives 36
  // ms. The flag makes the first ask happen at once.
  if (!s.noticesAsked || now - s.noticesAskedAt >= kNoticePollMs) {
    s.noticesAsked = true;
    s.noticesAskedAt = now;
    PollInstanceNotices(s.queue);
  }
  AddressNew(s.queue, before);
}

}  // namespace

bool PeekMessage(MessageRecord& out) {
  PumpState& s = State();
  if (s.queue.empty()) Fill();
  if (s.queue.empty()) {
    // Timers speak only when nothing else waits, one at a time.
    uint32_t now = TickCountMs();
    for (Timer& t : s.timers) {
      if (now - t.last >= t.period) {
        // Counting restarts from now, so missed periods are not made up: a 16 ms timer looked at
        // after 100 ms sends one message, not six.
        t.last = now;
        MessageRecord m;
        m.window = t.window;
        m.message = WM_TIMER;
        m.wParam = t.id;
        s.queue.push_back(m);
        break;
      }
    }
  }
  if (s.queue.empty()) return false;
  out = s.queue.front();
  s.queue.pop_front();
  return true;
}

void PostMessage(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
  PumpState& s = State();
  // A broadcast reaches other copies by name, because registered numbers are handed out separately
  // in each process. A message without a registered name stays in this one, where the primary
  // window, if there is one, receives it.
  if (window == HWND_BROADCAST) {
    std::string name = RegisteredMessageName(message);
    if (!name.empty()) SendInstanceNotice(name, wParam, lParam);
    if (s.primary == kNoWindow) return;
    window = s.primary;
  }
  MessageRecord m;
  m.window = window;
  m.message = message;
  m.wParam = wParam;
  m.lParam = lParam;
  s.queue.push_back(m);
}

// Registered messages and the primary window are kept, so numbers handed out earlier stay valid.
void ResetMessageQueue() {
  PumpState& s = State();
  s.queue.clear();
  s.timers.clear();
  s.translator = EventTranslator();
  s.noticesAsked = false;
}

uint32_t RegisterWindowMessage(const std::string& name) {
  PumpState& s = State();
  std::string key = Lower(name);
  auto it = s.registered.find(key);
  if (it != s.registered.end()) return it->second;
  // The number is the name's index in names plus the base, so names may only grow at its end. The
  // first spelling is kept, and later ones differing in case get the same number.
  uint32_t id = kFirstRegisteredMessage + static_cast<uint32_t>(s.names.size());
  s.registered[key] = id;
  s.names.push_back(name);
  return id;
}

std::string RegisteredMessageName(uint32_t message) {
  PumpState& s = State();
  // Checked first, because the unsigned subtraction below would wrap.
  if (message < kFirstRegisteredMessage) return std::string();
  size_t index = message - kFirstRegisteredMessage;
  return index < s.names.size() ? s.names[index] : std::string();
}

void SetTimer(WindowHandle window, uintptr_t id, uint32_t periodMs) {
  PumpState& s = State();
  // Window and id together identify a timer; setting it again changes the period and restarts the
  // count.
  for (Timer& t : s.timers) {
    if (t.window == window && t.id == id) {
      t.period = periodMs;
      t.last = TickCountMs();
      return;
    }
  }
  s.timers.push_back(Timer{window, id, periodMs, TickCountMs()});
}

// Stops future ticks; a WM_TIMER already queued is still delivered. An unknown pair is ignored.
void KillTimer(WindowHandle window, uintptr_t id) {
  auto& timers = State().timers;
  for (size_t i = 0; i < timers.size(); ++i) {
    if (timers[i].window == window && timers[i].id == id) {
      timers.erase(timers.begin() + static_cast<long>(i));
      return;
    }
  }
}

void TrackMouseEvent(WindowHandle window, uint32_t flags, uint32_t hoverTime) {
  State().translator.TrackMouse(window, flags, hoverTime, TickCountMs());
}

void PointerPosition(WindowHandle window, int& x, int& y, bool& over) {
  State().translator.PointerPosition(window, x, y, over);
}

intptr_t DefWindowProc(const MessageRecord& message) {
  // Alt+F4 becomes a queued WM_CLOSE, so the window's own procedure sees it on a later dispatch.
  if (message.message == WM_SYSKEYDOWN && message.wParam == static_cast<uintptr_t>(VK_F4)) {
    PostMessage(message.window, WM_CLOSE, 0, 0);
  }
  return 0;
}

intptr_t DispatchMessage(const MessageRecord& message) {
  WindowProc proc = GetWindowProc(message.window);
  // A window without a procedure still gets the default handling.
  if (!proc) return DefWindowProc(message);
  return proc(message.window, message.message, message.wParam, message.lParam);
}

void SetPrimaryWindow(WindowHandle window) { State().primary = window; }

WindowHandle PrimaryWindow() { return State().primary; }

}  // namespace platform
