// Helpers for tests that touch the file system or the environment: a
// scratch folder under /tmp removed with everything in it, a scoped change of
// the current directory and a scoped environment variable.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <system_error>

#include "platform/text.hpp"

namespace zy::testing {

class ScratchFolder {
 public:
  ScratchFolder() {
    char pattern[] = "/tmp/zy_test_XXXXXX";
    if (const char* made = mkdtemp(pattern)) {
      m_path = made;
    } else {
      ADD_FAILURE() << "cannot create a scratch folder under /tmp";
    }
  }
  ~ScratchFolder() {
    std::error_code ec;
    if (!m_path.empty()) std::filesystem::remove_all(m_path, ec);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::filesystem::path& Path() const { return m_path; }
  // The folder's host path followed by `relative` ("" gives the folder).
  std::string Host(const std::string& relative = "") const {
    return relative.empty() ? m_path.string() : (m_path / relative).string();
  }
  std::u16string Engine(const std::string& relative = "") const {
    return Utf8ToUtf16(Host(relative));
  }

  // Creates a folder (and its parents) inside the scratch folder.
  std::string MakeFolder(const std::string& relative) const {
    std::filesystem::create_directories(m_path / relative);
    return Host(relative);
  }
  // Writes raw bytes to a file inside the scratch folder, creating parents.
  std::string MakeFile(const std::string& relative, const std::string& bytes = "") const {
    const std::filesystem::path file = m_path / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    out << bytes;
    return file.string();
  }

 private:
  std::filesystem::path m_path;
};

// The raw bytes of a file, or nullopt when it cannot be read.
inline std::optional<std::string> FileBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class ScopedCurrentDirectory {
 public:
  explicit ScopedCurrentDirectory(const std::filesystem::path& folder)
      : m_previous(std::filesystem::current_path()) {
    std::filesystem::current_path(folder);
  }
  ~ScopedCurrentDirectory() {
    std::error_code ec;
    std::filesystem::current_path(m_previous, ec);
  }
  ScopedCurrentDirectory(const ScopedCurrentDirectory&) = delete;
  ScopedCurrentDirectory& operator=(const ScopedCurrentDirectory&) = delete;

 private:
  std::filesystem::path m_previous;
};

// Sets (or, with nullptr, removes) an environment variable for its lifetime.
class ScopedEnvironment {
 public:
  ScopedEnvironment(std::string name, const char* value) : m_name(std::move(name)) {
    if (const char* old = getenv(m_name.c_str())) m_previous = old;
    if (value) {
      setenv(m_name.c_str(), value, 1);
    } else {
      unsetenv(m_name.c_str());
    }
  }
  ~ScopedEnvironment() {
    if (m_previous) {
      setenv(m_name.c_str(), m_previous->c_str(), 1);
    } else {
      unsetenv(m_name.c_str());
    }
  }
  ScopedEnvironment(const ScopedEnvironment&) = delete;
  ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

 private:
  std::string m_name;
  std::optional<std::string> m_previous;
};

}  // namespace zy::testing
