/*
 * Wraps one IPv4 stream descriptor whose connects, reads and writes return at once, with the
 * waiting left to poll in Wait. A client resolves a host, calls StartConnect, waits for writable,
 * asks ConnectSucceeded, then mixes Wait with Send and Receive; a server calls ListenLoopback,
 * reads Port and takes clients with Accept. mFd is the whole state, with -1 for closed, and the
 * object holding a descriptor closes it.
 */
#include "platform/TcpSocket.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform {
namespace {

bool MakeNonBlocking(int fd) {
  int flags = fcntl(fd, F_GETFL, 0);
  return flags >= 0 && fcntl(fd, F_SETFL, flags | O_NONBLOCK) == 0;
}

}  // namespace

TcpSocket::~TcpSocket() { Close(); }

// Leaves -1 behind, so the source's destructor does not close the descriptor that now belongs
// here.
TcpSocket::TcpSocket(TcpSocket&& other) noexcept : mFd(other.mFd) { other.mFd = -1; }

TcpSocket& TcpSocket::operator=(TcpSocket&& other) noexcept {
  if (this != &other) {
    Close();
    mFd = other.mFd;
    other.mFd = -1;
  }
  return *this;
}

void TcpSocket::Close() {
  if (mFd >= 0) close(mFd);
  mFd = -1;
}

bool TcpSocket::Resolve(const std::string& host, uint32_t& addressHostOrder) {
  in_addr direct{};
  if (inet_pton(AF_INET, host.c_str(), &direct) == 1) {
    addressHostOrder = ntohl(direct.s_addr);
    return true;
  }
  // Asking for AF_INET only is what makes the sockaddr_in cast of the result below valid.
  addrinfo hints{};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  if (host.empty() || getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0 || !found) return false;
  addressHostOrder = ntohl(reinterpret_cast<sockaddr_in*>(found->ai_addr)->sin_addr.s_addr);
  freeaddrinfo(found);
  return true;
}

bool TcpSocket::StartConnect(uint32_t addressHostOrder, uint16_t port, bool& socketFailed) {
  Close();
  socketFailed = false;
  mFd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, IPPROTO_TCP);
  if (mFd < 0 || !MakeNonBlocking(mFd)) {
    Close();
    socketFailed = true;
    return false;
  }
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(addressHostOrder);
  address.sin_port = htons(port);
  if (connect(mFd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) return true;
  // A non-blocking connect normally ends here still in progress; true means started, and
  // ConnectSucceeded tells the outcome.
  return errno == EINPROGRESS;
}

bool TcpSocket::ConnectSucceeded() {
  // Reading SO_ERROR also clears it, so take the answer once per attempt and keep it.
  int error = 0;
  socklen_t length = sizeof error;
  return mFd >= 0 && getsockopt(mFd, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0;
}

SocketWait TcpSocket::Wait(bool readable, bool writable, int timeoutMs) {
  if (mFd < 0) return SocketWait::Failed;
  pollfd entry{};
  entry.fd = mFd;
  entry.events = static_cast<short>((readable ? POLLIN : 0) | (writable ? POLLOUT : 0));
  int n = poll(&entry, 1, timeoutMs);
  // A signal ends the wait early and counts as TimedOut, so that result can come before timeoutMs
  // has passed.
  if (n < 0) return errno == EINTR ? SocketWait::TimedOut : SocketWait::Failed;
  if (n == 0) return SocketWait::TimedOut;
  // A closed peer shows as readable (POLLHUP with POLLIN): the read then sees the end.
  if (entry.revents & (POLLIN | POLLOUT)) return SocketWait::Ready;
  return SocketWait::Failed;
}

long TcpSocket::Send(const char* data, size_t size) {
  ssize_t n = send(mFd, data, size, MSG_NOSIGNAL);
  if (n < 0) return (errno == EAGAIN || errno == EWOULDBLOCK) ? 0 : -1;
  // May be less than size; the caller goes on from the count returned.
  return static_cast<long>(n);
}

long TcpSocket::Receive(char* data, size_t size) {
  ssize_t n = recv(mFd, data, size, 0);
  if (n < 0) return (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) ? kWouldBlock : -1;
  return static_cast<long>(n);
}

bool TcpSocket::ListenLoopback() {
  Close();
  mFd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, IPPROTO_TCP);
  if (mFd < 0) return false;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the kernel choose a free port, which Port reads back through getsockname.
  address.sin_port = 0;
  if (bind(mFd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(mFd, 8) != 0 ||
      !MakeNonBlocking(mFd)) {
    Close();
    return false;
  }
  return true;
}

uint16_t TcpSocket::Port() const {
  sockaddr_in address{};
  socklen_t length = sizeof address;
  if (mFd < 0 || getsockname(mFd, reinterpret_cast<sockaddr*>(&address), &length) != 0) return 0;
  return ntohs(address.sin_port);
}

bool TcpSocket::Accept(TcpSocket& client, int timeoutMs) {
  if (Wait(true, false, timeoutMs) != SocketWait::Ready) return false;
  int fd = accept4(mFd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
  if (fd < 0) return false;
  // Closed only after a successful accept, so a failed or timed-out call leaves client as it was.
  client.Close();
  client.mFd = fd;
  return true;
}

}  // namespace platform
