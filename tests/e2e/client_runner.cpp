// Child-process runner for end-to-end tests.
#include "e2e/client_runner.hpp"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

namespace zy::e2e {
namespace fs = std::filesystem;
namespace {

void WriteFile(const fs::path& path, const std::string& content) {
  fs::create_directories(path.parent_path());
  // Parent folders are made first, so names such as Assets/big.dvb work; binary mode keeps bytes
  // such as ZIP data unchanged.
  std::ofstream(path, std::ios::binary) << content;
}

fs::path MakeRunFolder() {
  std::string pattern = (fs::temp_directory_path() / "zy-e2e-XXXXXX").string();
  // mkdtemp fills in the XXXXXX in place; on failure the empty path tells PrepareRun and its
  // callers that nothing can run.
  if (!mkdtemp(pattern.data())) return {};
  return pattern;
}

std::string ConfigText(const ClientRunOptions& o) {
  // Each // label line comes before its value; the last value names start.scp, the file PrepareRun
  // writes next to this configuration.
  return "//Dedicated client AutoStart Configuration\n//width\n" + o.configWidth +
         "\n//height\n" + o.configHeight +
         "\n//depth\n32\n//use default ESC to quit\ntrue\n//fullscreen\nfalse\n"
         "//script to autoexecute\nstart.scp\n";
}

}  // namespace

int ExitCodeOf(int status) {
  // A normal exit gives its own status; a signal gives 128 plus the signal number, so a SIGKILL
  // (9) becomes 137.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

int WaitBounded(pid_t pid, int timeout_seconds, bool& timed_out) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeout_seconds);
  int status = 0;
  // Polls every 20 ms while waitpid returns 0 for a child still running. Past the deadline the
  // child is killed and reaped, timed_out is set and -1 returned; timed_out is never cleared here.
  while (waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      timed_out = true;
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return ExitCodeOf(status);
}

std::vector<std::string> ReadLogLines(const ClientRun& run, std::string* whole) {
  // A missing log leaves the stream empty, giving no lines and an empty whole text; getline drops
  // each newline from the lines.
  std::ifstream in(run.folder / "zylog.txt", std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  if (whole) *whole = s.str();
  std::vector<std::string> lines;
  std::istringstream text(s.str());
  for (std::string line; std::getline(text, line);) lines.push_back(line);
  return lines;
}

bool ClientRun::HasLine(const std::string& line) const { return LineIndex(line) >= 0; }

size_t ClientRun::LineCount(const std::string& line) const {
  return static_cast<size_t>(std::count(logLines.begin(), logLines.end(), line));
}

int ClientRun::LineIndex(const std::string& line) const {
  const auto it = std::find(logLines.begin(), logLines.end(), line);
  return it == logLines.end() ? -1 : static_cast<int>(it - logLines.begin());
}

bool DisplayAvailable() {
  const char* display = std::getenv("DISPLAY");
  return display && display[0];
}

ClientRun PrepareRun(const std::string& script, const ClientRunOptions& options) {
  ClientRun run;
  run.folder = MakeRunFolder();
  if (run.folder.empty()) return run;
  run.userFolder = run.folder / "xdg" / "Tarnis";
  fs::create_directories(run.userFolder);
  if (options.writeConfig) WriteFile(run.folder / "AutoStartCfg.txt", ConfigText(options));
  WriteFile(run.folder / "start.scp", script);
  for (const auto& [name, content] : options.files) WriteFile(run.folder / name, content);
  for (const auto& [name, content] : options.userFiles) WriteFile(run.userFolder / name, content);
  for (const auto& [name, value] : options.environment) {
    std::string text = value;
    const std::string folder = run.folder.string();
    // The search resumes past the inserted folder, so a folder path that itself holds {run} cannot
    // loop; with folder /tmp/r, {run}/a:{run}/b becomes /tmp/r/a:/tmp/r/b.
    for (size_t at = text.find("{run}"); at != std::string::npos;
         at = text.find("{run}", at + folder.size())) {
      text.replace(at, 5, folder);
    }
    run.environment[name] = text;
  }
  return run;
}

pid_t StartClient(const ClientRun& run) {
  const pid_t pid = fork();
  if (pid == 0) {
    // Exit codes 126 (chdir failed) and 127 (exec failed) reach the parent through ExitCodeOf like
    // any client exit.
    if (chdir(run.folder.c_str()) != 0) _exit(126);
    setenv("XDG_DATA_HOME", (run.folder / "xdg").c_str(), 1);
    setenv("ZY_NO_DIALOGS", "1", 1);
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    // Applied after the three fixed variables, so options.environment can override them.
    for (const auto& [name, value] : run.environment) setenv(name.c_str(), value.c_str(), 1);
    execl(ZYCLIENT_PATH, ZYCLIENT_PATH, static_cast<char*>(nullptr));
    _exit(127);
  }
  return pid;
}

ClientRun RunClientScript(const std::string& script, const ClientRunOptions& options) {
  ClientRun run = PrepareRun(script, options);
  const pid_t pid = run.folder.empty() ? -1 : StartClient(run);
  // A failed fork leaves exitCode at -1; the log is read in any case, and is empty when nothing
  // ran.
  if (pid > 0) run.exitCode = WaitBounded(pid, options.timeoutSeconds, run.timedOut);
  run.logLines = ReadLogLines(run, &run.log);
  return run;
}

}  // namespace zy::e2e
