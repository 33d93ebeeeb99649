/*
 * Lets one process hold a lock file and hear one-line text notices from others on a Unix socket in
 * the same folder. The lock's constructor adds its socket to a process-wide list;
 * SendInstanceNotice connects to the sockets in the folder and writes a line; PollInstanceNotices
 * accepts callers, gathers their bytes over as many calls as it takes and turns finished lines
 * into broadcast messages. The lists of listeners and open connections have no guard of their own,
 * so creating, polling and destroying must not run at the same time on different threads.
 */
#include "platform/SingleInstance.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/Folders.h"
#include "platform/MessagePump.h"
#include "platform/Time.h"

namespace platform {

namespace {

// Leaves room for the longest valid notice: 7 bytes for "notice ", two 64-bit numbers of up to 20
// characters with a blank after each, 128 bytes of name and the line end make 178.
constexpr size_t kMaxNotice = 256;
constexpr size_t kMaxNoticeName = 128;
constexpr uint32_t kPendingTimeoutMs = 2000;

// An accepted connection whose notice is not complete yet. The list owns fd until
// PollInstanceNotices closes it; since is the tick count at the accept.
struct Pending {
  int fd;
  uint32_t since;
  std::string data;
};

std::vector<int>& Listeners() {
  static std::vector<int> fds;
  return fds;
}

std::vector<Pending>& PendingConnections() {
  static std::vector<Pending> list;
  return list;
}

// Replaces everything outside the allowed set, slashes included, so the name cannot lead out of
// the run folder: "a/b c" becomes "a_b_c", ".x" becomes "_.x" and an empty name "_". Different
// names can therefore share one lock, as "a b" and "a/b" do.
std::string SafeFileName(const std::string& name) {
  std::string out;
  for (char c : name) {
    bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
              c == '_' || c == '.';
    out += ok ? c : '_';
  }
  if (out.empty() || out[0] == '.') out = "_" + out;
  return out;
}

// False when the path and its closing null do not fit in sun_path; a cut path would name another
// socket.
bool FillAddress(const std::string& path, sockaddr_un& addr) {
  std::memset(&addr, 0, sizeof(addr));
  addr.sun_family = AF_UNIX;
  if (path.size() >= sizeof(addr.sun_path)) return false;
  std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
  return true;
}

void SetNonBlocking(int fd) {
  int flags = fcntl(fd, F_GETFL, 0);
  if (flags >= 0) fcntl(fd, F_SETFL, flags | O_NONBLOCK);
}

// The notice carries the message's name, not its number; the number is looked up here, in the
// receiving process.
void Deliver(const std::string& text, std::deque<MessageRecord>& out) {
  std::string name;
  uintptr_t w = 0;
  intptr_t l = 0;
  if (!ParseInstanceNotice(text, name, w, l)) {
    std::fprintf(stderr, "[platform] warning: ignored a malformed instance notice\n");
    return;
  }
  MessageRecord m;
  m.window = HWND_BROADCAST;
  m.message = RegisterWindowMessage(name);
  m.wParam = w;
  m.lParam = l;
  out.push_back(m);
}

// Reads what a connection has sent; true when it is finished (closed, full or failed).
bool ReadSome(Pending& p) {
  char buf[kMaxNotice];
  for (;;) {
    ssize_t n = recv(p.fd, buf, sizeof(buf), 0);
    if (n > 0) {
      p.data.append(buf, static_cast<size_t>(n));
      // ParseInstanceNotice refuses a text of this size, so reading further is pointless, and a
      // sender that never stops cannot keep the loop going.
      if (p.data.size() >= kMaxNotice) return true;
      continue;
    }
    if (n == 0) return true;
    if (errno == EINTR) continue;
    return errno != EAGAIN && errno != EWOULDBLOCK;
  }
}

}  // namespace

// The name comes last and runs to the end of the line, so a product name may hold spaces
// or any other byte but a line end.
bool ParseInstanceNotice(const std::string& text, std::string& name, uintptr_t& w, intptr_t& l) {
  if (text.size() >= kMaxNotice || text.size() < 2 || text.back() != '\n') return false;
  // A null byte would end sscanf's view of the text early, and a second line end would mean more
  // than one notice.
  if (text.find('\0') != std::string::npos || text.find('\n') != text.size() - 1) return false;
  unsigned long long wv = 0;
  long long lv = 0;
  int nameAt = 0;
  // %n is not counted in the result, hence 2. For "notice 5 -1 Raise\n" nameAt is 11, the blank
  // after -1; the name starts at 12 and has 18 - 2 - 11 = 5 bytes.
  if (std::sscanf(text.c_str(), "notice %llu %lld%n", &wv, &lv, &nameAt) != 2 || nameAt <= 0) return false;
  // One blank separates the numbers from the name, which may itself start with a blank.
  const size_t at = static_cast<size_t>(nameAt);
  if (text[at] != ' ') return false;
  std::string got = text.substr(at + 1, text.size() - 2 - at);
  if (got.empty() || got.size() > kMaxNoticeName) return false;
  name = got;
  w = static_cast<uintptr_t>(wv);
  l = static_cast<intptr_t>(lv);
  return true;
}

std::string InstanceRunFolder() {
  // With the user, not the session: a second login (another XDG_RUNTIME_DIR) still finds the
  // copy already running.
  std::string config = ConfigHome();
  if (config.empty()) return std::string();
  std::string base = config + "/greenvale/run";
  if (!MakeFolders(base)) return std::string();
  chmod(base.c_str(), 0700);
  return base;
}

// A failure before the lock is taken leaves Held false; one after it leaves the lock held but
// without a listener, so the process still counts as the running copy and just hears no notices.
SingleInstanceLock::SingleInstanceLock(const std::string& name) : name_(SafeFileName(name)) {
  std::string folder = InstanceRunFolder();
  if (folder.empty()) {
    std::fprintf(stderr, "[platform] warning: no folder for the instance lock; not checking for another copy\n");
    return;
  }
  std::string lockPath = folder + "/" + name_ + ".lock";
  int fd = open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) {
    std::fprintf(stderr, "[platform] warning: cannot open %s: %s\n", lockPath.c_str(), std::strerror(errno));
    return;
  }
  // LOCK_NB makes a second copy return at once instead of waiting for the first to exit. The
  // kernel drops the lock with its holder, so the lock file itself may stay on disk.
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    close(fd);
    alreadyRunning_ = (errno == EWOULDBLOCK);
    return;
  }
  lockFd_ = fd;

  // Holding the lock makes any socket left by a crashed holder ours to replace.
  std::string socketPath = folder + "/" + name_ + ".sock";
  sockaddr_un addr;
  if (!FillAddress(socketPath, addr)) {
    std::fprintf(stderr, "[platform] warning: instance socket path too long: %s\n", socketPath.c_str());
    return;
  }
  // bind refuses a path that exists even when nobody listens on it any more.
  unlink(socketPath.c_str());
  // Non-blocking, because PollInstanceNotices accepts until there is no caller left, and a
  // blocking accept would hang there.
  int s = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (s < 0) return;
  if (bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0 || listen(s, 8) != 0) {
    std::fprintf(stderr, "[platform] warning: cannot listen on %s: %s\n", socketPath.c_str(), std::strerror(errno));
    close(s);
    return;
  }
  listenFd_ = s;
  Listeners().push_back(s);
}

