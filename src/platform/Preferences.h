#pragma once
// The preference store: integer, float and string keys that survive quitting the game.
// Placeholder (in memory); the SQLite-backed store replaces the implementation.

#include <map>
#include <string>
#include <variant>

namespace hc {

class Preferences {
 public:
  bool HasKey(const std::string& key) const;
  int GetInt(const std::string& key, int fallback = 0) const;
  float GetFloat(const std::string& key, float fallback = 0.f) const;
  std::string GetString(const std::string& key, const std::string& fallback = "") const;
  void SetInt(const std::string& key, int value);
  void SetFloat(const std::string& key, float value);
  void SetString(const std::string& key, const std::string& value);
  void DeleteKey(const std::string& key);
  void DeleteAll();
  // Makes every write so far durable.
  void Save();

 private:
  std::map<std::string, std::variant<int, float, std::string>> values_;
};

}  // namespace hc
