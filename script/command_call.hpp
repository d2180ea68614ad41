// What a command handler sees of the statement it runs: its name, its
// arguments (already evaluated), the optional binary payload, and helpers for
// the argument-count test and the standard conversions.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "base/conversions.hpp"
#include "base/known_number.hpp"

namespace zy {

class ZyCommandProcessor;

class CommandCall {
 public:
  // `numbers`, when given, runs parallel to `args`: what each converts to,
  // where that is known without reading it again.
  CommandCall(ZyCommandProcessor& processor, std::u16string_view name,
              std::span<const std::u16string> args, std::span<const uint8_t> payload,
              std::span<const KnownNumber> numbers = {})
      : m_processor(processor), m_name(name), m_args(args), m_payload(payload),
        m_numbers(numbers) {}

  ZyCommandProcessor& Processor() const { return m_processor; }
  std::u16string_view Name() const { return m_name; }
  int Count() const { return static_cast<int>(m_args.size()); }
  std::span<const std::u16string> Args() const { return m_args; }
  // Arguments beyond the count read as empty text.
  const std::u16string& Arg(int i) const;
  int32_t Int(int i) const {
    const KnownNumber* known = Known(i, KnownNumber::kInt);
    return known ? known->asInt : ToInt(Arg(i));
  }
  uint32_t Unsigned(int i) const {
    const KnownNumber* known = Known(i, KnownNumber::kUnsigned);
    return known ? known->asUnsigned : ToUnsigned(Arg(i));
  }
  double Float(int i) const {
    const KnownNumber* known = Known(i, KnownNumber::kFloat);
    return known ? known->asFloat : ToFloat(Arg(i));
  }
  bool Flag(int i) const { return ToFlag(Arg(i)); }
  std::span<const uint8_t> Payload() const { return m_payload; }

  // At least `required` arguments, else logs
  // "<name> incorrect parameter count: <count>".
  bool RequireArgs(int required) const;
  // The older handlers' form:
  // "ProcessPendingCommands-CMD_<name> incorrect parameter count: <count>".
  bool RequireArgsOld(int required) const;

 private:
  const KnownNumber* Known(int i, KnownNumber::Form form) const {
    if (i < 0 || static_cast<size_t>(i) >= m_numbers.size()) return nullptr;
    return m_numbers[i].Has(form) ? &m_numbers[i] : nullptr;
  }

  ZyCommandProcessor& m_processor;
  std::u16string_view m_name;
  std::span<const std::u16string> m_args;
  std::span<const uint8_t> m_payload;
  std::span<const KnownNumber> m_numbers;
};

using CommandHandler = std::function<void(const CommandCall&)>;

}  // namespace zy
