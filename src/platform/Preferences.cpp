#include "platform/Preferences.h"

namespace hc {

bool Preferences::HasKey(const std::string& key) const { return values_.count(key) != 0; }
int Preferences::GetInt(const std::string& key, int fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  if (auto* v = std::get_if<int>(&it->second)) return *v;
  return fallback;
}
float Preferences::GetFloat(const std::string& key, float fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  if (auto* v = std::get_if<float>(&it->second)) return *v;
  return fallback;
}
std::string Preferences::GetString(const std::string& key, const std::string& fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  if (auto* v = std::get_if<std::string>(&it->second)) return *v;
  return fallback;
}
void Preferences::SetInt(const std::string& key, int value) { values_[key] = value; }
void Preferences::SetFloat(const std::string& key, float value) { values_[key] = value; }
void Preferences::SetString(const std::string& key, const std::string& value) { values_[key] = value; }
void Preferences::DeleteKey(const std::string& key) { values_.erase(key); }
void Preferences::DeleteAll() { values_.clear(); }
void Preferences::Save() {}

}  // namespace hc
