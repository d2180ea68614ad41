// The engine log: one file "zylog.txt" in the current directory, emptied once
// per run, one line appended per call (opened and closed each time so other
// programs can read it while the engine runs). Safe from any thread: lines
// never interleave. Tests swap the sink to capture lines in memory.
#pragma once

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace zy {

class LogSink {
 public:
  virtual ~LogSink() = default;
  virtual void Write(std::u16string_view line) = 0;  // without the line feed
  virtual void Empty() = 0;
};

// Appends UTF-8 lines to a file, opening and closing it per line.
class FileLogSink : public LogSink {
 public:
  explicit FileLogSink(std::string path) : m_path(std::move(path)) {}
  void Write(std::u16string_view line) override;
  void Empty() override;

 private:
  std::string m_path;
  std::mutex m_mutex;  // lines never interleave, whoever calls
};

// Keeps lines in memory (tests).
class MemoryLogSink : public LogSink {
 public:
  void Write(std::u16string_view line) override;
  void Empty() override;
  std::vector<std::u16string> Lines() const;
  bool Contains(std::u16string_view line) const;

 private:
  mutable std::mutex m_mutex;
  std::vector<std::u16string> m_lines;
};

// text + line feed
void LogLine(std::u16string_view text);
// text, a space, n in signed decimal
void LogLineNumber(std::u16string_view text, long long n);
// text, a colon, value (cut as LogExcerpt cuts it)
void LogLinePair(std::u16string_view text, std::u16string_view value);

// Values printed in log lines keep their first kLogValueUnits units followed
// by "... (N units)": a script's megabyte value must not become a megabyte
// log line.
inline constexpr size_t kLogValueUnits = 400;
std::u16string LogExcerpt(std::u16string_view value, size_t units = kLogValueUnits);
// Empties the log; called once per run before its first line.
void EmptyLog();

// Replaces the sink; nullptr restores the default "zylog.txt" file sink.
// The sink must outlive its use.
void SetLogSink(LogSink* sink);

// Restores the previous sink when it goes out of scope (tests).
class ScopedLogSink {
 public:
  explicit ScopedLogSink(LogSink* sink);
  ~ScopedLogSink();
  ScopedLogSink(const ScopedLogSink&) = delete;
  ScopedLogSink& operator=(const ScopedLogSink&) = delete;

 private:
  LogSink* m_previous;
};

}  // namespace zy
