// The fixture of the end-to-end tests: skips without a display, runs the
// client on a script, expects a clean exit, and removes the run folder
// unless the test failed (so a failure leaves zylog.txt to look at).
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "e2e/client_runner.hpp"

namespace zy::e2e {

class ClientTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!DisplayAvailable()) GTEST_SKIP() << "no display (run the suite under Xvfb)";
  }
  void TearDown() override {
    if (!m_run.folder.empty() && !HasFailure()) std::filesystem::remove_all(m_run.folder);
  }
  const ClientRun& Run(const std::string& script, const ClientRunOptions& options = {}) {
    m_run = RunClientScript(script, options);
    EXPECT_FALSE(m_run.timedOut) << m_run.log;
    EXPECT_EQ(m_run.exitCode, 0) << m_run.log;
    return m_run;
  }
  // The text after `prefix` on the first log line that starts with it.
  std::string After(const std::string& prefix) const {
    for (const std::string& line : m_run.logLines) {
      if (line.rfind(prefix, 0) == 0) return line.substr(prefix.size());
    }
    ADD_FAILURE() << "no line starts with " << prefix << "\n" << m_run.log;
    return {};
  }
  // Every log line that starts with `prefix`, in order.
  std::vector<std::string> LinesStartingWith(const std::string& prefix) const {
    std::vector<std::string> found;
    for (const auto& line : m_run.logLines) {
      if (line.rfind(prefix, 0) == 0) found.push_back(line);
    }
    return found;
  }
  ClientRun m_run;
};

}  // namespace zy::e2e
