/*
 * Checks how RemoteSettings turns JSON text or a file into typed values, and how it behaves when
 * it cannot. Each test loads settings through LoadText or LoadFile, then asks for keys with a
 * fallback, so a returned fallback means the key was absent or unusable. A LogCapture made before
 * the calls under test shows how many lines they wrote and what those lines name. Two kinds of
 * failure are kept apart: a single value of the wrong type spoils only its own read, while text
 * that is refused as a whole leaves the settings with no keys.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

#include "platform/Log.h"
#include "platform/RemoteSettings.h"
#include "support/TempDir.h"

namespace hc {
namespace {

namespace fs = std::filesystem;
using test::LogCapture;
using test::TempDir;

// Shared by three tests, so changing an entry can move cases elsewhere. It is a raw string, so the
// backslashes in the last key reach the JSON parser as written.
const char* kSettings = R"({
  "level_funnel_v1": "1,2,3",
  "level_funnel_loop_start_pivot": 25,
  "idle_medal_conversion_rate": 1.5,
  "idle_is_active": true,
  "boss_gate_active": false,
  "Success_Earning_Value": "150",
  "Get_button_delay": " 2.25 ",
  "rate_us_offer_active": "TRUE",
  "Vertical_Movement": "0",
  "Upgrade_Button_State": 1,
  "whole_float": 4.0,
  "big": 3000000000,
  "huge": 1e300,
  "fraction": 2.5,
  "word": "abc",
  "list": [1, 2],
  "object": {"a": 1},
  "nothing": null,
  "quote \"key\"": "x"
})";

TEST(RemoteSettings, ReadsValuesOfEachType) {
  // Made before the load, so the zero count at the end covers loading as well as every read,
  // including those of missing keys.
  LogCapture log;
  RemoteSettings remote;
  ASSERT_TRUE(remote.LoadText(kSettings, "test.json"));
  EXPECT_EQ(remote.source(), "test.json");

  // Text of every kind of value, as the "only if present" readers ask for it.
  EXPECT_EQ(remote.Get("level_funnel_v1", "fb"), "1,2,3");
  // A whole number becomes text without a decimal part, "25" and not "25.0".
  EXPECT_EQ(remote.Get("level_funnel_loop_start_pivot", "fb"), "25");
  EXPECT_EQ(remote.Get("idle_medal_conversion_rate", "fb"), "1.5");
  EXPECT_EQ(remote.Get("idle_is_active", "fb"), "true");
  // Keys are looked up in their decoded form: the escaped quotes in the JSON match plain quotes
  // here.
  EXPECT_EQ(remote.Get("quote \"key\"", "fb"), "x");
  EXPECT_EQ(remote.Get("missing", "fb"), "fb");

  struct IntCase {
    const char* key;
    int expected;
  };
  const IntCase ints[] = {
      {"level_funnel_loop_start_pivot", 25},
      {"Success_Earning_Value", 150},
      {"whole_float", 4},
      {"Vertical_Movement", 0},
      {"missing", -7},
  };
  // No entry holds -7, so a read that wrongly fell back would show. Text holding a number ("150")
  // and a float without a fraction (4.0) both count as ints.
  for (const IntCase& c : ints) EXPECT_EQ(remote.GetInt(c.key, -7), c.expected) << c.key;

  struct FloatCase {
    const char* key;
    float expected;
  };
  const FloatCase floats[] = {
      {"idle_medal_conversion_rate", 1.5f},
      {"Get_button_delay", 2.25f},
      {"level_funnel_loop_start_pivot", 25.f},
      {"fraction", 2.5f},
      {"missing", -7.f},
  };
  // Exact comparison works because 1.5, 2.25, 25 and 2.5 all have exact binary forms. The text "
  // 2.25 " also shows that spaces around a number are accepted.
  for (const FloatCase& c : floats) EXPECT_EQ(remote.GetFloat(c.key, -7.f), c.expected) << c.key;

  struct BoolCase {
    const char* key;
    bool fallback;
    bool expected;
  };
  // Except for the missing key, each fallback is the opposite of the expected value, so falling
  // back cannot pass for a real read. The numbers 1 and "0" count as bools, and "TRUE" is matched
  // despite its capitals.
  const BoolCase bools[] = {
      {"idle_is_active", false, true},    {"boss_gate_active", true, false},     {"rate_us_offer_active", false, true},
      {"Vertical_Movement", true, false}, {"Upgrade_Button_State", false, true}, {"missing", true, true},
  };
  for (const BoolCase& c : bools) EXPECT_EQ(remote.GetBool(c.key, c.fallback), c.expected) << c.key;

  EXPECT_EQ(log.size(), 0u);  // none of these is a wrong type
}

TEST(RemoteSettings, WrongTypesFallBackWithOneLineNamingTheKey) {
  RemoteSettings remote;
  ASSERT_TRUE(remote.LoadText(kSettings, "test.json"));
  struct Case {
    const char* key;
    // Returns true if the reader gave back its fallback. The fallbacks differ from what a loose
    // conversion would give: 25 taken as true, for example, would fail against the fallback false.
    std::function<bool(const RemoteSettings&)> readsFallback;
  };
  const Case cases[] = {
      {"word", [](const RemoteSettings& r) { return r.GetInt("word", 9) == 9; }},
      {"fraction", [](const RemoteSettings& r) { return r.GetInt("fraction", 9) == 9; }},  // not cut to 2
      {"big", [](const RemoteSettings& r) { return r.GetInt("big", 9) == 9; }},            // past int
      {"idle_is_active", [](const RemoteSettings& r) { return r.GetInt("idle_is_active", 9) == 9; }},
      {"huge", [](const RemoteSettings& r) { return r.GetFloat("huge", 0.5f) == 0.5f; }},  // past float
      {"word", [](const RemoteSettings& r) { return r.GetFloat("word", 0.5f) == 0.5f; }},
      {"list", [](const RemoteSettings& r) { return r.GetFloat("list", 0.5f) == 0.5f; }},
      {"word", [](const RemoteSettings& r) { return r.GetBool("word", true); }},
      {"level_funnel_loop_start_pivot",
       [](const RemoteSettings& r) { return !r.GetBool("level_funnel_loop_start_pivot", false); }},
      {"object", [](const RemoteSettings& r) { return r.Get("object", "fb") == "fb"; }},
  };
  for (const Case& c : cases) {
    // A fresh capture for each case, while the settings object is shared. "word" is read as int,
    // float and bool and must log each time, so a line already written for one type must not
    // silence another.
    LogCapture log;
    EXPECT_TRUE(c.readsFallback(remote)) << c.key;
    EXPECT_EQ(log.Count({"\"" + std::string(c.key) + "\"", "test.json", "default"}), 1) << c.key;
    EXPECT_EQ(log.size(), 1u) << c.key;
  }
  // Asking again for the same bad value does not repeat the line.
  LogCapture log;
  // The fallback differs from the 9 used earlier: the repeated read stays silent but still returns
  // what this caller passed.
  EXPECT_EQ(remote.GetInt("word", 3), 3);
  EXPECT_EQ(log.size(), 0u);
}

TEST(RemoteSettings, NullCountsAsAbsent) {
  RemoteSettings remote;
  ASSERT_TRUE(remote.LoadText(kSettings, "test.json"));
  EXPECT_FALSE(remote.Has("nothing"));
  EXPECT_EQ(remote.Get("nothing", "fb"), "fb");
  // Has tells whether a value is present, not whether it is true or of a readable type: false and
  // a list both count.
  EXPECT_TRUE(remote.Has("boss_gate_active"));
  EXPECT_TRUE(remote.Has("list"));
}

TEST(RemoteSettings, MalformedTextLogsWhereAndActsEmpty) {
  struct Case {
    const char* name;
    std::string text;
    std::string where;  // expected position in the line
  };
  const Case cases[] = {
      {"missing comma", "{\n  \"a\": 1\n  \"b\": 2\n}", "line 3, column 5"},  // the end of the unexpected "b",
      {"truncated", "{\"a\": 1, \"b\": ", "line 1, column 15"},
      {"trailing garbage", "{\"a\": 1} x", "line 1, column 10"},
      {"empty", "", "line 1, column 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RemoteSettings remote;
    // Loads a good value first, so that a failed load which kept old values would be caught.
    ASSERT_TRUE(remote.LoadText("{\"a\": 5}", "old.json"));
    LogCapture log;
    EXPECT_FALSE(remote.LoadText(c.text, "broken.json"));
    EXPECT_EQ(log.size(), 1u);
    EXPECT_EQ(log.Count({"broken.json", c.where}), 1) << (log.lines.empty() ? "" : log.lines[0]);
    EXPECT_EQ(remote.size(), 0u);
    EXPECT_FALSE(remote.Has("a"));  // the earlier load is gone too
    EXPECT_EQ(remote.GetInt("a", 3), 3);
  }
}

TEST(RemoteSettings, ATopLevelThatIsNotAnObjectActsEmpty) {
  // Each text is valid JSON, so the refusal comes from the check of the top level and not from a
  // syntax error.
  for (const char* text : {"[1, 2]", "42", "\"text\"", "null"}) {
    LogCapture log;
    RemoteSettings remote;
    EXPECT_FALSE(remote.LoadText(text, "list.json")) << text;
    EXPECT_EQ(log.Count({"list.json", "not an object"}), 1) << text;
    EXPECT_EQ(remote.size(), 0u);
  }
}

TEST(RemoteSettings, LoadsAFileAndReportsAMissingOne) {
  TempDir dir;
  const std::string path = dir.File("remote.json");
  // The temporary stream closes at the end of this statement, so the text is on disk before
  // LoadFile opens the path.
  std::ofstream(path) << "{\"shop_type\": 2, \"level_funnel_v1\": \"4,5\"}";
  RemoteSettings remote;
  ASSERT_TRUE(remote.LoadFile(path));
  EXPECT_EQ(remote.GetInt("shop_type", 0), 2);
  EXPECT_EQ(remote.Get("level_funnel_v1", ""), "4,5");

  std::ofstream(dir.File("bad.json")) << "{\"shop_type\": 2,,}";
  LogCapture log;
  EXPECT_FALSE(remote.LoadFile(dir.File("bad.json")));
  // Column 17 is the second comma, where a key was expected.
  EXPECT_EQ(log.Count({dir.File("bad.json"), "line 1, column 17"}), 1);
  EXPECT_EQ(remote.GetInt("shop_type", 0), 0);

  EXPECT_FALSE(remote.LoadFile(dir.File("absent.json")));
  EXPECT_EQ(log.Count({dir.File("absent.json")}), 1);
  // One line for the bad file and one for the absent one.
  EXPECT_EQ(log.size(), 2u);
  EXPECT_EQ(remote.size(), 0u);
}

// A settings file must never stop the game: whatever is in it, one log line and the defaults.
TEST(RemoteSettings, HostileFilesFallBackToDefaultsWithOneLine) {
  struct Case {
    const char* name;
    std::string text;
    const char* said;
  };
  const Case cases[] = {
      {"number past a double", "{\"x\": 1e400}", "cannot be read"},
      {"negative number past a double", "{\"x\": [-1e999]}", "cannot be read"},
      {"nested 70,000 deep", "{\"x\": " + std::string(70000, '[') + std::string(70000, ']') + "}", "nests"},
      {"nested one past the cap",
       "{\"x\": " + std::string(RemoteSettings::kMaxDepth, '[') + std::string(RemoteSettings::kMaxDepth, ']') + "}",
       "nests"},
      {"larger than a settings file", "{\"level_funnel_v1\": \"" + std::string(RemoteSettings::kMaxBytes, '1') + "\"}",
       "bytes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LogCapture log;
    RemoteSettings remote;
    EXPECT_FALSE(remote.LoadText(c.text, "hostile.json"));
    EXPECT_EQ(log.size(), 1u);
    EXPECT_EQ(log.Count({"hostile.json", c.said, "built-in defaults"}), 1) << (log.lines.empty() ? "" : log.lines[0]);
    EXPECT_EQ(remote.size(), 0u);
    EXPECT_EQ(remote.GetInt("x", 7), 7);
  }
  // Brackets inside texts are not nesting, and nesting up to the cap is read.
  RemoteSettings remote;
  // The escaped quote after the 100 brackets must not end the text early for the depth count. "n"
  // has kMaxDepth - 1 lists, which with the object reach the cap exactly.
  EXPECT_TRUE(remote.LoadText("{\"t\": \"" + std::string(100, '[') +
                                  "\\\"\", \"n\": " + std::string(RemoteSettings::kMaxDepth - 1, '[') +
                                  std::string(RemoteSettings::kMaxDepth - 1, ']') + "}",
                              "deep.json"));
  // 100 brackets plus the one decoded quote.
  EXPECT_EQ(remote.Get("t", "").size(), 101u);
  EXPECT_TRUE(remote.Has("n"));
}

TEST(RemoteSettings, AFolderOrAnOversizedFileIsNamedAndRefused) {
  TempDir dir;
  LogCapture log;
  RemoteSettings remote;
  EXPECT_FALSE(remote.LoadFile(dir.path));
  EXPECT_EQ(log.Count({dir.path, "is a folder"}), 1);
  const std::string big = dir.File("big.json");
  // The text around the filler adds 9 bytes, so the file is just over kMaxBytes.
  std::ofstream(big) << "{\"a\": \"" << std::string(RemoteSettings::kMaxBytes, 'a') << "\"}";
  EXPECT_FALSE(remote.LoadFile(big));
  EXPECT_EQ(log.Count({big, "bytes, more than the"}), 1);
  EXPECT_EQ(log.size(), 2u);
}

}  // namespace
}  // namespace hc
