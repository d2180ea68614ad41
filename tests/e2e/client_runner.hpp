// Runs the real zyclient in a fresh folder: writes AutoStartCfg.txt naming a
// start-up script, the script and any other files, points the per-user
// folder into that folder, waits for the client to quit (bounded), and hands
// back its exit code and zylog.txt. Needs a display (tests run under Xvfb).
#pragma once

#include <filesystem>
#include <sys/types.h>

#include <map>
#include <string>
#include <vector>

namespace zy::e2e {

struct ClientRunOptions {
  std::map<std::string, std::string> files;      // relative path -> content, in the run folder
  std::map<std::string, std::string> userFiles;  // relative path -> content, in the per-user folder
  bool writeConfig = true;
  std::string configWidth = "640";
  std::string configHeight = "480";
  int timeoutSeconds = 60;
  // Extra environment of the client; "{run}" in a value stands for the run folder.
  std::map<std::string, std::string> environment;
};

struct ClientRun {
  int exitCode = -1;
  bool timedOut = false;
  std::string log;
  std::vector<std::string> logLines;
  std::filesystem::path folder;      // the run folder (current directory of the client)
  std::filesystem::path userFolder;  // the per-user folder ($XDG_DATA_HOME/Tarnis)
  std::map<std::string, std::string> environment;  // set in the client, "{run}" replaced

  bool HasLine(const std::string& line) const;
  // How many log lines are exactly `line`.
  size_t LineCount(const std::string& line) const;
  // Index of the first line equal to `line`, or -1.
  int LineIndex(const std::string& line) const;
};

bool DisplayAvailable();

// `script` becomes start.scp, named by the configuration.
ClientRun RunClientScript(const std::string& script, const ClientRunOptions& options = {});

// The pieces of a run, shared with clients that run in the background.
// A fresh run folder holding the configuration, the script and the files.
ClientRun PrepareRun(const std::string& script, const ClientRunOptions& options);
// Forks and starts the client in the run folder; -1 when the fork failed.
pid_t StartClient(const ClientRun& run);
// Waits for the child; kills it when the time is up (then -1).
int WaitBounded(pid_t pid, int timeout_seconds, bool& timed_out);
// The exit code a waitpid status stands for.
int ExitCodeOf(int status);
// zylog.txt as lines (the whole text too, when asked).
std::vector<std::string> ReadLogLines(const ClientRun& run, std::string* whole = nullptr);

}  // namespace zy::e2e
