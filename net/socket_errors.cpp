// The errno to Windows Sockets code table and the code names.
#include "net/socket_errors.hpp"

#include <cerrno>
#include <string>
#include <utility>

#include "platform/log.hpp"

namespace zy {
namespace {

// EAGAIN equals EWOULDBLOCK on Linux; EBADF is the nearest to a bad handle.
constexpr std::pair<int, int> kErrnoCodes[] = {
    {EINTR, 10004},        {EACCES, 10013},          {EFAULT, 10014},
    {EINVAL, 10022},       {EMFILE, 10024},          {EWOULDBLOCK, 10035},
    {EINPROGRESS, 10036},  {EALREADY, 10037},        {ENOTSOCK, 10038},
    {EBADF, 10038},        {EDESTADDRREQ, 10039},    {EMSGSIZE, 10040},
    {EPROTOTYPE, 10041},   {ENOPROTOOPT, 10042},     {EPROTONOSUPPORT, 10043},
    {ESOCKTNOSUPPORT, 10044}, {EOPNOTSUPP, 10045},   {EPFNOSUPPORT, 10046},
    {EAFNOSUPPORT, 10047}, {EADDRINUSE, 10048},      {EADDRNOTAVAIL, 10049},
    {ENETDOWN, 10050},     {ENETUNREACH, 10051},     {ENETRESET, 10052},
    {ECONNABORTED, 10053}, {ECONNRESET, 10054},      {ENOBUFS, 10055},
    {ENOTCONN, 10057},     {ESHUTDOWN, 10058},       {EPIPE, 10058},
    {ETIMEDOUT, 10060},    {ECONNREFUSED, 10061},    {EHOSTDOWN, 10064},
    {EHOSTUNREACH, 10065},
};

// Names every code that kErrnoCodes produces, plus codes that no errno maps to, such as 10091 and
// the 11001 to 11004 group. A caller that passes one of those codes directly still gets its name.
constexpr std::pair<int, std::u16string_view> kCodeNames[] = {
    {10004, u"WSAEINTR"},           {10013, u"WSAEACCES"},
    {10014, u"WSAEFAULT"},          {10022, u"WSAEINVAL"},
    {10024, u"WSAEMFILE"},          {10035, u"WSAEWOULDBLOCK"},
    {10036, u"WSAEINPROGRESS"},     {10037, u"WSAEALREADY"},
    {10038, u"WSAENOTSOCK"},        {10039, u"WSAEDESTADDRREQ"},
    {10040, u"WSAEMSGSIZE"},        {10041, u"WSAEPROTOTYPE"},
    {10042, u"WSAENOPROTOOPT"},     {10043, u"WSAEPROTONOSUPPORT"},
    {10044, u"WSAESOCKTNOSUPPORT"}, {10045, u"WSAEOPNOTSUPP"},
    {10046, u"WSAEPFNOSUPPORT"},    {10047, u"WSAEAFNOSUPPORT"},
    {10048, u"WSAEADDRINUSE"},      {10049, u"WSAEADDRNOTAVAIL"},
    {10050, u"WSAENETDOWN"},        {10051, u"WSAENETUNREACH"},
    {10052, u"WSAENETRESET"},       {10053, u"WSAECONNABORTED"},
    {10054, u"WSAECONNRESET"},      {10055, u"WSAENOBUFS"},
    {10057, u"WSAENOTCONN"},        {10058, u"WSAESHUTDOWN"},
    {10060, u"WSAETIMEDOUT"},       {10061, u"WSAECONNREFUSED"},
    {10064, u"WSAEHOSTDOWN"},       {10065, u"WSAEHOSTUNREACH"},
    {10067, u"WSAEPROCLIM"},        {10091, u"WSASYSNOTREADY"},
    {10092, u"WSAVERNOTSUPPORTED"}, {10093, u"WSANOTINITIALISED"},
    {10101, u"WSAEDISCON"},         {10109, u"WSATYPE_NOT_FOUND"},
    {11001, u"WSAHOST_NOT_FOUND"},  {11002, u"WSATRY_AGAIN"},
    {11003, u"WSANO_RECOVERY"},     {11004, u"WSANO_DATA"},
};

}  // namespace

// A linear scan in which the first matching pair wins. Both ENOTSOCK and EBADF give 10038, and
// both ESHUTDOWN and EPIPE give 10058. An errno with no entry comes back unchanged, so
// SocketErrorName then finds no name for it unless the value happens to be in kCodeNames.
int SocketErrorCode(int error_number) {
  for (const auto& [from, code] : kErrnoCodes) {
    if (from == error_number) return code;
  }
  return error_number;
}

// A linear scan of kCodeNames; any code that is not listed gets the fixed fallback text.
std::u16string_view SocketErrorName(int code) {
  for (const auto& [known, name] : kCodeNames) {
    if (known == code) return name;
  }
  return u"Unknown ";
}

int LogSocketError(std::u16string_view text) {
  // errno is read before anything else, because building the line and logging it can call
  // functions that overwrite errno. For example, ECONNREFUSED with text "Send" logs "Send
  // error:WSAECONNREFUSED" and returns 10061.
  const int code = SocketErrorCode(errno);
  std::u16string line(text);
  line += u" error:";
  line += SocketErrorName(code);
  LogLine(line);
  return code;
}

}  // namespace zy
