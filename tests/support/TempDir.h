#pragma once
// Test helpers: a fresh folder per test (removed afterwards) and a capture of the engine log.

#include <unistd.h>

#include <filesystem>
#include <initializer_list>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Log.h"

namespace hc::test {

struct TempDir {
  std::string path;
  explicit TempDir(const std::string& prefix = "hc-test") {
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    path = mkdtemp(pattern.data());
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  std::string File(const std::string& name) const { return (std::filesystem::path(path) / name).string(); }
};

// Every line the engine logs while it lives, kept off the console. Background writers log too, so
// reads lock. The one capture of the suite: two classes of this name in one test binary would break
// it.
struct LogCapture {
  std::mutex mutex;
  std::vector<std::string> lines;
  LogCapture() {
    Log::SetQuiet(true);
    Log::SetObserver([this](LogLevel, std::string_view line) {
      std::lock_guard lock(mutex);
      lines.emplace_back(line);
    });
  }
  ~LogCapture() {
    Log::SetObserver(nullptr);
    Log::SetQuiet(false);
  }
  bool Contains(const std::string& part) { return Count(part) > 0; }
  int Count(const std::string& part) { return Count({part}); }
  size_t size() {
    std::lock_guard lock(mutex);
    return lines.size();
  }
  std::vector<std::string> Lines() {
    std::lock_guard lock(mutex);
    return lines;
  }
  // Lines that contain every one of `parts`.
  int Count(std::initializer_list<std::string> parts) {
    std::lock_guard lock(mutex);
    int n = 0;
    for (const std::string& l : lines) {
      bool all = true;
      for (const std::string& p : parts) all = all && l.find(p) != std::string::npos;
      n += all ? 1 : 0;
    }
    return n;
  }
};

}  // namespace hc::test
