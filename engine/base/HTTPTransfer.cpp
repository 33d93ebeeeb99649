/*
 * Runs one HTTP exchange at a time on a worker thread while the owner polls for the result. Post
 * resets the object, splits the URL and starts the worker, which resolves, connects, sends the
 * request and feeds the reply to an HTTPReplyReader whose sink appends to the content. The two
 * threads share atomic flags, an atomic result and the content under its lock; the other fields
 * are written before the worker starts. Calls on the owner's side pass result changes to the demo
 * channel or, in playback, take them from it, with no worker at all.
 */
#include "engine/base/HTTPTransfer.h"

#include <algorithm>

#include "engine/base/HTTPReplyReader.h"
#include "engine/base/StringUtil.h"
#include "platform/TcpSocket.h"
#include "platform/Time.h"

namespace Nimb {
namespace {

std::atomic<int32_t> gNextTransferId{1};
std::atomic<HTTPDemoChannel*> gDemoChannel{nullptr};

constexpr int kPollSliceMs = 100;
constexpr size_t kReceiveSize = 256;

}  // namespace

HTTPTransfer& GetHTTPTransfer() {
  static HTTPTransfer transfer;
  return transfer;
}

void HTTPTransfer::SetDemoChannel(HTTPDemoChannel* channel) { gDemoChannel = channel; }

void HTTPTransfer::ClearDemoChannel(HTTPDemoChannel* channel) { gDemoChannel.compare_exchange_strong(channel, nullptr); }

HTTPTransfer::HTTPTransfer() : mTransferId(gNextTransferId++) {}

HTTPTransfer::~HTTPTransfer() {
  // The worker uses this object's members, so it must have ended before they are destroyed; Abort
  // keeps that join from waiting out the whole transfer.
  Abort();
  if (mThread.joinable()) mThread.join();
}

void HTTPTransfer::Reset() {
  if (mThreadRunning) {
    Abort();
    WaitFor();
  }
  // A worker that has finished still needs joining. The flags are cleared only after this, or an
  // old worker could miss its abort and carry on.
  if (mThread.joinable()) mThread.join();
  mResult = RESULT_IDLE;
  mLastReportedResult = RESULT_IDLE;
  mTransferId = gNextTransferId++;
  {
    std::lock_guard<std::mutex> lock(mContentLock);
    mContent.clear();
  }
  mURL.clear();
  mRequest.clear();
  mPath.clear();
  mExit = false;
  mAborted = false;
}

void HTTPTransfer::PrepareTransfer(const std::string& url) {
  Reset();
  // Reset has already taken an id, so each transfer uses up two: an object built with id 1 posts
  // its first transfer as 3. Playback looks results up by this id, so changing how ids are drawn
  // breaks the match with existing recordings.
  mTransferId = gNextTransferId++;
  mURL = url;
  mExit = false;
  mAborted = false;
  mResult = RESULT_IN_PROGRESS;
  mContentLength = 0;
  mPort = 80;
  mPortValid = true;

  size_t hostStart = 0;
  size_t slashes = url.find("//");
  if (slashes != std::string::npos) hostStart = slashes + 2;
  size_t pathStart = url.find('/', hostStart);
  if (pathStart == std::string::npos) {
    mHost = url.substr(hostStart);
    mPath = "/";
  } else {
    mHost = url.substr(hostStart, pathStart - hostStart);
    mPath = url.substr(pathStart);
  }
  size_t colon = mHost.find(':');
  if (colon != std::string::npos) {
    // A port that is not a number from 1 to 65535 is refused when connecting, instead of
    // connecting to whatever its low 16 bits happen to name.
    uint64_t port = 0;
    mPortValid = ParseBoundedNumber(mHost.substr(colon + 1), 10, 65535, port) == HTTPNumber::Ok && port != 0;
    mPort = static_cast<int>(port);
    mHost.erase(colon);
  }
}

void HTTPTransfer::StartThread() {
  // Set before the worker exists, so that a WaitFor right after the start cannot return early. In
  // playback it stays set until UpdateStatus receives a final result.
  mPending = true;
  HTTPDemoChannel* channel = gDemoChannel;
  if (channel && channel->IsPlayingBackDemo()) return;  // the result comes from the demo
  if (mThread.joinable()) mThread.join();
  mThreadRunning = true;
  mStartTick = platform::TickCountMs();
  mThread = std::thread([this] { TransferThreadProc(); });
}

void HTTPTransfer::Post(const std::string& url, const std::string& request) {
  PrepareTransfer(url);
  mRequest = request;
  StartThread();
}

void HTTPTransfer::Abort() {
  // Only raises flags and returns at once. The separate abort flag is needed because Fail sets the
  // exit flag as well.
  mAborted = true;
  mExit = true;
}

void HTTPTransfer::Fail(int code) {
  mResult = code;
  mExit = true;
}

std::string HTTPTransfer::GetContent() const {
  std::lock_guard<std::mutex> lock(mContentLock);
  return mContent;
}

void HTTPTransfer::AppendContent(const char* data, size_t size) {
  std::lock_guard<std::mutex> lock(mContentLock);
  mContent.append(data, size);
}

void HTTPTransfer::UpdateStatus() {
  HTTPDemoChannel* channel = gDemoChannel;
  if (!channel) return;
  if (channel->IsPlayingBackDemo()) {
    int result = 0;
    std::string content;
    if (channel->ReplayHTTPResult(mTransferId, result, content)) {
      mResult = result;
      {
        std::lock_guard<std::mutex> lock(mContentLock);
        mContent = content;
      }
      mLastReportedResult = result;
      // A replayed transfer ends when its final result arrives.
      if (result != RESULT_IN_PROGRESS) mPending = false;
    }
    return;
  }
  // Read once, so that the value compared and the value recorded are the same even if the worker
  // changes it meanwhile. Content goes along only with a final result, when the worker has
  // finished appending.
  int result = mResult;
  if (result == mLastReportedResult) return;
  std::string content = result == RESULT_IN_PROGRESS ? std::string() : GetContent();
  // A result the channel did not write stays unreported and is offered again on the next call.
  if (channel->RecordHTTPResult(mTransferId, result, content)) mLastReportedResult = result;
}

void HTTPTransfer::WaitFor() {
  while (mPending) {
    UpdateStatus();
    if (mPending) platform::SleepMs(20);
  }
}

int HTTPTransfer::GetResultCode() {
  // Catches a final result that the worker set after WaitFor's last update.
  UpdateStatus();
  return mResult;
}

bool HTTPTransfer::TimedOut() const {
  // Unsigned subtraction survives the tick counter's wrap: from 0xFFFFFFF0 to 0x10 it gives 32 ms.
  // A limit of 0 has run out at once.
  return static_cast<uint32_t>(platform::TickCountMs() - mStartTick) >= static_cast<uint32_t>(mTimeoutMs);
}

void HTTPTransfer::TransferThreadProc() {
  RunTransfer();
  // An abort overrides whatever RunTransfer left, even a completed reply. Otherwise a result still
  // in progress means that no step failed. The pending flag falls last, so whoever waits on it
  // finds the result already final.
  if (mAborted) Fail(RESULT_ABORTED);
  else if (mResult == RESULT_IN_PROGRESS) mResult = RESULT_DONE;
  mThreadRunning = false;
  mPending = false;
}

namespace {

// Waits in short slices so that Abort is seen within about 100 ms, and gives up when the
// transfer's overall time has run out. Ready also when told to stop (the caller then checks).
template <typename TimedOutFn>
platform::SocketWait WaitSliced(platform::TcpSocket& socket, bool readable, bool writable,
                                const std::atomic<bool>& exitFlag, TimedOutFn timedOut) {
  while (!exitFlag) {
    if (timedOut()) return platform::SocketWait::TimedOut;
    platform::SocketWait wait = socket.Wait(readable, writable, kPollSliceMs);
    if (wait != platform::SocketWait::TimedOut) return wait;
  }
  return platform::SocketWait::Ready;
}

}  // namespace

void HTTPTransfer::RunTransfer() {
  if (mExit) return;
  uint32_t address = 0;
  if (!platform::TcpSocket::Resolve(mHost, address)) return Fail(RESULT_CANT_RESOLVE);
  if (!mPortValid) return Fail(RESULT_CANT_CONNECT);

  platform::TcpSocket socket;
  bool socketFailed = false;
  if (!socket.StartConnect(address, static_cast<uint16_t>(mPort), socketFailed))
    return Fail(socketFailed ? RESULT_SOCKET_ERROR : RESULT_CANT_CONNECT);
  auto timedOut = [this] { return TimedOut(); };
  // The socket turning writable only says that the connection attempt has ended; ConnectSucceeded
  // tells how.
  platform::SocketWait wait = WaitSliced(socket, false, true, mExit, timedOut);
  if (mExit) return;
  if (wait != platform::SocketWait::Ready || !socket.ConnectSucceeded()) return Fail(RESULT_CANT_CONNECT);

  size_t sent = 0;
  while (sent < mRequest.size() && !mExit) {
    wait = WaitSliced(socket, false, true, mExit, timedOut);
    if (mExit) return;
    if (wait != platform::SocketWait::Ready) return Fail(RESULT_CANT_SEND);
    long n = socket.Send(mRequest.data() + sent, mRequest.size() - sent);
    if (n < 0) return Fail(RESULT_CANT_SEND);
    // A send may take only part of the text: with 600 of 1000 bytes gone, the next round sends 400
    // from offset 600.
    sent += static_cast<size_t>(n);
  }
  mRequest.erase(0, sent);
  if (mExit) return;

  // The reply, parsed as its bytes arrive.
  HTTPReplyReader reader(mMaxBody, [this](const char* data, size_t size) { AppendContent(data, size); });
  HTTPReplyReader::Status status = HTTPReplyReader::Status::NeedMore;
  while (!mExit && status == HTTPReplyReader::Status::NeedMore) {
    wait = WaitSliced(socket, true, false, mExit, timedOut);
    if (mExit) return;
    if (wait != platform::SocketWait::Ready) return Fail(RESULT_SOCKET_ERROR);
    char chunk[kReceiveSize];
    long n = socket.Receive(chunk, sizeof chunk);
    // Must come before the test below, which takes a count under 1 as the end of the reply.
    if (n == platform::TcpSocket::kWouldBlock) continue;
    // Closed (or an error): the reply ends here.
    status = n < 1 ? reader.Closed() : reader.Feed(chunk, static_cast<size_t>(n));
    mContentLength = static_cast<int>(reader.ContentLength());
  }
  // Done needs no code here, as TransferThreadProc turns the untouched in-progress result into
  // RESULT_DONE. Body bytes received before an error remain in the content.
  if (status == HTTPReplyReader::Status::NotFound) return Fail(RESULT_NOT_FOUND);
  if (status == HTTPReplyReader::Status::HttpError) return Fail(RESULT_HTTP_ERROR);
}

}  // namespace Nimb
