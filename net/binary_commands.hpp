// AddBinary and the binary block readers GetCmprsdMatrixFromBinary,
// GetIntFromBinary and GetUIntFromBinary: a server's binary block becomes a
// DYN_BINARY value that scripts walk with an offset held in an integer value.
#pragma once

namespace zy {

class ZyCommandProcessor;

void RegisterBinaryCommands(ZyCommandProcessor& commands);

}  // namespace zy
