// Single-pass, longest-match placeholder substitution.
#include "scene/entity/script_placeholders.hpp"

#include "base/escape.hpp"

namespace zy {
namespace {

// At each position every placeholder is tried; a longer name beats its prefix ("$SIMNAME" over
// "$SIM"), and equal names go to the earliest, since the test is strictly greater.
const Placeholder* LongestMatch(std::u16string_view rest,
                                const std::vector<Placeholder>& placeholders) {
  const Placeholder* best = nullptr;
  for (const Placeholder& p : placeholders) {
    // Empty names are skipped: a match of length zero would leave i unchanged and loop forever.
    if (!p.name.empty() && rest.starts_with(p.name) &&
        (!best || p.name.size() > best->name.size())) {
      best = &p;
    }
  }
  return best;
}

}  // namespace

std::u16string SubstitutePlaceholders(std::u16string_view script,
                                      const std::vector<Placeholder>& placeholders) {
  std::vector<std::u16string> encoded;
  encoded.reserve(placeholders.size());
  for (const Placeholder& p : placeholders) encoded.push_back(EscapeEncode(p.value));
  std::u16string out;
  out.reserve(script.size());
  for (size_t i = 0; i < script.size();) {
    const Placeholder* match = LongestMatch(script.substr(i), placeholders);
    if (!match) {
      out += script[i++];
      continue;
    }
    // The pointer difference is match's index into encoded, which holds the values in placeholder
    // order; i then skips the name in script, so inserted text is never rescanned.
    out += encoded[static_cast<size_t>(match - placeholders.data())];
    i += match->name.size();
  }
  return out;
}

}  // namespace zy
