#include "platform/RemoteSettings.h"

namespace hc {

bool RemoteSettings::Has(const std::string&) const { return false; }
std::string RemoteSettings::Get(const std::string&, const std::string& fallback) const { return fallback; }
int RemoteSettings::GetInt(const std::string&, int fallback) const { return fallback; }
float RemoteSettings::GetFloat(const std::string&, float fallback) const { return fallback; }
bool RemoteSettings::GetBool(const std::string&, bool fallback) const { return fallback; }

}  // namespace hc
