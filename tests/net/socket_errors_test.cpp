// errno values as Windows Sockets names in log lines.
#include <gtest/gtest.h>

#include <cerrno>

#include "net/socket_errors.hpp"
#include "support/captured_log.hpp"

namespace zy {
namespace {

// Checks each errno against its Winsock code, and each code against its name. EBADF maps to
// WSAENOTSOCK.
TEST(SocketErrors, ErrnoMapsToWinsockCodesAndNames) {
  const struct {
    int error;
    int code;
    std::u16string_view name;
  } cases[] = {
      {ECONNREFUSED, 10061, u"WSAECONNREFUSED"}, {EWOULDBLOCK, 10035, u"WSAEWOULDBLOCK"},
      {EMSGSIZE, 10040, u"WSAEMSGSIZE"},         {EADDRINUSE, 10048, u"WSAEADDRINUSE"},
      {ENETUNREACH, 10051, u"WSAENETUNREACH"},   {EBADF, 10038, u"WSAENOTSOCK"},
      {EHOSTUNREACH, 10065, u"WSAEHOSTUNREACH"}, {EINTR, 10004, u"WSAEINTR"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SocketErrorCode(c.error), c.code);
    EXPECT_EQ(SocketErrorName(c.code), c.name);
  }
  // 11004 has a name even though no errno maps to it here.
  EXPECT_EQ(SocketErrorName(11004), u"WSANO_DATA");
  // An unknown code gives "Unknown " with a trailing space.
  EXPECT_EQ(SocketErrorName(12345), u"Unknown ");
}

TEST(SocketErrors, LogLineNamesTheLastError) {
  testing::CapturedLog log;
  errno = ECONNREFUSED;
  // LogSocketError reads errno, returns its Winsock code and logs the context followed by the
  // error name.
  EXPECT_EQ(LogSocketError(u"SendTo Reconnecting"), 10061);
  errno = ENOMEM;
  // ENOMEM has no Winsock mapping, so its line ends in the unknown name.
  LogSocketError(u"SendTo Failed after reconnect");
  EXPECT_EQ(log.Lines(), (std::vector<std::u16string>{u"SendTo Reconnecting error:WSAECONNREFUSED",
                                                      u"SendTo Failed after reconnect error:Unknown "}));
}

}  // namespace
}  // namespace zy
