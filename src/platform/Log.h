#pragma once
// The engine log: every line goes to stderr and, once a data folder is known, to its log file.
// The game's fixed diagnostic lines are logged word for word through Log::Info.

#include <functional>
#include <string>
#include <string_view>

namespace hc {

enum class LogLevel { Info, Warning, Error };

class Log {
 public:
  static void Info(std::string_view line) { Write(LogLevel::Info, line); }
  static void Warning(std::string_view line) { Write(LogLevel::Warning, line); }
  static void Error(std::string_view line) { Write(LogLevel::Error, line); }
  static void Write(LogLevel level, std::string_view line);

  // Opens (appends to) the log file; an empty path closes it.
  static void SetFile(const std::string& path);
  // Silences stderr (headless runs with --json keep stdout clean either way).
  static void SetQuiet(bool quiet);
  // Every line is also handed to the observer (tests capture lines with it).
  using Observer = std::function<void(LogLevel, std::string_view)>;
  static void SetObserver(Observer observer);
};

}  // namespace hc
