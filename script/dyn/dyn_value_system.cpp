// Dynamic value storage, plain text forms and plain setting.
#include "script/dyn/dyn_value_system.hpp"

#include <atomic>

#include <cmath>
#include <limits>

#include "base/conversions.hpp"
#include "base/float_text.hpp"
#include "platform/log.hpp"
#include "platform/text.hpp"
#include "script/dyn/dyn_list.hpp"

namespace zy {
namespace {

// Splits "name.sub" at the first dot.
void SplitSub(std::u16string_view text, std::u16string_view& name, std::u16string_view& sub) {
  // Splits at the first dot only, so "a.b.c" gives "a" and "b.c". Text without a dot gives the
  // whole text as the name and an empty sub.
  const size_t dot = text.find(u'.');
  name = text.substr(0, dot);
  sub = dot == std::u16string_view::npos ? std::u16string_view() : text.substr(dot + 1);
}

// NaN gives 0 and out-of-range values saturate. Other values truncate toward zero, so -2.7 gives
// -2.
int32_t TruncateToInt(double value) {
  if (std::isnan(value)) return 0;
  if (value >= 2147483647.0) return std::numeric_limits<int32_t>::max();
  if (value <= -2147483648.0) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(value);
}

// Through a signed 64-bit integer, keeping the low 32 bits.
uint32_t TruncateToUnsigned(double value) {
  // The 9.2e18 bound keeps the int64 cast in range, and the low 32 bits are kept. For example,
  // -1.0 gives 0xFFFFFFFF and 4294967301.0 gives 5.
  if (std::isnan(value) || std::fabs(value) >= 9.2e18) return 0;
  return static_cast<uint32_t>(static_cast<int64_t>(value));
}

// Generations are unique across every value system of the process, so a
// hint can never be taken for one of another system that had the same
// history (or lies at the same address after the first is gone).
uint64_t NextGeneration() {
  // The counter is atomic, so systems on different threads still draw distinct generations. The
  // first one is 1.
  static std::atomic<uint64_t> counter{0};
  return ++counter;
}

}  // namespace

DynValue::DynValue() = default;
DynValue::~DynValue() = default;

DynValueSystem::DynValueSystem(Clock& clock, ZyRandom& random)
    : m_clock(clock), m_random(random), m_generation(NextGeneration()) {}
DynValueSystem::~DynValueSystem() = default;

int32_t DynValueSystem::NextUid() {
  while (m_byUid.count(m_uidCounter)) ++m_uidCounter;
  return m_uidCounter++;
}

DynValue& DynValueSystem::Add(std::u16string_view name, DynType type) {
  // A value of the same name is replaced and destroyed, and the name is recorded in m_created only
  // when it is new. Pointers to the old value become invalid, and the new value gets a new uid.
  if (!Remove(name) && m_created) m_created->emplace_back(name);
  auto value = std::make_unique<DynValue>();
  value->name.assign(name);
  value->uid = NextUid();
  value->type = type;
  // Only lists get an object; every other type keeps its default field values.
  if (type == DYN_TEXTLIST) value->list = std::make_unique<CZyDynList>();
  DynValue& ref = *value;
  // m_byUid holds raw pointers to objects owned by m_byName, so every insert and erase must touch
  // both maps.
  m_byUid[ref.uid] = &ref;
  m_byName.emplace(ref.name, std::move(value));
  // Any change of generation makes every DynValueHint look up again.
  m_generation = NextGeneration();
  return ref;
}

DynValue& DynValueSystem::AddInt(std::u16string_view name, int32_t v) {
  DynValue& d = Add(name, DYN_INT);
  d.intValue = v;
  return d;
}

DynValue& DynValueSystem::AddUInt(std::u16string_view name, uint32_t v) {
  DynValue& d = Add(name, DYN_UINT);
  d.uintValue = v;
  return d;
}

DynValue& DynValueSystem::AddFloat(std::u16string_view name, float v) {
  DynValue& d = Add(name, DYN_FLOAT);
  d.floatValue = v;
  return d;
}

DynValue& DynValueSystem::AddULong(std::u16string_view name, uint32_t v) {
  DynValue& d = Add(name, DYN_ULONG);
  d.uintValue = v;
  return d;
}

DynValue& DynValueSystem::AddString(std::u16string_view name, std::u16string_view v) {
  DynValue& d = Add(name, DYN_STRING);
  d.text.assign(v);
  return d;
}

DynValue& DynValueSystem::AddVector(std::u16string_view name, const DynVector& v) {
  DynValue& d = Add(name, DYN_VECTOR);
  d.vector = v;
  return d;
}

DynValue& DynValueSystem::AddMatrix(std::u16string_view name, const DynMatrix& v) {
  DynValue& d = Add(name, DYN_MATRIX);
  d.matrix = v;
  return d;
}

DynValue& DynValueSystem::AddBinary(std::u16string_view name, std::vector<uint8_t> bytes) {
  DynValue& d = Add(name, DYN_BINARY);
  d.binary = std::move(bytes);
  return d;
}

DynValue& DynValueSystem::AddList(std::u16string_view name) { return Add(name, DYN_TEXTLIST); }

bool DynValueSystem::Remove(std::u16string_view name) {
  auto it = m_byName.find(name);
  if (it == m_byName.end()) return false;
  m_byUid.erase(it->second->uid);
  m_byName.erase(it);
  m_generation = NextGeneration();
  return true;
}

// Ownership moves to the caller. The value keeps its old uid until Put assigns a fresh one.
std::unique_ptr<DynValue> DynValueSystem::Take(std::u16string_view name) {
  auto it = m_byName.find(name);
  if (it == m_byName.end()) return nullptr;
  std::unique_ptr<DynValue> value = std::move(it->second);
  m_byUid.erase(value->uid);
  m_byName.erase(it);
  m_generation = NextGeneration();
  return value;
}

void DynValueSystem::Put(std::unique_ptr<DynValue> value) {
  if (!value) return;
  // Like Add, this replaces a value of the same name and records new names only.
  if (!Remove(value->name) && m_created) m_created->push_back(value->name);
  value->uid = NextUid();
  DynValue& ref = *value;
  m_byUid[ref.uid] = &ref;
  m_byName.emplace(ref.name, std::move(value));
  m_generation = NextGeneration();
}

DynValue* DynValueSystem::GetByName(std::u16string_view name) {
  auto it = m_byName.find(name);
  return it == m_byName.end() ? nullptr : it->second.get();
}

DynValue* DynValueSystem::GetByName(std::u16string_view name, DynValueHint& hint) {
  // A hint is reused only for the same system and generation. Since every Add, Remove, Take and
  // Put changes the generation, a cached pointer, or a cached nullptr for a missing name, never
  // outlives the map state it was found in.
  if (hint.system != this || hint.generation != m_generation) {
    hint = {this, m_generation, GetByName(name)};
  }
  return hint.value;
}

DynValue* DynValueSystem::GetByUid(int32_t uid) {
  auto it = m_byUid.find(uid);
  return it == m_byUid.end() ? nullptr : it->second;
}

namespace {

const std::u16string& NumberTextOf(const DynValue& value) {
  DynValue::NumberText& memo = value.numberText;
  const bool is_int = value.type == DYN_INT;
  const uint32_t bits = is_int ? static_cast<uint32_t>(value.intValue) : value.uintValue;
  // The cache is keyed by type and bits, so INT -1 and UINT 4294967295 do not share text. The
  // initial DYN_STRING type never matches a number, so the first read always formats.
  if (memo.type != value.type || memo.bits != bits) {
    if (is_int) {
      FormatIntInto(value.intValue, memo.text);
    } else {
      FormatUnsignedInto(value.uintValue, memo.text);
    }
    memo.type = value.type;
    memo.bits = bits;
  }
  return memo.text;
}

}  // namespace

bool DynValueSystem::PlainText(const DynValue& value, std::u16string& text) {
  switch (value.type) {
    case DYN_INT:
    case DYN_UINT:
    case DYN_ULONG: text = NumberTextOf(value); return true;
    // Floats always get six decimals.
    case DYN_FLOAT: text = FormatFixed(value.floatValue, 6); return true;
    case DYN_STRING: text = value.text; return true;
    case DYN_MATRIX: text = MatrixToText(value.matrix); return true;
    // Vectors, binaries and lists have no plain text and give kNoTextForm.
    default: return false;
  }
}

KnownNumber DynValueSystem::PlainNumber(const DynValue& value) {
  switch (value.type) {
    case DYN_INT: return KnownNumber::OfInt(value.intValue);
    case DYN_UINT:
    case DYN_ULONG: return KnownNumber::OfUnsigned(value.uintValue);
    // Only integer types give a known number; every other type gives an empty KnownNumber.
    default: return {};
  }
}

DynRead DynValueSystem::GetValue(std::u16string_view name_and_sub, std::u16string& text,
                                 DynValueHint* hint, KnownNumber* number) {
  std::u16string_view name, sub;
  SplitSub(name_and_sub, name, sub);
  DynValue* value = hint ? GetByName(name, *hint) : GetByName(name);
  if (!value) return DynRead::kNotFound;
  DynRead read = DynRead::kDone;
  if (!sub.empty()) {
    read = ReadThrough(*value, sub, text);
  } else if (!PlainText(*value, text)) {
    read = DynRead::kNoTextForm;
  }
  // The budget is charged by text length, and only for successful reads. When the budget refuses,
  // the text is cleared and the read fails.
  if (read == DynRead::kDone && m_budget && !m_budget->TakeWork(text.size())) {
    text.clear();
    return DynRead::kFailed;
  }
  // A number is reported only for plain reads; sub-function reads never set it.
  if (read == DynRead::kDone && number && sub.empty()) *number = PlainNumber(*value);
  return read;
}

bool DynValueSystem::SetValue(std::u16string_view name_and_sub, std::u16string_view text) {
  std::u16string_view name, sub;
  SplitSub(name_and_sub, name, sub);
  DynValue* value = GetByName(name);
  if (!value) return false;
  if (!sub.empty()) return SetThrough(*value, sub, text);
  return SetPlain(*value, text);
}

bool DynValueSystem::SetPlain(DynValue& value, std::u16string_view text) {
  switch (value.type) {
    case DYN_INT: value.intValue = ToInt(text); return true;
    case DYN_UINT:
    case DYN_ULONG: value.uintValue = ToUnsigned(text); return true;
    case DYN_FLOAT: value.floatValue = static_cast<float>(ToFloat(text)); return true;
    case DYN_STRING:
      // A text over the limit is refused and the old text stays.
      if (!TextFits(u"SetValue " + value.name, text.size())) return false;
      value.text.assign(text);
      return true;
    case DYN_MATRIX:
      // Text that does not parse as a matrix leaves the stored matrix unchanged.
      if (auto m = MatrixFromText(text)) {
        value.matrix = *m;
        return true;
      }
      LogLinePair(u"dyn SetValue matrix String format error:", value.name);
      return false;
    default:
      return false;  // vectors and lists are set through a sub-function
  }
}

bool DynValueSystem::GetInt(std::u16string_view name, int32_t& out) {
  const DynValue* v = GetByName(name);
  if (!v) return false;
  switch (v->type) {
    case DYN_INT: out = v->intValue; return true;
    case DYN_UINT:
    // The unsigned bits are reinterpreted as signed, so 4294967295 gives -1.
    case DYN_ULONG: out = static_cast<int32_t>(v->uintValue); return true;
    case DYN_STRING: out = ToInt(v->text); return true;
    default: return false;
  }
}

bool DynValueSystem::GetFloat(std::u16string_view name, float& out) {
  const DynValue* v = GetByName(name);
  if (!v) return false;
  switch (v->type) {
    case DYN_INT: out = static_cast<float>(v->intValue); return true;
    case DYN_UINT:
    case DYN_ULONG: out = static_cast<float>(v->uintValue); return true;
    case DYN_FLOAT: out = v->floatValue; return true;
    case DYN_STRING: out = static_cast<float>(ToFloat(v->text)); return true;
    default: return false;
  }
}

bool DynValueSystem::GetMatrix(std::u16string_view name, DynMatrix& out) {
  const DynValue* v = GetByName(name);
  if (!v || v->type != DYN_MATRIX) return false;
  out = v->matrix;
  return true;
}

// Conversion depends on the stored type: INT saturates, UINT and ULONG keep low bits, and STRING
// gets six decimals. Types with no conversion are left as they are but still report true.
bool DynValueSystem::SetFromNumber(std::u16string_view name, double number) {
  DynValue* v = GetByName(name);
  if (!v) return false;
  switch (v->type) {
    case DYN_INT: v->intValue = TruncateToInt(number); break;
    case DYN_UINT:
    case DYN_ULONG: v->uintValue = TruncateToUnsigned(number); break;
    case DYN_FLOAT: v->floatValue = static_cast<float>(number); break;
    case DYN_STRING: v->text = FormatFixed(number, 6); break;
    default: break;
  }
  return true;
}

bool DynValueSystem::SetFromInt(std::u16string_view name, int32_t number) {
  DynValue* v = GetByName(name);
  if (!v) return false;
  switch (v->type) {
    case DYN_INT: v->intValue = number; break;
    case DYN_UINT:
    // Negative numbers wrap, so -1 stored into a UINT gives 4294967295.
    case DYN_ULONG: v->uintValue = static_cast<uint32_t>(number); break;
    case DYN_FLOAT: v->floatValue = static_cast<float>(number); break;
    case DYN_STRING: v->text = FormatInt(number); break;
    default: break;
  }
  return true;
}

}  // namespace zy
