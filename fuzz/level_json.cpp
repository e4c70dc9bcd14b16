// The level reader on any text, and the round trip of whatever it accepts: a level read, written
// and read again is the same level, written the same way.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "level/LevelJson.h"
#include "platform/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  hc::Log::SetQuiet(true);
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const hc::LevelReadResult first = hc::ParseLevelJson(text, "fuzz.json");
  if (!first.level) return 0;
  const std::string written = hc::LevelToJson(*first.level);
  const hc::LevelReadResult second = hc::ParseLevelJson(written, "fuzz written.json");
  if (!second.level || second.itemsRejected != 0) std::abort();  // the writer wrote what the reader refuses
  if (second.level->levelItemDatas.size() != first.level->levelItemDatas.size()) std::abort();
  if (hc::LevelToJson(*second.level) != written) std::abort();  // not stable
  return 0;
}
