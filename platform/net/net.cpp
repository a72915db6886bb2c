#include "platform/net/net.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>

#include <cerrno>
#include <mutex>

#include "platform/sync/sync.h"

namespace korvane::winsock {

namespace {

struct ErrnoRow {
  int error;
  int wsa;
};

// errno -> WinSock number; the WinSock numbers are 10000 plus the BSD errno.
constexpr ErrnoRow kErrnoTable[] = {
    {EINTR, 10004},        {EBADF, 10009},          {EACCES, 10013},        {EFAULT, 10014},
    {EINVAL, 10022},       {EMFILE, 10024},         {EWOULDBLOCK, 10035},   {EINPROGRESS, 10036},
    {EALREADY, 10037},     {ENOTSOCK, 10038},       {EDESTADDRREQ, 10039},  {EMSGSIZE, 10040},
    {EPROTOTYPE, 10041},   {ENOPROTOOPT, 10042},    {EPROTONOSUPPORT, 10043}, {ESOCKTNOSUPPORT, 10044},
    {EOPNOTSUPP, 10045},   {EPFNOSUPPORT, 10046},   {EAFNOSUPPORT, 10047},  {EADDRINUSE, 10048},
    {EADDRNOTAVAIL, 10049}, {ENETDOWN, 10050},      {ENETUNREACH, 10051},   {ENETRESET, 10052},
    {ECONNABORTED, 10053}, {ECONNRESET, 10054},     {EPIPE, 10054},         {ENOBUFS, 10055},
    {EISCONN, 10056},      {ENOTCONN, 10057},       {ESHUTDOWN, 10058},     {ETOOMANYREFS, 10059},
    {ETIMEDOUT, 10060},    {ECONNREFUSED, 10061},   {ELOOP, 10062},         {ENAMETOOLONG, 10063},
    {EHOSTDOWN, 10064},    {EHOSTUNREACH, 10065},   {ENOTEMPTY, 10066},     {EUSERS, 10068},
    {EDQUOT, 10069},       {ESTALE, 10070},         {EREMOTE, 10071},
};

HostAnswer SystemLookup(const std::string& host) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  HostAnswer answer;
  answer.eai = getaddrinfo(host.c_str(), nullptr, &hints, &found);
  if (answer.eai == 0 && found) {
    answer.family = found->ai_family;
    if (found->ai_family == AF_INET)
      answer.address = reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr.s_addr;
  }
  if (found) freeaddrinfo(found);
  return answer;
}

std::mutex lookupLock;
HostLookup currentLookup;

}  // namespace

int ErrorFromErrno(int error) {
  for (const ErrnoRow& row : kErrnoTable)
    if (row.error == error) return row.wsa;
  return WSAEINVAL;
}

HostLookup SetHostLookup(HostLookup lookup) {
  std::lock_guard guard(lookupLock);
  std::swap(currentLookup, lookup);
  return lookup;
}

int ResolveIPv4(const std::string& host, std::uint32_t& address) {
  in_addr quad{};
  if (inet_pton(AF_INET, host.c_str(), &quad) == 1) {
    address = quad.s_addr;
    return 0;
  }
  HostLookup lookup;
  {
    std::lock_guard guard(lookupLock);
    lookup = currentLookup;
  }
  for (int attempt = 0; attempt < 3; ++attempt) {
    const HostAnswer answer = lookup ? lookup(host) : SystemLookup(host);
    if (answer.eai == EAI_AGAIN) continue;
    if (answer.eai == EAI_SYSTEM) return ErrorFromErrno(errno);
    if (answer.eai != 0 || answer.family != AF_INET) return WSAHOST_NOT_FOUND;
    address = answer.address;
    return 0;
  }
  return WSAHOST_NOT_FOUND;
}

ConnectResult ConnectCancellable(int socket, const sockaddr_in& to, const win::Event* cancel,
                                 std::uint32_t timeoutMs, int& error) {
  error = 0;
  if (connect(socket, reinterpret_cast<const sockaddr*>(&to), sizeof to) == 0) return ConnectResult::Connected;
  if (errno != EINPROGRESS) {
    error = ErrorFromErrno(errno);
    return ConnectResult::Failed;
  }
  win::WaitItem items[2] = {win::WaitItem::Descriptor(socket, POLLOUT)};
  size_t count = 1;
  if (cancel) items[count++] = win::WaitItem::Of(*cancel);
  const int woke = win::WaitAny(std::span(items, count), timeoutMs);
  if (woke == win::kWaitTimeout) {
    error = WSAETIMEDOUT;
    return ConnectResult::TimedOut;
  }
  if (woke == 1) return ConnectResult::Cancelled;
  if (woke != 0) {
    error = ErrorFromErrno(static_cast<int>(win::GetLastError()));
    return ConnectResult::Failed;
  }
  int soError = 0;
  socklen_t length = sizeof soError;
  if (getsockopt(socket, SOL_SOCKET, SO_ERROR, &soError, &length) != 0) soError = errno;
  if (soError == 0) return ConnectResult::Connected;
  error = ErrorFromErrno(soError);
  return ConnectResult::Failed;
}

long SendNoSignal(int socket, const void* data, std::size_t length, const sockaddr* to, socklen_t toLength) {
  return sendto(socket, data, length, MSG_NOSIGNAL | MSG_DONTWAIT, to, toLength);
}

bool SetNonBlocking(int socket) {
  const int flags = fcntl(socket, F_GETFL);
  return flags >= 0 && fcntl(socket, F_SETFL, flags | O_NONBLOCK) == 0;
}

}  // namespace korvane::winsock