// The socket file goes while the lock is still held; after the release it could already belong to
// the next holder.
SingleInstanceLock::~SingleInstanceLock() {
  if (listenFd_ >= 0) {
    auto& l = Listeners();
    l.erase(std::remove(l.begin(), l.end(), listenFd_), l.end());
    close(listenFd_);
    std::string folder = InstanceRunFolder();
    if (!folder.empty()) unlink((folder + "/" + name_ + ".sock").c_str());
  }
  if (lockFd_ >= 0) close(lockFd_);  // closing releases the lock
}

// True means that a whole line was handed to at least one socket, not that its owner has read it.
// A listener of this same process is in the folder too and gets the notice as well.
bool SendInstanceNotice(const std::string& messageName, uintptr_t wParam, intptr_t lParam) {
  std::string folder = InstanceRunFolder();
  if (folder.empty() || messageName.empty() || messageName.size() > kMaxNoticeName) return false;
  if (messageName.find_first_of(std::string("\n\0", 2)) != std::string::npos) return false;
  char numbers[64];
  std::snprintf(numbers, sizeof(numbers), "notice %llu %lld ", static_cast<unsigned long long>(wParam),
                static_cast<long long>(lParam));
  const std::string text = numbers + messageName + "\n";
  DIR* dir = opendir(folder.c_str());
  if (!dir) return false;
  bool any = false;
  while (dirent* e = readdir(dir)) {
    std::string file = e->d_name;
    if (file.size() < 6 || file.compare(file.size() - 5, 5, ".sock") != 0) continue;
    sockaddr_un addr;
    if (!FillAddress(folder + "/" + file, addr)) continue;
    int s = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (s < 0) continue;
    if (connect(s, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) == 0) {
      if (send(s, text.data(), text.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(text.size())) any = true;
    }
    // Closing marks the end of the notice: the receiver's recv returns 0 and it need not wait for
    // the timeout.
    close(s);
  }
  closedir(dir);
  return any;
}

void PollInstanceNotices(std::deque<MessageRecord>& out) {
  auto& pending = PendingConnections();
  for (int listener : Listeners()) {
    // Asked first whether a caller waits: a refused accept still makes and frees a socket in
    // the kernel, which on every pass of the message pump cost the main loop more than the
    // rest of the pump.
    pollfd ready{listener, POLLIN, 0};
    if (poll(&ready, 1, 0) <= 0 || !(ready.revents & POLLIN)) continue;
    for (;;) {
      int c = accept(listener, nullptr, nullptr);
      if (c < 0) break;
      SetNonBlocking(c);
      pending.push_back(Pending{c, TickCountMs(), std::string()});
    }
  }
  // Read after the accepts, so that no since is later than now; the unsigned difference would
  // otherwise be huge and drop a new connection at once. The difference also survives the
  // counter's wrap: from 0xFFFFFF00 to 0x100 is 512 ms.
  uint32_t now = TickCountMs();
  for (size_t i = 0; i < pending.size();) {
    Pending& p = pending[i];
    bool done = ReadSome(p);
    if (!done && now - p.since < kPendingTimeoutMs) {
      ++i;
      continue;
    }
    // Timed-out connections come here too: a complete line from a sender that stays connected is
    // still delivered, while a partial one fails to parse.
    if (!p.data.empty()) Deliver(p.data, out);
    close(p.fd);
    // The next entry moves into slot i, so i stays as it is.
    pending.erase(pending.begin() + static_cast<long>(i));
  }
}

}  // namespace platform
