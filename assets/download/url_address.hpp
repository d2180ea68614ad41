// Download addresses: the name a download is known by (the file name of its
// address) and the address that is actually requested. "https://" and
// "http://" go out as given, an address with no scheme goes out as HTTPS,
// and every other scheme is refused.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zy {

// The text after the last "/" or "\"; the whole address when it has neither.
std::u16string DownloadName(std::u16string_view address);

struct RequestAddress {
  std::u16string url;  // scheme, host and a path that is at least "/"
  bool secure = true;  // https
};

// nullopt when the address names a scheme other than http or https, or has no host.
std::optional<RequestAddress> ResolveRequestAddress(std::u16string_view address);

// The address's file extension is "zip" (any case).
bool NamesZipFile(std::u16string_view name);

}  // namespace zy
