// Placeholder substitution for the scripts that events queue ("$NAME",
// "$PUID", "$THIS", "$SIMNAME" ...). Values can come from a server or from
// files, so each is escape-encoded before it goes in (a name cannot close
// the statement and start one of its own), and the text is scanned once:
// what a value brings in is never substituted again.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zy {

struct Placeholder {
  std::u16string_view name;  // with its "$"
  std::u16string value;      // plain text; encoded on the way in
};

// Replaces every occurrence; where several placeholders match at one place
// ("$SIM", "$SIMNAME") the longest wins.
std::u16string SubstitutePlaceholders(std::u16string_view script,
                                      const std::vector<Placeholder>& placeholders);

}  // namespace zy
