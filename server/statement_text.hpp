// Database statements of the server commands: printf-style "%s" and "%u"
// filled in order. Every value has its single quotes doubled, so a text a
// script passes on cannot end the quoted literal it is placed in.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace zy {

std::u16string FillStatement(std::u16string_view format,
                             std::initializer_list<std::u16string_view> values);

}  // namespace zy
