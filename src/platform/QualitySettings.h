#pragma once
// The rendering quality the game chose for this machine (DeviceQualityManager), read by the window's
// renderer each frame. Headless runs never read it.

#include <string>

namespace hc {

enum class QualityLevel { Low = 0, Medium = 1, High = 2 };

struct QualitySettings {
  QualityLevel level = QualityLevel::High;
  bool multisampling = true;    // when the window opens on a graphics card
  float resolutionScale = 1.f;  // the 3D view's pixels per window pixel
  bool figureDetails = true;    // blob shadows, particle effects and trails
  bool vsync = true;

  static QualitySettings& Current() {
    static QualitySettings settings;
    return settings;
  }
  // The settings of each level.
  static QualitySettings For(QualityLevel level);
};

const char* QualityLevelName(QualityLevel level);  // "low", "medium", "high"
// "low", "medium" or "high" (any case); false for anything else.
bool ParseQualityLevel(const std::string& text, QualityLevel& level);

// The machine's memory and processor as the system reports them (/proc/meminfo, the processor's
// highest clock from /sys or /proc/cpuinfo). Values that cannot be read stay 0.
struct MachineProbe {
  int memoryMB = 0;
  int processorMHz = 0;
  static MachineProbe Read();
  // The parsers, on the files' text (tests).
  static int MemoryMBFromMeminfo(const std::string& text);
  static int ProcessorMHzFromCpuinfo(const std::string& text);
};

}  // namespace hc
