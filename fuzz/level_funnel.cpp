// The level funnel as a pure function of its settings: any funnel text, pivot, level number and
// level count give a level id of at least 1 and an entry of the funnel.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "level/LevelFunnel.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 10) return 0;
  int32_t pivot = 0, level = 0;
  uint16_t count = 0;
  std::memcpy(&pivot, data, 4);
  std::memcpy(&level, data + 4, 4);
  std::memcpy(&count, data + 8, 2);
  const std::string_view funnel(reinterpret_cast<const char*>(data + 10), size - 10);
  const hc::FunnelPick pick = hc::PickFromFunnel(funnel, pivot, level, count);
  if (pick.levelId < 1) std::abort();
  if (pick.entry < 1) std::abort();
  return 0;
}
