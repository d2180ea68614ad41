// Socket failures in the log: errno values are mapped to the Windows Sockets
// error codes and names that the engine's log lines have always used, so a
// log reads the same on every platform.
#pragma once

#include <string_view>

namespace zy {

// The Windows Sockets code for an errno value; values without one pass through.
int SocketErrorCode(int error_number);
// "WSAECONNREFUSED" and so on; "Unknown " for a code not in the table.
std::u16string_view SocketErrorName(int code);
// Logs "<text> error:<name>" for errno as it stands and returns the code.
int LogSocketError(std::u16string_view text);

}  // namespace zy
