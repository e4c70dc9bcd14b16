#include "core/SettingSwitches.h"

#include <set>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Preferences.h"

namespace hc {
namespace {
std::set<std::string>& Warned() {
  static std::set<std::string> warned;
  return warned;
}
}  // namespace

bool SettingSwitches::IsOn(const std::string& key) {
  if (!Engine::Exists()) return true;
  const Preferences& prefs = Engine::Get().prefs();
  if (!prefs.HasKey(key)) return true;
  // A typed store: an int key reads the same whatever the fallback, any other type reads the fallback.
  const int a = prefs.GetInt(key, 1), b = prefs.GetInt(key, 2);
  if (a != b) {
    if (Warned().insert(key).second)
      Log::Warning("preference \"" + key +
                   "\" is not a whole number; it counts as on until the settings panel sets it");
    return true;
  }
  return a == 1;
}

void SettingSwitches::ResetWarnings() { Warned().clear(); }

}  // namespace hc
