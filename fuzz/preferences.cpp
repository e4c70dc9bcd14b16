// The preference store opened on any file bytes: it opens, moves a bad file aside or stays in
// memory, but never crashes; what it then holds can be written and read back.
#include "platform/Preferences.h"

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/Log.h"

namespace {
std::string Folder() {
  static const std::string folder = [] {
    // In memory where the system has it: every save waits for the disk otherwise.
    std::error_code ec;
    const std::filesystem::path base =
        std::filesystem::is_directory("/dev/shm", ec) ? "/dev/shm" : std::filesystem::temp_directory_path();
    std::string pattern = (base / "hc-fuzz-prefs-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    return pattern;
  }();
  return folder;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  hc::Log::SetQuiet(true);
  const std::string folder = Folder();
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) std::filesystem::remove(entry.path(), ec);
  const std::string path = folder + "/prefs.sqlite";
  if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
    if (size > 0 && std::fwrite(data, 1, size, f) != size) std::abort();
    std::fclose(f);
  }
  {
    hc::Preferences prefs;
    prefs.Open(path);
    const int counter = prefs.GetInt("LevelCounter", 0);
    (void)prefs.GetString("WeaponItem_0");
    (void)prefs.GetFloat("Volume");
    prefs.SetInt("LevelCounter", counter + (counter < 1000000 ? 1 : 0));
    if (!prefs.Save() && prefs.IsOpen()) return 0;
    if (!prefs.IsOpen()) return 0;
    const int saved = prefs.GetInt("LevelCounter", 0);
    prefs.Close();
    hc::Preferences again;
    if (!again.Open(path) || again.GetInt("LevelCounter", -1) != saved) std::abort();  // a save was lost
  }
  return 0;
}
