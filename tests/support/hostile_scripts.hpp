// Script texts that try to exhaust memory or time, for the tests of the
// interpreter's limits (client and server side alike).
#pragma once

#include <string>
#include <string_view>

namespace zy::testing {

inline std::u16string Repeat(std::u16string_view text, int times) {
  std::u16string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

// "&s = &s + ... ;" with nine reads of s: each statement makes s nine times longer.
inline std::u16string NineFold(int statements) {
  return Repeat(u"&s = &s + &s + &s + &s + &s + &s + &s + &s + &s; ", statements);
}

// Log(&a.Pow(&a.Pow(... &a.Pow(1) ...))) nested `depth` deep.
inline std::u16string DeepPow(int depth) {
  return u"Log(" + Repeat(u"&a.Pow(", depth) + u"1" + Repeat(u")", depth) + u")";
}

// if(&s == &s && ... ) with `triples` comparisons.
inline std::u16string WideCondition(int triples) {
  return u"if(" + Repeat(u"&s == &s && ", triples - 1) + u"&s == &s){ Log(inside) }";
}

}  // namespace zy::testing
