// Download names and request addresses.
#include "assets/download/url_address.hpp"

namespace zy {
namespace {

// Characters allowed in a scheme name; any other character before the first colon means the text
// is not a scheme.
bool UrlSchemeChar(char16_t c) {
  return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') ||
         c == u'+' || c == u'-' || c == u'.';
}

char16_t UrlLowerAscii(char16_t c) { return (c >= u'A' && c <= u'Z') ? c - u'A' + u'a' : c; }

// Only ASCII letters fold, so the comparison ignores case for "http", "https" and "zip" and is
// exact for other characters.
bool UrlEqualsNoCase(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (UrlLowerAscii(a[i]) != UrlLowerAscii(b[i])) return false;
  }
  return true;
}

// "scheme:" at the start that is not "host:port": the text before the first
// ":" is a scheme name and what follows is not a port number.
std::optional<std::u16string_view> UrlSchemeOf(std::u16string_view address) {
  const size_t colon = address.find(u':');
  if (colon == 0 || colon == std::u16string_view::npos) return std::nullopt;
  const std::u16string_view scheme = address.substr(0, colon);
  for (char16_t c : scheme) {
    if (!UrlSchemeChar(c)) return std::nullopt;
  }
  if (address.substr(colon).starts_with(u"://")) return scheme;
  const char16_t next = colon + 1 < address.size() ? address[colon + 1] : u'\0';
  // So "example.com:8080/a" has no scheme, while "mailto:x" does.
  if (next >= u'0' && next <= u'9') return std::nullopt;  // host:port
  return scheme;
}

}  // namespace

std::u16string DownloadName(std::u16string_view address) {
  const size_t cut = address.find_last_of(u"/\\");
  return std::u16string(cut == std::u16string_view::npos ? address : address.substr(cut + 1));
}

std::optional<RequestAddress> ResolveRequestAddress(std::u16string_view address) {
  RequestAddress resolved;
  std::u16string_view rest = address;
  if (const auto scheme = UrlSchemeOf(address)) {
    if (UrlEqualsNoCase(*scheme, u"http")) {
      resolved.secure = false;
    } else if (!UrlEqualsNoCase(*scheme, u"https")) {
      return std::nullopt;
    }
    rest.remove_prefix(scheme->size() + 1);
    if (!rest.starts_with(u"//")) return std::nullopt;
    rest.remove_prefix(2);
  }
  const size_t slash = rest.find(u'/');
  const std::u16string_view host = rest.substr(0, slash);
  if (host.empty()) return std::nullopt;
  const std::u16string_view path =
      slash == std::u16string_view::npos ? std::u16string_view(u"/") : rest.substr(slash);
  resolved.url = (resolved.secure ? u"https://" : u"http://") + std::u16string(host) +
                 std::u16string(path);
  return resolved;
}

// A name with no dot is not a zip; "pack.ZIP" is.
bool NamesZipFile(std::u16string_view name) {
  const size_t dot = name.rfind(u'.');
  return dot != std::u16string_view::npos && UrlEqualsNoCase(name.substr(dot + 1), u"zip");
}

}  // namespace zy
