#pragma once
#include <netinet/in.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "foundation/core/api.h"

namespace korvane::win {
class Event;
}

namespace korvane::winsock {

inline constexpr int WSAEINTR = 10004;
inline constexpr int WSAEINVAL = 10022;
inline constexpr int WSAEWOULDBLOCK = 10035;
inline constexpr int WSAEMSGSIZE = 10040;
inline constexpr int WSAEAFNOSUPPORT = 10047;
inline constexpr int WSAECONNRESET = 10054;
inline constexpr int WSAENOTCONN = 10057;
inline constexpr int WSAETIMEDOUT = 10060;
inline constexpr int WSAECONNREFUSED = 10061;
inline constexpr int WSAHOST_NOT_FOUND = 11001;
inline constexpr int WSATRY_AGAIN = 11002;

/// The WinSock number of an errno value (WSAEINVAL for one without a match).
KORVANE_API int ErrorFromErrno(int error);

/// One answer of the host lookup: a getaddrinfo result code (0 found, EAI_*),
/// the family of the first address and that address (network order).
struct HostAnswer {
  int eai = 0;
  int family = AF_INET;
  std::uint32_t address = 0;
};
using HostLookup = std::function<HostAnswer(const std::string& host)>;

/// Replaces the host lookup (tests) and answers the previous one; an empty
/// function restores getaddrinfo.
KORVANE_API HostLookup SetHostLookup(HostLookup lookup);

/// The IPv4 address of a dotted quad or a host name, in network order. A dotted
/// quad is used as it stands; a name is looked up, a temporary failure being
/// tried three times in all. Answers 0 or WSAHOST_NOT_FOUND (not found, not
/// IPv4, still temporary after three tries) or the lookup's mapped failure.
KORVANE_API int ResolveIPv4(const std::string& host, std::uint32_t& address);

/// Outcome of ConnectCancellable.
enum class ConnectResult { Connected, Failed, Cancelled, TimedOut };

/// Connects a non-blocking socket, ending early when the cancel event is set or
/// the time (milliseconds) runs out. error receives the WinSock number of a
/// failure (WSAETIMEDOUT for a time-out).
KORVANE_API ConnectResult ConnectCancellable(int socket, const sockaddr_in& to, const win::Event* cancel,
                                             std::uint32_t timeoutMs, int& error);

/// send/sendto with MSG_NOSIGNAL | MSG_DONTWAIT: a peer's close never raises
/// SIGPIPE. Answers the byte count, or -1 with errno set.
KORVANE_API long SendNoSignal(int socket, const void* data, std::size_t length, const sockaddr* to = nullptr,
                              socklen_t toLength = 0);

/// Sets O_NONBLOCK; false with errno on failure.
KORVANE_API bool SetNonBlocking(int socket);

}  // namespace korvane::winsock
