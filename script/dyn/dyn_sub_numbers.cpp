// Sub-functions of the number types: INT, UINT, FLOAT and ULONG (time
// stamps in milliseconds).
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/log.hpp"
#include "platform/text.hpp"
#include "script/dyn/dyn_sub_call.hpp"

namespace zy {
namespace {

// Pads a single digit with a leading zero, so 7 gives "07" and 42 gives "42". Callers here pass
// only seconds or minutes below 60.
std::u16string TwoDigits(uint32_t n) {
  std::u16string text = FormatUnsigned(n);
  if (n < 10) text.insert(text.begin(), u'0');
  return text;
}

// |now - then| for 32-bit time stamps, correct across the wrap.
uint32_t TimeDistance(uint32_t now, uint32_t then) {
  // The unsigned subtraction wraps modulo 2^32. For example, now = 5 and then = 0xFFFFFFFB give
  // forward = 10. When forward is above 0x7FFFFFFF, `then` is taken to be ahead of `now` and the
  // reverse difference is returned. For example, now = 100 and then = 300 give 200.
  const uint32_t forward = now - then;
  return forward <= 0x7FFFFFFFu ? forward : then - now;
}

// The float truncated to an integer ("%i" of the value), saturating.
std::u16string TruncatedText(double v) {
  // The clamp keeps the cast inside the int32 range. For example, 3.9 gives "3", -3.9 gives "-3"
  // and 1e12 gives "2147483647". FloatRnd calls this only after its isfinite check.
  return FormatInt(static_cast<long long>(std::clamp(v, -2147483648.0, 2147483647.0)));
}

// Zero digits truncate to an integer and 1 to 6 digits give fixed-point text. Any other count
// gives empty text, yet the call still reports kDone.
DynRead FloatRnd(const SubContext& c, double v, std::u16string& out) {
  if (c.call.Count() < 1) {
    LogLine(u"SubFunctionProcess Rnd must have a parameter like .Rnd(2)");
    return DynRead::kFailed;
  }
  // Infinity and NaN skip the digit handling and are passed to FloatResult as they are, before the
  // digit argument is even read.
  if (!std::isfinite(v)) return FloatResult(c, v, out);
  const int32_t digits = c.call.Int(0);
  if (digits == 0) {
    out = TruncatedText(v);
  } else if (digits >= 1 && digits <= 6) {
    out = FormatFixed(v, digits);
  } else {
    // Negative digit counts and counts above 6 land here.
    out.clear();
  }
  return DynRead::kDone;
}

// |v| raised to a, times b, at most c, with the sign of v.
DynRead FloatPow(const SubContext& c, double v, std::u16string& out) {
  const int count = c.call.Count();
  if (count < 1 || count > 3) {
    LogLine(u"SubFunctionProcess Pow must have a parameter like Pow(2)");
    return DynRead::kFailed;
  }
  // The power is taken of the magnitude and the sign is put back afterwards. For example, v = -2
  // with Pow(2, 3, 10) gives 4 * 3 = 12, capped to 10, then -10. The cap therefore limits the
  // magnitude for either sign.
  double r = std::pow(std::fabs(v), c.call.Float(0));
  if (count >= 2) r *= c.call.Float(1);
  if (count >= 3) r = std::min(r, c.call.Float(2));
  if (v < 0) r = -r;
  return FloatResult(c, r, out);
}

// With one argument, the value is compared with that argument: Max(5) on 3.0 gives 5. With two or
// more arguments the value is ignored: Max(1, 2) gives 2.
DynRead FloatMaxMin(const SubContext& c, double v, bool larger, std::u16string& out) {
  if (!c.call.Require(1)) return DynRead::kFailed;
  const double a = c.call.Count() >= 2 ? c.call.Float(0) : v;
  const double b = c.call.Count() >= 2 ? c.call.Float(1) : c.call.Float(0);
  return FloatResult(c, larger ? std::max(a, b) : std::min(a, b), out);
}

DynRead FloatClamp(const SubContext& c, std::u16string& out) {
  if (!c.call.Require(2)) return DynRead::kFailed;
  // This is a reference into the value, so Clamp changes the stored float itself, unlike the other
  // FLOAT sub-functions.
  float& v = c.value.floatValue;
  const auto low = static_cast<float>(c.call.Float(0));
  const auto high = static_cast<float>(c.call.Float(1));
  // The low bound is applied first, so when low > high the result ends up at high.
  if (v < low) v = low;
  if (v > high) v = high;
  return FloatResult(c, v, out);
}

DynRead IntClamp(const SubContext& c, std::u16string& out) {
  if (!c.call.Require(2)) return DynRead::kFailed;
  // This changes the stored INT in place. Because max runs before min, low > high yields high.
  int32_t& v = c.value.intValue;
  v = std::max(v, c.call.Int(0));
  v = std::min(v, c.call.Int(1));
  out = FormatInt(v);
  return DynRead::kDone;
}

}  // namespace

// Under an hour the text is "m:ss" with unpadded minutes, otherwise "h:mm:ss". For example, 125
// gives "2:05" and 3725 gives "1:02:05".
std::u16string FormatShortTime(uint32_t seconds) {
  const uint32_t s = seconds % 60;
  if (seconds < 3600) return FormatUnsigned(seconds / 60) + u":" + TwoDigits(s);
  return FormatUnsigned(seconds / 3600) + u":" + TwoDigits(seconds % 3600 / 60) + u":" +
         TwoDigits(s);
}

DynRead ReadIntSub(const SubContext& c, std::u16string& out) {
  const int32_t v = c.value.intValue;
  switch (c.call.id) {
    case SubId::kRandomize:
      // Zero and negative values give "0" without drawing a random number.
      out = FormatUnsigned(v < 1 ? 0 : RandomBelow(c.system, static_cast<uint32_t>(v)));
      return DynRead::kDone;
    // The value is widened before llabs, so INT_MIN gives 2147483648 instead of overflowing.
    case SubId::kAbs: out = FormatInt(std::llabs(static_cast<long long>(v))); return DynRead::kDone;
    case SubId::kClamp: return IntClamp(c, out);
    default: return UnknownForType(c, u"DYN_INT");
  }
}

DynRead ReadUIntSub(const SubContext& c, std::u16string& out) {
  if (c.call.id != SubId::kRandomize) return UnknownForType(c, u"DYN_UINT");
  // Unlike INT, a zero value is passed to RandomBelow as it is.
  out = FormatUnsigned(RandomBelow(c.system, c.value.uintValue));
  return DynRead::kDone;
}

DynRead ReadFloatSub(const SubContext& c, std::u16string& out) {
  // The float is widened once, so every FLOAT sub-function computes in double.
  const double v = c.value.floatValue;
  switch (c.call.id) {
    case SubId::kNeg: return FloatResult(c, -v, out);
    case SubId::kRnd: return FloatRnd(c, v, out);
    case SubId::kAbs: return FloatResult(c, std::fabs(v), out);
    case SubId::kExp: return FloatResult(c, std::exp(v), out);
    case SubId::kSin:
      // Sin uses its argument when one is given, otherwise the value itself.
      return FloatResult(c, std::sin(c.call.Count() >= 1 ? c.call.Float(0) : v), out);
    case SubId::kPow: return FloatPow(c, v, out);
    case SubId::kMax: return FloatMaxMin(c, v, true, out);
    case SubId::kMin: return FloatMaxMin(c, v, false, out);
    case SubId::kClamp: return FloatClamp(c, out);
    default: return UnknownForType(c, u"DYN_FLOAT");
  }
}

DynRead ReadULongSub(const SubContext& c, std::u16string& out) {
  const uint32_t v = c.value.uintValue;
  // The clock is read once per call, even for sub-functions that ignore it.
  const uint32_t now = c.system.ValueClock().NowMs();
  switch (c.call.id) {
    case SubId::kGetCurrentTime: out = FormatUnsigned(now); break;
    case SubId::kTimePassed: out = FormatUnsigned(TimeDistance(now, v)); break;
    // This is integer division by 60000 ms, so 119999 ms gives 1 minute.
    case SubId::kMinutesPassed: out = FormatUnsigned(TimeDistance(now, v) / 60000); break;
    case SubId::kRandomize: out = FormatUnsigned(RandomBelow(c.system, v)); break;
    // FmtShortTime reads the value as milliseconds, so 125000 gives "2:05". FmtShortTimeSecs reads
    // it as seconds.
    case SubId::kFmtShortTime: out = FormatShortTime(v / 1000); break;
    case SubId::kFmtShortTimeSecs: out = FormatShortTime(v); break;
    default: return UnknownForType(c, u"DYN_ULONG");
  }
  return DynRead::kDone;
}

}  // namespace zy
