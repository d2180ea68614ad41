// The client's start-up, main loop and teardown.
#pragma once

namespace zy {

// Returns the process exit code.
int RunClient();

}  // namespace zy
