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

struct BinaryRead {
  const std::vector<uint8_t>* bytes = nullptr;
  size_t offset = 0;
};

// Steps 1 to 4 of every reader: the count, the binary, the offset and the
// room for `size` bytes. Logs and returns nullopt on any failure.
std::optional<BinaryRead> StartRead(const CommandCall& call, size_t size) {
  const std::u16string name(call.Name());
  if (call.Count() < 3) {
    LogLineNumber(u"ProcessPendingCommands- " + name + u" incorrect parameter count:", call.Count());
    return std::nullopt;
  }
  DynValueSystem& values = call.Processor().DynValues();
  const DynValue* binary = values.GetByName(call.Arg(0));
  if (!binary) {
    LogLinePair(u"ProcessPendingCommands- " + name + u" cannot find dyn binary holder:", call.Arg(0));
    return std::nullopt;
  }
  if (binary->type != DYN_BINARY) {
    LogLineNumber(u"ProcessPendingCommands- " + name + u" improper type:", binary->type);
    return std::nullopt;
  }
  int32_t offset = 0;
  if (!values.GetInt(call.Arg(1), offset)) {
    LogLinePair(name + u" m_dynValueSystem.GetValue cannot find id:", call.Arg(1));
    return std::nullopt;
  }
  if (offset < 0 || static_cast<uint64_t>(offset) + size > binary->binary.size()) {
    LogLineNumber(name + u" m_dynValueSystem.GetValue overrun will not process this command:",
                  offset);
    return std::nullopt;
  }
  return BinaryRead{&binary->binary, static_cast<size_t>(offset)};
}

void LogStoreFailure(const CommandCall& call, int index) {
  LogLinePair(u"ProcessPendingCommands- " + std::u16string(call.Name()) +
                  u" setvalue cannot find id:",
              call.Arg(index));
}

void StoreOffset(const CommandCall& call, size_t offset) {
  if (!call.Processor().DynValues().SetFromInt(call.Arg(1), static_cast<int32_t>(offset))) {
    LogStoreFailure(call, 1);
  }
}

// A matrix value takes the matrix whole; any other type takes its text form.
bool StoreMatrix(DynValueSystem& values, std::u16string_view name, const DynMatrix& matrix) {
  DynValue* target = values.GetByName(name);
  if (!target) return false;
  if (target->type == DYN_MATRIX) {
    target->matrix = matrix;
    return true;
  }
  return values.SetValue(name, MatrixToText(matrix));
}

void GetCmprsdMatrixFromBinary(const CommandCall& call) {
  const auto read = StartRead(call, kCompressedMatrixSize);
  if (!read) return;
  const DynMatrix matrix = ExpandCompressedMatrix(read->bytes->data() + read->offset);
  StoreOffset(call, read->offset + kCompressedMatrixSize);
  if (!StoreMatrix(call.Processor().DynValues(), call.Arg(2), matrix)) LogStoreFailure(call, 2);
}

void GetIntFromBinary(const CommandCall& call) {
  const auto read = StartRead(call, 4);
  if (!read) return;
  const int32_t value = wire::GetI32(read->bytes->data() + read->offset);
  StoreOffset(call, read->offset + 4);
  if (!call.Processor().DynValues().SetFromInt(call.Arg(2), value)) LogStoreFailure(call, 2);
}

void GetUIntFromBinary(const CommandCall& call) {
  const auto read = StartRead(call, 4);
  if (!read) return;
  const uint32_t value = wire::GetU32(read->bytes->data() + read->offset);
  StoreOffset(call, read->offset + 4);
  if (!call.Processor().DynValues().SetFromNumber(call.Arg(2), value)) LogStoreFailure(call, 2);
}

void AddBinary(const CommandCall& call) {
  if (!call.RequireArgs(1)) return;
  const auto payload = call.Payload();
  call.Processor().DynValues().AddBinary(call.Arg(0),
                                         std::vector<uint8_t>(payload.begin(), payload.end()));
}

}  // namespace

void RegisterBinaryCommands(ZyCommandProcessor& commands) {
  commands.RegisterHandler(u"AddBinary", AddBinary);
  commands.RegisterHandler(u"GetCmprsdMatrixFromBinary", GetCmprsdMatrixFromBinary);
  commands.RegisterHandler(u"GetIntFromBinary", GetIntFromBinary);
  commands.RegisterHandler(u"GetUIntFromBinary", GetUIntFromBinary);
}

}  // namespace zy
