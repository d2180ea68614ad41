// Starting, watching and finishing a background client.
#include "e2e/background_client.hpp"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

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
  std::ofstream(path, std::ios::binary) << content;
}

std::vector<std::string> ReadLines(const fs::path& path, std::string* whole = nullptr) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  if (whole) *whole = s.str();
  std::vector<std::string> lines;
  std::istringstream text(s.str());
  for (std::string line; std::getline(text, line);) lines.push_back(line);
  return lines;
}

std::string ConfigText(const ClientRunOptions& o) {
  return "//Dedicated client AutoStart Configuration\n//width\n" + o.configWidth +
         "\n//height\n" + o.configHeight +
         "\n//depth\n32\n//use default ESC to quit\ntrue\n//fullscreen\nfalse\n"
         "//script to autoexecute\nstart.scp\n";
}

}  // namespace

BackgroundClient::BackgroundClient(const std::string& script, const ClientRunOptions& options)
    : m_timeoutSeconds(options.timeoutSeconds) {
  std::string pattern = (fs::temp_directory_path() / "zy-e2e-XXXXXX").string();
  if (!mkdtemp(pattern.data())) return;
  m_run.folder = pattern;
  m_run.userFolder = m_run.folder / "xdg" / "Tarnis";
  fs::create_directories(m_run.userFolder);
  if (options.writeConfig) WriteFile(m_run.folder / "AutoStartCfg.txt", ConfigText(options));
  WriteFile(m_run.folder / "start.scp", script);
  for (const auto& [name, content] : options.files) WriteFile(m_run.folder / name, content);
  m_pid = fork();
  if (m_pid == 0) {
    if (chdir(m_run.folder.c_str()) != 0) _exit(126);
    setenv("XDG_DATA_HOME", (m_run.folder / "xdg").c_str(), 1);
    setenv("ZY_NO_DIALOGS", "1", 1);
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    execl(ZYCLIENT_PATH, ZYCLIENT_PATH, static_cast<char*>(nullptr));
    _exit(127);
  }
}

BackgroundClient::~BackgroundClient() {
  if (m_pid <= 0) return;
  kill(m_pid, SIGKILL);
  waitpid(m_pid, nullptr, 0);
}

bool BackgroundClient::WaitForLog(
    const std::function<bool(const std::vector<std::string>&)>& found, int timeout_seconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeout_seconds);
  while (std::chrono::steady_clock::now() < deadline) {
    if (found(ReadLines(m_run.folder / "zylog.txt"))) return true;
    int status = 0;
    if (m_pid > 0 && waitpid(m_pid, &status, WNOHANG) == m_pid) {
      m_run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      m_pid = -1;  // ended early: one more look, then give up
      return found(ReadLines(m_run.folder / "zylog.txt"));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

const ClientRun& BackgroundClient::Finish() {
  if (m_pid > 0) {
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::seconds(m_timeoutSeconds);
    int status = 0;
    while (waitpid(m_pid, &status, WNOHANG) == 0) {
      if (std::chrono::steady_clock::now() > deadline) {
        kill(m_pid, SIGKILL);
        waitpid(m_pid, &status, 0);
        m_run.timedOut = true;
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (!m_run.timedOut) {
      m_run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    m_pid = -1;
  }
  m_run.logLines = ReadLines(m_run.folder / "zylog.txt", &m_run.log);
  return m_run;
}

}  // namespace zy::e2e
