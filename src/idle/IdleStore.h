#pragma once
// Reading the base's stored numbers. A value of the wrong kind or out of range is logged once,
// naming the key, and replaced by the fallback or the nearest allowed value; nothing else stored
// is touched.

#include <string>

namespace hc {

class Preferences;

namespace IdleStore {
int ReadInt(Preferences& prefs, const std::string& key, int low, int high, int fallback);
}  // namespace IdleStore

}  // namespace hc
