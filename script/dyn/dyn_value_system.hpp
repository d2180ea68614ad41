// The dynamic value system of one interpreter: values by name and by uid,
// their text forms, reading and setting through sub-functions written after
// a dot ("score.Rnd(2)", "items.GetNext"). No lock: only the thread that
// runs the interpreter's statements uses it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/known_number.hpp"
#include "platform/clock.hpp"
#include "platform/random.hpp"
#include "script/dyn/dyn_value.hpp"
#include "script/interpreter/run_budget.hpp"

namespace zy {

enum class DynRead {
  kNotFound = 0,    // no value of that name
  kDone = 1,
  kNoTextForm = 2,  // the type has no plain text form
  kFailed = 3,      // a sub-function refused (it logged why)
};

class DynValueSystem;

// A name's value remembered between lookups by whoever reads the same name
// again and again (a statement run many times); it holds while no value was
// added or removed since.
struct DynValueHint {
  const DynValueSystem* system = nullptr;
  uint64_t generation = 0;
  DynValue* value = nullptr;
};

class DynValueSystem {
 public:
  DynValueSystem(Clock& clock, ZyRandom& random);
  ~DynValueSystem();
  DynValueSystem(const DynValueSystem&) = delete;
  DynValueSystem& operator=(const DynValueSystem&) = delete;

  // Adding a name that exists replaces that value (whatever its type); the
  // new value gets a new uid.
  DynValue& Add(std::u16string_view name, DynType type);
  DynValue& AddInt(std::u16string_view name, int32_t value);
  DynValue& AddUInt(std::u16string_view name, uint32_t value);
  DynValue& AddFloat(std::u16string_view name, float value);
  DynValue& AddULong(std::u16string_view name, uint32_t value);
  DynValue& AddString(std::u16string_view name, std::u16string_view value);
  DynValue& AddVector(std::u16string_view name, const DynVector& value);
  DynValue& AddMatrix(std::u16string_view name, const DynMatrix& value);
  DynValue& AddBinary(std::u16string_view name, std::vector<uint8_t> bytes);
  DynValue& AddList(std::u16string_view name);
  bool Remove(std::u16string_view name);
  // Takes a value out whole (null when missing), for an owner that keeps
  // values between runs; Put files one again under its name, replacing any
  // value of that name, with a new uid.
  std::unique_ptr<DynValue> Take(std::u16string_view name);
  void Put(std::unique_ptr<DynValue> value);

  DynValue* GetByName(std::u16string_view name);
  // The same, through `hint` when it still holds (and it is kept up).
  DynValue* GetByName(std::u16string_view name, DynValueHint& hint);
  DynValue* GetByUid(int32_t uid);
  size_t Count() const { return m_byName.size(); }

  // The text of "name" or "name.SubFunction(args)". With `number`, a plain
  // INT, UINT or ULONG value also gives the numbers its text converts to.
  DynRead GetValue(std::u16string_view name_and_sub, std::u16string& text,
                   DynValueHint* hint = nullptr, KnownNumber* number = nullptr);
  // Sets from text, converting to the value's type; a sub-function after a
  // dot sets through it. False when the value is missing or refuses.
  bool SetValue(std::u16string_view name_and_sub, std::u16string_view text);

  // INT, UINT, ULONG: the 32-bit content; STRING: its integer conversion.
  bool GetInt(std::u16string_view name, int32_t& out);
  bool GetFloat(std::u16string_view name, float& out);
  bool GetMatrix(std::u16string_view name, DynMatrix& out);
  // INT truncated, UINT/ULONG through 64 bits, FLOAT as is, STRING "%f".
  bool SetFromNumber(std::u16string_view name, double value);
  // INT/UINT/ULONG the integer, FLOAT as float, STRING "%i"; other types unchanged.
  bool SetFromInt(std::u16string_view name, int32_t value);

  // Adds (or subtracts) an amount given as text: INT, UINT, ULONG its
  // integer (wrapping at 32 bits), FLOAT its float, STRING becomes the
  // integer of its text plus the amount; other types unchanged. False only
  // when the value is missing.
  bool Increment(std::u16string_view name, std::u16string_view amount);
  bool Decrement(std::u16string_view name, std::u16string_view amount);
  // INT signed, UINT/ULONG unsigned, FLOAT by the integer, STRING as its
  // integer; a divisor of 0 leaves the value unchanged. False when missing.
  bool Divide(std::u16string_view name, int32_t divisor);

  // The folder text-list files are confined to (the per-user folder); empty
  // means the current directory.
  void SetFileFolder(std::u16string folder) { m_fileFolder = std::move(folder); }
  const std::u16string& FileFolder() const { return m_fileFolder; }
  // Whether text-list sub-functions may read and write files at all; a
  // server turns it off while it runs a client's (untrusted) script.
  void SetFileAccess(bool allowed) { m_fileAccess = allowed; }
  bool FileAccess() const { return m_fileAccess; }

  // The budget of the run that reads values (the interpreter's); every text
  // read through GetValue is charged to it. Null: nothing is charged.
  void SetBudget(RunBudget* budget) { m_budget = budget; }
  RunBudget* Budget() { return m_budget; }
  // While set, the name of every value added under a new name is appended
  // to `created` (the server drops what a client's script made once it
  // ends). Null: off.
  void TrackCreated(std::vector<std::u16string>* created) { m_created = created; }
  std::vector<std::u16string>* CreatedTracker() const { return m_created; }
  // Set while a read nested too deep through "&" arguments unwinds.
  bool NestingRefused() const { return m_nestingRefused; }

  Clock& ValueClock() { return m_clock; }
  ZyRandom& Random() { return m_random; }

  // Plain text form of a value; false for types without one.
  static bool PlainText(const DynValue& value, std::u16string& text);
  static KnownNumber PlainNumber(const DynValue& value);

 private:
  // Sub-function reading and setting by type.
  DynRead ReadThrough(DynValue& value, std::u16string_view sub, std::u16string& text);
  bool SetThrough(DynValue& value, std::u16string_view sub, std::u16string_view text);
  bool SetPlain(DynValue& value, std::u16string_view text);
  bool Step(std::u16string_view name, std::u16string_view amount, int sign);
  int32_t NextUid();
  class SubCallLevel;

  Clock& m_clock;
  ZyRandom& m_random;
  // Found by a view of the name, without a copy of it.
  struct NameHash {
    using is_transparent = void;
    size_t operator()(std::u16string_view name) const {
      return std::hash<std::u16string_view>{}(name);
    }
  };
  std::unordered_map<std::u16string, std::unique_ptr<DynValue>, NameHash, std::equal_to<>>
      m_byName;
  std::unordered_map<int32_t, DynValue*> m_byUid;
  uint64_t m_generation;  // moves on with every value added or removed
  int32_t m_uidCounter = 1;
  std::u16string m_fileFolder;
  bool m_fileAccess = true;
  RunBudget* m_budget = nullptr;
  std::vector<std::u16string>* m_created = nullptr;
  int m_subDepth = 0;
  bool m_nestingRefused = false;
};

}  // namespace zy
