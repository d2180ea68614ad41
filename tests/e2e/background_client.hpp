// A zyclient that runs while the test goes on: started on a script in a
// fresh folder like RunClientScript's, watched through its zylog.txt (the
// log is written line by line), and waited for (bounded) at the end. Two
// of them make a server and its client.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <string>

#include "e2e/client_runner.hpp"

namespace zy::e2e {

class BackgroundClient {
 public:
  BackgroundClient(const std::string& script, const ClientRunOptions& options = {});
  ~BackgroundClient();  // kills a client still running
  BackgroundClient(const BackgroundClient&) = delete;
  BackgroundClient& operator=(const BackgroundClient&) = delete;

  // Reads the log until `found` holds for its lines (bounded).
  bool WaitForLog(const std::function<bool(const std::vector<std::string>&)>& found,
                  int timeout_seconds = 30);
  // Waits for the exit (bounded) and hands back the run.
  const ClientRun& Finish();
  // The run folder, where the test may leave files for the client to read.
  const std::filesystem::path& Folder() const { return m_run.folder; }

 private:
  pid_t m_pid = -1;
  int m_timeoutSeconds;
  ClientRun m_run;
};

}  // namespace zy::e2e
