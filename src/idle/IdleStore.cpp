/*
 * Reads one whole number from the preferences and brings it into the caller's range.
 */
#include "idle/IdleStore.h"

#include <climits>

#include "platform/Log.h"
#include "platform/Preferences.h"

namespace hc {

int IdleStore::ReadInt(Preferences& prefs, const std::string& key, int low, int high, int fallback) {
  if (!prefs.HasKey(key)) return fallback;
  const int v = prefs.GetInt(key, INT_MIN);
  // A failed read hands back the default it was given, so a second read with another default tells
  // a failure from a stored INT_MIN.
  if (v == INT_MIN && prefs.GetInt(key, INT_MAX) == INT_MAX) {
    Log::Warning("Stored \"" + key + "\" is not a whole number; " + std::to_string(fallback));
    return fallback;
  }
  if (v < low || v > high) {
    const int clamped = v < low ? low : high;
    Log::Warning("Stored \"" + key + "\" " + std::to_string(v) + " is out of range " + std::to_string(low) + "-" +
                 std::to_string(high) + "; " + std::to_string(clamped));
    return clamped;
  }
  return v;
}

}  // namespace hc
