// Log writer: a process-wide sink guarded by one mutex.
#include "platform/log.hpp"

#include <algorithm>
#include <cstdio>

#include "platform/text.hpp"

namespace zy {
namespace {

// A function-local static, so the mutex exists before any log call, even one made during static
// initialisation.
std::mutex& LogMutex() {
  static std::mutex mutex;
  return mutex;
}

// Created on first use. The file name is relative, so the log lands in the current directory.
FileLogSink& DefaultSink() {
  static FileLogSink sink("zylog.txt");
  return sink;
}

// Null selects DefaultSink. LogMutex guards reads and writes of this pointer.
LogSink* g_sink = nullptr;

void Emit(std::u16string_view line) {
  // Choosing the sink and writing to it happen under one lock, so SetLogSink cannot swap the sink
  // in the middle of a line.
  std::lock_guard<std::mutex> lock(LogMutex());
  (g_sink ? *g_sink : DefaultSink()).Write(line);
}

}  // namespace

void FileLogSink::Write(std::u16string_view line) {
  std::lock_guard<std::mutex> lock(m_mutex);
  // The file is opened and closed for every line. Each line is therefore on disk before Write
  // returns, and Empty can truncate between lines.
  std::FILE* file = std::fopen(m_path.c_str(), "a");
  if (!file) return;  // a log that cannot be opened drops the line
  std::string utf8 = Utf16ToUtf8(line);
  utf8.push_back('\n');
  std::fwrite(utf8.data(), 1, utf8.size(), file);
  std::fclose(file);
}

void FileLogSink::Empty() {
  std::lock_guard<std::mutex> lock(m_mutex);
  // Opening with "w" truncates the file to zero length.
  if (std::FILE* file = std::fopen(m_path.c_str(), "w")) std::fclose(file);
}

void MemoryLogSink::Write(std::u16string_view line) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_lines.emplace_back(line);
}

void MemoryLogSink::Empty() {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_lines.clear();
}

// Returns a copy taken under the lock, so callers can read it while other threads keep writing.
std::vector<std::u16string> MemoryLogSink::Lines() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_lines;
}

bool MemoryLogSink::Contains(std::u16string_view line) const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return std::find(m_lines.begin(), m_lines.end(), line) != m_lines.end();
}

void LogLine(std::u16string_view text) { Emit(text); }

// For example, ("Port", 80) logs "Port 80".
void LogLineNumber(std::u16string_view text, long long n) {
  std::u16string line(text);
  line += u' ';
  line += FormatInt(n);
  Emit(line);
}

void LogLinePair(std::u16string_view text, std::u16string_view value) {
  std::u16string line(text);
  line += u':';
  line += LogExcerpt(value);
  Emit(line);
}

// For example, units 4 and the value "abcdefghij" give "abcd... (10 units)".
std::u16string LogExcerpt(std::u16string_view value, size_t units) {
  if (value.size() <= units) return std::u16string(value);
  std::u16string excerpt(value.substr(0, units));
  excerpt += u"... (";
  excerpt += FormatInt(static_cast<long long>(value.size()));
  excerpt += u" units)";
  return excerpt;
}

void EmptyLog() {
  std::lock_guard<std::mutex> lock(LogMutex());
  (g_sink ? *g_sink : DefaultSink()).Empty();
}

// The sink is not owned: it must stay alive until another sink or null replaces it.
void SetLogSink(LogSink* sink) {
  std::lock_guard<std::mutex> lock(LogMutex());
  g_sink = sink;
}

// Remembers the sink that was current when this object was made and puts it back on destruction.
ScopedLogSink::ScopedLogSink(LogSink* sink) {
  std::lock_guard<std::mutex> lock(LogMutex());
  m_previous = g_sink;
  g_sink = sink;
}

ScopedLogSink::~ScopedLogSink() { SetLogSink(m_previous); }

}  // namespace zy
