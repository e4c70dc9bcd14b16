/*
 * Sends each line to stderr unless quiet, to the log file if one is open, and then without its
 * prefix to the observer. One function-local state object holds these settings, and its mutex
 * guards their use and replacement.
 */
#include "platform/Log.h"

#include <cstdio>
#include <mutex>

namespace hc {
namespace {

struct LogState {
  std::mutex mutex;  // the analytics writer thread may log too
  FILE* file = nullptr;
  bool quiet = false;
  Log::Observer observer;
  ~LogState() {
    if (file) std::fclose(file);
  }
};

LogState& state() {
  static LogState s;
  return s;
}

const char* Prefix(LogLevel level) {
  switch (level) {
    case LogLevel::Warning:
      return "warning: ";
    case LogLevel::Error:
      return "error: ";
    default:
      return "";
  }
}

}  // namespace

void Log::Write(LogLevel level, std::string_view line) {
  LogState& s = state();
  Observer observer;
  {
    std::lock_guard lock(s.mutex);
    if (!s.quiet) std::fprintf(stderr, "%s%.*s\n", Prefix(level), static_cast<int>(line.size()), line.data());
    if (s.file) {
      std::fprintf(s.file, "%s%.*s\n", Prefix(level), static_cast<int>(line.size()), line.data());
      std::fflush(s.file);
    }
    // Copied under the lock and called after its release: an observer that logs or calls
    // SetObserver would otherwise lock the same mutex again.
    observer = s.observer;
  }
  if (observer) observer(level, line);
}

void Log::SetFile(const std::string& path) {
  LogState& s = state();
  std::lock_guard lock(s.mutex);
  if (s.file) std::fclose(s.file);
  // When the open fails, file stays null and lines simply skip the file.
  s.file = path.empty() ? nullptr : std::fopen(path.c_str(), "a");
}

void Log::SetQuiet(bool quiet) {
  std::lock_guard lock(state().mutex);
  state().quiet = quiet;
}

void Log::SetObserver(Observer observer) {
  std::lock_guard lock(state().mutex);
  state().observer = std::move(observer);
}

}  // namespace hc
