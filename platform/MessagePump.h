#pragma once
// The message queue of the main thread: SDL events translated into window messages, messages
// posted by the program itself, window timers, and notices from other instances. Main thread
// only.
#include <cstdint>
#include <string>

#include "platform/WinMessages.h"

namespace platform {

// Takes the next message, pumping SDL (when its video is up) and the other sources first when
// nothing is waiting; other instances' notices are asked for at most every 100 ms. False when
// the queue is empty.
bool PeekMessage(MessageRecord& out);

// Appends a message to the queue. A registered message addressed to HWND_BROADCAST also goes
// to the other running instances of the program (see SingleInstance.h).
void PostMessage(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam);

// Drops every waiting message and timer (tests, and a fresh start after the video is closed).
void ResetMessageQueue();

// The same number for the same name (case ignored) for the life of the process, from 0xC000 up.
uint32_t RegisterWindowMessage(const std::string& name);
// The name a number was registered under; empty for other numbers.
std::string RegisteredMessageName(uint32_t message);

// A WM_TIMER for the window with this id every period ms, delivered when nothing else waits.
void SetTimer(WindowHandle window, uintptr_t id, uint32_t periodMs);
void KillTimer(WindowHandle window, uintptr_t id);

// Mouse tracking (TME_* flags) for hover and leave notifications, as the original's request.
void TrackMouseEvent(WindowHandle window, uint32_t flags, uint32_t hoverTime);

// The pointer as the events taken so far left it (see EventTranslator::PointerPosition).
void PointerPosition(WindowHandle window, int& x, int& y, bool& over);

// What a window procedure returns for messages it leaves to the system: Alt+F4 asks to close
// the window; everything else is accepted and ignored.
intptr_t DefWindowProc(const MessageRecord& message);

// Hands the message to its window's procedure (see SetWindowProc in Window.h) and answers
// its result; a window without one gets DefWindowProc.
intptr_t DispatchMessage(const MessageRecord& message);

// The window that messages not aimed at a particular window (a display change, an outside
// close request, another instance's notice) are given to.
void SetPrimaryWindow(WindowHandle window);
WindowHandle PrimaryWindow();

}  // namespace platform
