/*
 * Maps a quality level to renderer settings and to or from its text name, and probes the machine's
 * memory and processor clock through Linux's /proc and /sys. The probe reads the files and hands
 * their text to parsers that touch no files themselves. A failed read travels through as empty
 * text and ends up as 0.
 */
#include "platform/QualitySettings.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace hc {

QualitySettings QualitySettings::For(QualityLevel level) {
  // The member defaults are the High settings, so each lower level lists only what it changes.
  QualitySettings s;
  s.level = level;
  switch (level) {
    case QualityLevel::High:
      break;
    case QualityLevel::Medium:
      s.multisampling = false;
      s.resolutionScale = 0.85f;
      s.vsync = false;
      break;
    case QualityLevel::Low:
      s.multisampling = false;
      s.resolutionScale = 0.6f;
      s.figureDetails = false;
      s.vsync = false;
      break;
  }
  return s;
}

const char* QualityLevelName(QualityLevel level) {
  switch (level) {
    case QualityLevel::Low:
      return "low";
    case QualityLevel::Medium:
      return "medium";
    case QualityLevel::High:
      return "high";
  }
  return "high";
}

bool ParseQualityLevel(const std::string& text, QualityLevel& level) {
  std::string t = text;
  std::transform(t.begin(), t.end(), t.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  // Matching against QualityLevelName keeps parsing and printing in step; without a match, level
  // stays untouched.
  for (QualityLevel l : {QualityLevel::Low, QualityLevel::Medium, QualityLevel::High})
    if (t == QualityLevelName(l)) {
      level = l;
      return true;
    }
  return false;
}

namespace {
std::string ReadFile(const char* path) {
  std::ifstream in(path);
  if (!in) return {};
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}
}  // namespace

int MachineProbe::MemoryMBFromMeminfo(const std::string& text) {
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("MemTotal:", 0) != 0) continue;
    // Skips the 9 characters of "MemTotal:"; atoll passes over the padding and stops at the unit,
    // so 16384000 kB gives 16000 MB.
    const long long kb = std::atoll(line.c_str() + 9);
    return kb > 0 ? static_cast<int>(kb / 1024) : 0;
  }
  return 0;
}

int MachineProbe::ProcessorMHzFromCpuinfo(const std::string& text) {
  std::istringstream in(text);
  std::string line;
  double best = 0;
  while (std::getline(in, line)) {
    if (line.rfind("cpu MHz", 0) != 0) continue;
    const size_t colon = line.find(':');
    // Each core has its own line and the fastest wins: 800.0 and 2400.5 give 2400.
    if (colon != std::string::npos) best = std::max(best, std::atof(line.c_str() + colon + 1));
  }
  return static_cast<int>(best);
}

MachineProbe MachineProbe::Read() {
  MachineProbe p;
  p.memoryMB = MemoryMBFromMeminfo(ReadFile("/proc/meminfo"));
  // The highest clock the processor reaches; cpuinfo shows the current one, often throttled down.
  const std::string maxKHz = ReadFile("/sys/devices/system/cpu/cpu0/cpufreq/cpuinfo_max_freq");
  // The file holds kHz, so 3600000 becomes 3600 MHz; empty text parses as 0 and takes the cpuinfo
  // fallback.
  if (const long long khz = std::atoll(maxKHz.c_str()); khz > 0)
    p.processorMHz = static_cast<int>(khz / 1000);
  else
    p.processorMHz = ProcessorMHzFromCpuinfo(ReadFile("/proc/cpuinfo"));
  return p;
}

}  // namespace hc
