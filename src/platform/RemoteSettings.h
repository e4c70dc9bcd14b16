#pragma once
// The remote settings store: key to value, read from a JSON file. Placeholder (empty store).

#include <string>

namespace hc {

class RemoteSettings {
 public:
  bool Has(const std::string& key) const;
  std::string Get(const std::string& key, const std::string& fallback) const;
  int GetInt(const std::string& key, int fallback) const;
  float GetFloat(const std::string& key, float fallback) const;
  bool GetBool(const std::string& key, bool fallback) const;
};

}  // namespace hc
