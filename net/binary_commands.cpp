// The binary block commands. Offsets come from scripts: a negative offset,
// or one whose read would pass the end, is refused with the overrun line.
#include "net/binary_commands.hpp"

#include <optional>
#include <vector>

#include "base/float_text.hpp"
#include "net/compressed_matrix.hpp"
#include "net/wire_bytes.hpp"
#include "platform/log.hpp"
#include "script/command_processor.hpp"

namespace zy {
namespace {

// Returned by StartRead once every check has passed: `bytes` points at the byte vector held inside
// the DYN_BINARY value, and `offset` is a start already known to leave room for the requested
// read. Readers use it at once, inside the same command.
struct BinaryRead {
  const std::vector<uint8_t>* bytes = nullptr;
  size_t offset = 0;
};

// The client set's texts for the reader `name`.
BinaryReadTexts ClientReadTexts(std::u16string_view name) {
  const std::u16string n(name);
  return {u"ProcessPendingCommands- " + n + u" incorrect parameter count:",
          u"ProcessPendingCommands- " + n + u" cannot find dyn binary holder:", n};
}

// Steps 1 to 4 of every reader: the count, the binary, the offset and the
// room for `size` bytes. Logs and returns nullopt on any failure.
std::optional<BinaryRead> StartRead(const ValueCommand& c, const BinaryReadTexts& texts,
                                    size_t size) {
  const std::u16string& name = texts.name;
  // Three arguments are needed: the binary's name, the name of the integer value that holds the
  // offset, and the target. Extra arguments are not refused.
  if (c.Count() < 3) {
    LogLineNumber(texts.count, c.Count());
    return std::nullopt;
  }
  const DynValue* binary = c.values.GetByName(c.Arg(0));
  if (!binary) {
    LogLinePair(texts.holder, c.Arg(0));
    return std::nullopt;
  }
  if (binary->type != DYN_BINARY) {
    LogLineNumber(u"ProcessPendingCommands- " + name + u" improper type:", binary->type);
    return std::nullopt;
  }
  // The offset is not the literal argument. It is read from the value that argument 1 names, and
  // StoreOffset later writes the moved offset back to that same value.
  int32_t offset = 0;
  if (!c.values.GetInt(c.Arg(1), offset)) {
    LogLinePair(name + u" m_dynValueSystem.GetValue cannot find id:", c.Arg(1));
    return std::nullopt;
  }
  // Widening to uint64_t keeps offset + size from wrapping. For a 10-byte binary and a 4-byte
  // read, offset 6 passes (6 + 4 = 10, ending exactly at the end), while offset 7 is refused.
  if (offset < 0 || static_cast<uint64_t>(offset) + size > binary->binary.size()) {
    LogLineNumber(name + u" m_dynValueSystem.GetValue overrun will not process this command:",
                  offset);
    return std::nullopt;
  }
  return BinaryRead{&binary->binary, static_cast<size_t>(offset)};
}

void LogStoreFailure(const ValueCommand& c, std::u16string_view name, int index) {
  LogLinePair(u"ProcessPendingCommands- " + std::u16string(name) + u" setvalue cannot find id:",
              c.Arg(index));
}

// Writing the advanced offset back lets repeated calls walk the block entry by entry. A failed
// store is logged against argument 1.
void StoreOffset(const ValueCommand& c, std::u16string_view name, size_t offset) {
  if (!c.values.SetFromInt(c.Arg(1), static_cast<int32_t>(offset))) LogStoreFailure(c, name, 1);
}

ValueCommand Command(const CommandCall& call) {
  return {call.Args(), call.Processor().DynValues()};
}

// A matrix value takes the matrix whole; any other type takes its text form.
bool StoreMatrix(DynValueSystem& values, std::u16string_view name, const DynMatrix& matrix) {
  DynValue* target = values.GetByName(name);
  // A missing target returns false, so the caller logs the "setvalue cannot find id" line for
  // argument 2.
  if (!target) return false;
  if (target->type == DYN_MATRIX) {
    target->matrix = matrix;
    return true;
  }
  return values.SetValue(name, MatrixToText(matrix));
}

void GetCmprsdMatrixFromBinary(const CommandCall& call) {
  const ValueCommand c = Command(call);
  const auto read = StartRead(c, ClientReadTexts(call.Name()), kCompressedMatrixSize);
  if (!read) return;
  const DynMatrix matrix = ExpandCompressedMatrix(read->bytes->data() + read->offset);
  // The offset moves before the target is stored. A failed store of the matrix still leaves the
  // offset past the compressed matrix.
  StoreOffset(c, call.Name(), read->offset + kCompressedMatrixSize);
  if (!StoreMatrix(c.values, call.Arg(2), matrix)) LogStoreFailure(c, call.Name(), 2);
}

void GetIntFromBinary(const CommandCall& call) {
  const ValueCommand c = Command(call);
  const auto read = StartRead(c, ClientReadTexts(call.Name()), 4);
  if (!read) return;
  const int32_t value = wire::GetI32(read->bytes->data() + read->offset);
  // The offset is advanced by the 4 bytes just read, before the value goes to the target, as in
  // the matrix reader.
  StoreOffset(c, call.Name(), read->offset + 4);
  if (!c.values.SetFromInt(call.Arg(2), value)) LogStoreFailure(c, call.Name(), 2);
}

// The client's reader only supplies its texts. The checks, the read and both stores are in the
// shared ReadUIntFromBinary.
void GetUIntFromBinary(const CommandCall& call) {
  ReadUIntFromBinary(Command(call), ClientReadTexts(call.Name()));
}

void AddBinary(const CommandCall& call) {
  // One argument names the new binary value. Its bytes are a copy of the command's payload, taken
  // as a new vector.
  if (!call.RequireArgs(1)) return;
  const auto payload = call.Payload();
  call.Processor().DynValues().AddBinary(call.Arg(0),
                                         std::vector<uint8_t>(payload.begin(), payload.end()));
}

}  // namespace

void ReadUIntFromBinary(const ValueCommand& c, const BinaryReadTexts& texts) {
  const auto read = StartRead(c, texts, 4);
  if (!read) return;
  const uint32_t value = wire::GetU32(read->bytes->data() + read->offset);
  StoreOffset(c, texts.name, read->offset + 4);
  // The value is stored through SetFromNumber, where GetIntFromBinary uses SetFromInt for its
  // signed value.
  if (!c.values.SetFromNumber(c.Arg(2), value)) LogStoreFailure(c, texts.name, 2);
}

void RegisterBinaryCommands(ZyCommandProcessor& commands) {
  commands.RegisterHandler(u"AddBinary", AddBinary);
  commands.RegisterHandler(u"GetCmprsdMatrixFromBinary", GetCmprsdMatrixFromBinary);
  commands.RegisterHandler(u"GetIntFromBinary", GetIntFromBinary);
  commands.RegisterHandler(u"GetUIntFromBinary", GetUIntFromBinary);
}

}  // namespace zy
