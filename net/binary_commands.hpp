// AddBinary and the binary block readers GetCmprsdMatrixFromBinary,
// GetIntFromBinary and GetUIntFromBinary: a server's binary block becomes a
// DYN_BINARY value that scripts walk with an offset held in an integer value.
#pragma once

#include <string>

#include "script/dyn/add_dyn_commands.hpp"

namespace zy {

class ZyCommandProcessor;

void RegisterBinaryCommands(ZyCommandProcessor& commands);

// The texts a command set logs for a binary reader: its count message,
// its missing-binary message and its name for the other lines.
struct BinaryReadTexts {
  std::u16string count;
  std::u16string holder;
  std::u16string name;
};

// binary, offset value, target: the unsigned 32-bit number at the offset
// into the target; the offset value moves past it. Shared by the client's
// and the server's GetUIntFromBinary.
void ReadUIntFromBinary(const ValueCommand& c, const BinaryReadTexts& texts);

}  // namespace zy
