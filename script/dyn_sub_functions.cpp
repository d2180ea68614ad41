// Reading and setting dynamic values through sub-functions: parses the call
// and hands it to the reader or setter of the value's type.
#include "platform/log.hpp"
#include "script/dyn_sub_call.hpp"
#include "script/dyn_value_system.hpp"

namespace zy {

DynRead DynValueSystem::ReadThrough(DynValue& value, std::u16string_view sub,
                                    std::u16string& text) {
  // The sub-function text is parsed against this system; when it cannot be parsed, the read
  // reports kFailed, the same result as a sub-function that refuses.
  const std::optional<SubCall> call = ParseSubCall(*this, sub);
  if (!call) return DynRead::kFailed;
  const SubContext context{*this, value, *call};
  // Each DynType has its own reader, which receives the value and the parsed call together in one
  // context.
  switch (value.type) {
    case DYN_INT: return ReadIntSub(context, text);
    case DYN_UINT: return ReadUIntSub(context, text);
    case DYN_FLOAT: return ReadFloatSub(context, text);
    case DYN_ULONG: return ReadULongSub(context, text);
    case DYN_STRING: return ReadStringSub(context, text);
    case DYN_VECTOR: return ReadVectorSub(context, text);
    case DYN_MATRIX: return ReadMatrixSub(context, text);
    case DYN_BINARY: return ReadBinarySub(context, text);
    case DYN_TEXTLIST: return ReadListSub(context, text);
  }
  // A type value outside the listed cases also reports kFailed.
  return DynRead::kFailed;
}

bool DynValueSystem::SetThrough(DynValue& value, std::u16string_view sub,
                                std::u16string_view text) {
  // Parsing works the same way as in ReadThrough.
  const std::optional<SubCall> call = ParseSubCall(*this, sub);
  if (!call) return false;
  const SubContext context{*this, value, *call};
  // Only VECTOR, MATRIX and TEXTLIST values can be set through a sub-function. Every other type
  // logs the sub-function text and refuses, so an INT can be read through one but not set through
  // it.
  switch (value.type) {
    case DYN_VECTOR: return SetVectorSub(context, text);
    case DYN_MATRIX: return SetMatrixSub(context, text);
    case DYN_TEXTLIST: return SetListSub(context, text);
    default: LogLinePair(u"SubFunctionProcessSet Unknown sub-function ", sub); return false;
  }
}

}  // namespace zy
