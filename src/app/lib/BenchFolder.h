#pragma once
// A data folder for a run that must not touch the player's progress (the benchmarks, the peak
// fight scene): the folder --data-dir names, else a fresh temporary folder removed at the end.

#include <string>

namespace hc::app {

class BenchFolder {
 public:
  explicit BenchFolder(const std::string& given);
  ~BenchFolder();
  BenchFolder(const BenchFolder&) = delete;
  BenchFolder& operator=(const BenchFolder&) = delete;
  // Empty when no temporary folder could be made.
  const std::string& path() const { return path_; }

 private:
  std::string path_;
  bool owned_ = false;
};

}  // namespace hc::app
