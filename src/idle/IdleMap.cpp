/*
 * Builds the list of base phases from numbered JSON files. LoadAll walks the numbers and calls
 * Load for each, and Load fills the phase with BuiltIn values before it overwrites the fields that
 * read well, so one bad field does not spoil the rest. The remote lists are a separate step that
 * starts from whatever the phase holds by then, so it has to come after loading.
 */
#include "idle/IdleMap.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "idle/IdleRemotes.h"
#include "platform/Log.h"

namespace hc {
namespace {

// With the list {3, 6}, index 4 is clamped to entry 1 and gives 6. The empty case has to leave
// first, because the clamp would otherwise get a high bound of -1.
int Pick(const std::vector<int>& list, int index, int fallback) {
  if (list.empty()) return fallback;
  return list[static_cast<size_t>(std::clamp(index, 0, static_cast<int>(list.size()) - 1))];
}

bool ReadColor(const nlohmann::json& j, const char* key, Color& out, const std::string& path) {
  auto it = j.find(key);
  if (it == j.end()) return false;
  if (!it->is_array() || it->size() != 3 || !(*it)[0].is_number() || !(*it)[1].is_number() || !(*it)[2].is_number()) {
    Log::Warning("Idle phase " + path + ": \"" + key + "\" is not three numbers 0-255; built-in colour");
    return false;
  }
  // Clamped before the cast, since a double too large for uint8_t has no defined conversion: 300
  // becomes 255, and 12.7 is cut to 12.
  auto byte = [](const nlohmann::json& v) { return static_cast<uint8_t>(std::clamp(v.get<double>(), 0.0, 255.0)); };
  out = Color::FromBytes(byte((*it)[0]), byte((*it)[1]), byte((*it)[2]));
  return true;
}

void ReadInt(const nlohmann::json& j, const char* key, int low, int& out, const std::string& path) {
  auto it = j.find(key);
  if (it == j.end()) return;
  if (!it->is_number_integer()) {
    Log::Warning("Idle phase " + path + ": \"" + key + "\" is not a whole number; " + std::to_string(out));
    return;
  }
  const long long v = it->get<long long>();
  // A value of the wrong type leaves out alone, but a number out of range is pulled to the nearest
  // bound: with low 1, 0 becomes 1 and 200000 becomes 100000. The test is made on the long long,
  // before narrowing to int could change the number.
  if (v < low || v > 100000) {
    out = static_cast<int>(std::clamp<long long>(v, low, 100000));
    Log::Warning("Idle phase " + path + ": \"" + key + "\" " + std::to_string(v) + " is out of range; " +
                 std::to_string(out));
    return;
  }
  out = static_cast<int>(v);
}

}  // namespace

void IdleMap::OnIdleRemotesInitilized(const IdleRemotes& remotes) {
  if (remotes.upgradePerPhaseFromRemote)
    neededUpgradeLevel = Pick(remotes.neededUpgradePerPhase, mapIndex, neededUpgradeLevel);
  if (remotes.levelPerPhaseFromRemote) neededGameLevel = Pick(remotes.neededLevelPerPhase, mapIndex, neededGameLevel);
}

IdleMap IdleMap::BuiltIn(int index) {
  static const char* kTitles[] = {"Sergeant", "Captain", "Major", "Colonel"};
  IdleMap m;
  m.mapIndex = index;
  // Index 0 gives 3 and 5, index 2 gives 9 and 15, and from index 3 on the figures stay at 12 and
  // 20 with the last title.
  m.neededUpgradeLevel = 3 * (std::min(index, 3) + 1);
  m.neededGameLevel = 5 * (std::min(index, 3) + 1);
  m.promoteString = kTitles[std::min(index, 3)];
  return m;
}

bool IdleMap::Load(const std::string& path, int index, IdleMap& out) {
  out = BuiltIn(index);
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    Log::Warning("Idle phase " + path + ": missing; built-in phase " + std::to_string(index));
    return false;
  }
  std::ostringstream text;
  text << in.rdbuf();
  // The last argument turns parse exceptions off, so broken text comes back as a discarded value.
  const auto j = nlohmann::json::parse(text.str(), nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    Log::Warning("Idle phase " + path + ": not a JSON object; built-in phase " + std::to_string(index));
    return false;
  }
  ReadInt(j, "neededUpgradeLevel", 1, out.neededUpgradeLevel, path);
  ReadInt(j, "neededGameLevel", 1, out.neededGameLevel, path);
  ReadColor(j, "groundColor", out.groundColor, path);
  ReadColor(j, "bridgeColor", out.bridgeColor, path);
  if (auto it = j.find("promoteString"); it != j.end()) {
    if (it->is_string())
      out.promoteString = it->get<std::string>();
    else
      Log::Warning("Idle phase " + path + ": \"promoteString\" is not text; \"" + out.promoteString + "\"");
  }
  if (auto it = j.find("mapIndex"); it != j.end() && !(it->is_number_integer() && it->get<long long>() == index))
    Log::Warning("Idle phase " + path + ": \"mapIndex\" does not match the file's number; " + std::to_string(index));
  out.mapIndex = index;
  return true;
}

std::vector<IdleMap> IdleMap::LoadAll(const std::string& folder, int minimum) {
  namespace fs = std::filesystem;
  std::vector<IdleMap> maps;
  for (int i = 0;; ++i) {
    const fs::path file = fs::path(folder) / ("phase_" + std::to_string(i) + ".json");
    std::error_code ec;
    // Below minimum a missing file still yields a phase. With minimum 3 and just phase_0 and
    // phase_4 on disk, phases 0 to 2 are returned and the gap at 3 ends the list.
    if (i >= minimum && !fs::exists(file, ec)) break;
    IdleMap m;
    Load(file.string(), i, m);
    maps.push_back(std::move(m));
    // Tested after the push, so the list ends at 66 phases at the latest.
    if (i > 64) break;
  }
  return maps;
}

}  // namespace hc
