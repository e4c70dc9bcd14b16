// The attribution token reader of the service configuration on any text: only levels above 0 with
// six lowercase letters or digits come out.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/GameScene.h"
#include "platform/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  hc::Log::SetQuiet(true);
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  for (const auto& [level, token] : hc::ParseAttributionTokens(text, "fuzz.json")) {
    if (level <= 0 || token.size() != 6) std::abort();
    for (char c : token)
      if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) std::abort();
  }
  return 0;
}
