// A virtual display of one test's own: input sent with XTEST goes to the
// focused window, so a test that types or clicks runs on an Xvfb no other
// test shares. Started with -displayfd (the server picks a free number),
// set as DISPLAY for the test and the clients it starts, and stopped (and
// the old DISPLAY restored) at the end.
#pragma once

#include <sys/types.h>

#include <string>

namespace zy::e2e {

class InputDisplay {
 public:
  InputDisplay();
  ~InputDisplay();
  InputDisplay(const InputDisplay&) = delete;
  InputDisplay& operator=(const InputDisplay&) = delete;

  bool Ready() const { return !m_name.empty(); }
  const std::string& Name() const { return m_name; }

 private:
  pid_t m_pid = -1;
  std::string m_name;
  std::string m_previous;
  bool m_hadPrevious = false;
};

// Runs an xdotool command line on the current display; true on success.
bool Xdotool(const std::string& arguments);
bool XdotoolAvailable();

}  // namespace zy::e2e
