// Starting and stopping a private Xvfb.
#include "e2e/input_display.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace zy::e2e {
namespace {

// The display number the server writes on the pipe, or "" within 10 s.
std::string ReadDisplayNumber(int fd) {
  std::string number;
  // Each poll waits up to 10 s for one more byte, so the limit restarts per character; the loop
  // also stops on end of file, a read error or the newline, e.g. "5\n" gives "5".
  pollfd watched{fd, POLLIN, 0};
  while (poll(&watched, 1, 10000) > 0) {
    char c = 0;
    if (read(fd, &c, 1) != 1 || c == '\n') break;
    number += c;
  }
  return number;
}

}  // namespace

InputDisplay::InputDisplay() {
  // Without Xvfb on the path nothing starts: m_pid stays -1 and m_name empty, so Ready() is false.
  if (std::system("command -v Xvfb >/dev/null 2>&1") != 0) return;
  int fds[2];
  if (pipe(fds) != 0) return;
  m_pid = fork();
  if (m_pid == 0) {
    close(fds[0]);
    const int quiet = open("/dev/null", O_WRONLY);
    if (quiet >= 0) dup2(quiet, STDERR_FILENO);
    // The pipe's write end stays open across exec, so its descriptor number is handed to Xvfb as
    // the -displayfd argument.
    const std::string fd = std::to_string(fds[1]);
    execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x768x24", "-nolisten",
           "tcp", static_cast<char*>(nullptr));
    _exit(127);
  }
  // With the parent's write end closed, a child that exits or fails exec gives end of file at once
  // rather than the full wait.
  close(fds[1]);
  const std::string number = m_pid > 0 ? ReadDisplayNumber(fds[0]) : std::string();
  close(fds[0]);
  if (number.empty()) return;
  m_name = ":" + number;
  const char* previous = std::getenv("DISPLAY");
  m_hadPrevious = previous != nullptr;
  if (previous) m_previous = previous;
  setenv("DISPLAY", m_name.c_str(), 1);
}

InputDisplay::~InputDisplay() {
  if (m_hadPrevious) {
    setenv("DISPLAY", m_previous.c_str(), 1);
  } else if (!m_name.empty()) {
    unsetenv("DISPLAY");
  }
  // The child is killed and reaped even when no display number arrived, since m_pid is then still
  // positive.
  if (m_pid <= 0) return;
  kill(m_pid, SIGTERM);
  waitpid(m_pid, nullptr, 0);
}

bool XdotoolAvailable() { return std::system("command -v xdotool >/dev/null 2>&1") == 0; }

bool Xdotool(const std::string& arguments) {
  // The arguments go through the shell unquoted, so spaces split them into separate xdotool words.
  const std::string command = "xdotool " + arguments + " >/dev/null 2>&1";
  return std::system(command.c_str()) == 0;
}

}  // namespace zy::e2e
