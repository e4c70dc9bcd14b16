// The remote settings reader on any text: loading never throws or crashes, every typed getter on
// every key gives a value, and the game's reading of the store (with its "*" lists and ranges)
// takes whatever the getters give.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/RemoteConfigManager.h"
#include "core/TextParse.h"
#include "platform/Log.h"
#include "platform/RemoteSettings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  hc::Log::SetQuiet(true);
  const std::string text(reinterpret_cast<const char*>(data), size);
  hc::RemoteSettings store;
  store.LoadText(text, "fuzz.json");
  // Every key the text names, with every getter, and the text helpers on each value.
  for (const char* key : {"x", "level_funnel_v1", "level_funnel_loop_start_pivot", "Game_Difficulty_Array_v3",
                          "idle_tag_random_level", "idle_medal_conversion_rate", "shop_type"}) {
    const std::string value = store.Get(key, "");
    (void)store.GetInt(key, 1);
    (void)store.GetFloat(key, 1.f);
    (void)store.GetBool(key, false);
    for (const std::string& entry : hc::TextParse::Split(value, '*')) {
      (void)hc::TextParse::Int(entry);
      (void)hc::TextParse::Float(entry);
      (void)hc::TextParse::Range(entry);
      (void)hc::TextParse::Bool(entry);
    }
    (void)hc::TextParse::Entry(value, '*', size % 7);
  }
  hc::RemoteConfigManager config;
  config.GetDataFrom(store);
  return 0;
}
