// Starting, watching and finishing a background client.
#include "e2e/background_client.hpp"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

namespace zy::e2e {

// When PrepareRun could not make a folder, nothing is started and m_pid stays -1, so the
// destructor, WaitForLog and Finish all leave the process alone.
BackgroundClient::BackgroundClient(const std::string& script, const ClientRunOptions& options)
    : m_timeoutSeconds(options.timeoutSeconds) {
  m_run = PrepareRun(script, options);
  if (!m_run.folder.empty()) m_pid = StartClient(m_run);
}

BackgroundClient::~BackgroundClient() {
  if (m_pid <= 0) return;
  // SIGKILL first, then a blocking waitpid reaps the child, so a test that never called Finish
  // leaves no running client or zombie behind.
  kill(m_pid, SIGKILL);
  waitpid(m_pid, nullptr, 0);
}

bool BackgroundClient::WaitForLog(
    const std::function<bool(const std::vector<std::string>&)>& found, int timeout_seconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeout_seconds);
  while (std::chrono::steady_clock::now() < deadline) {
    if (found(ReadLogLines(m_run))) return true;
    int status = 0;
    // WNOHANG only reaps a child that has already exited; recording its exit code here and setting
    // m_pid to -1 lets Finish skip the bounded wait.
    if (m_pid > 0 && waitpid(m_pid, &status, WNOHANG) == m_pid) {
      m_run.exitCode = ExitCodeOf(status);
      m_pid = -1;  // ended early: one more look, then give up
      return found(ReadLogLines(m_run));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

const ClientRun& BackgroundClient::Finish() {
  if (m_pid > 0) {
    const int code = WaitBounded(m_pid, m_timeoutSeconds, m_run.timedOut);
    if (!m_run.timedOut) m_run.exitCode = code;
    m_pid = -1;
  }
  m_run.logLines = ReadLogLines(m_run, &m_run.log);
  return m_run;
}

}  // namespace zy::e2e
