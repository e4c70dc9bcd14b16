/*
 * Exercises the analytics front end and its sinks: events are recorded in memory, dropped by the
 * null sink, or appended to a file as JSON lines. Events go in through Analytics::LogEvent or
 * straight to FileAnalyticsSink::Send, and the file is read back after the sink is destroyed,
 * because destruction writes out what is still queued. The sinks therefore live in inner scopes,
 * while the temporary folder and the log capture are declared outside them and outlast them.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "platform/Analytics.h"
#include "platform/Log.h"
#include "support/TempDir.h"

namespace hc {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using test::LogCapture;
using test::TempDir;

// Splits at newlines and drops them. A last piece without a newline still counts as a line, and a
// file that can't be opened gives an empty vector, so callers can't tell a missing file from an
// empty one.
std::vector<std::string> ReadLines(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<std::string> out;
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

// Parameters stay a vector of pairs, so their order and any repeated name reach the sink as
// written in the test.
AnalyticsEvent Event(std::string name, int level, std::vector<std::pair<std::string, AnalyticsValue>> params = {}) {
  AnalyticsEvent e;
  e.name = std::move(name);
  e.level = level;
  e.params = std::move(params);
  return e;
}

TEST(Analytics, TheRecordingSinkKeepsEventsInOrder) {
  Analytics analytics;
  auto& recorder = analytics.EmplaceSink<RecordingAnalyticsSink>();
  analytics.LogEvent(Event("level_start", 3));
  analytics.LogEvent(Event("obstacle_hit", 3, {{"obstacle_ID", 12}, {"lost_man", 4}}));
  analytics.LogEvent(Event("fps", 3, {{"value", 59.5f}, {"scene", std::string("game")}}));
  analytics.LogEvent(Event("obstacle_hit", 3, {{"obstacle_ID", 2}, {"lost_man", 1}}));

  ASSERT_EQ(recorder.events().size(), 4u);
  EXPECT_EQ(recorder.events()[0].name, "level_start");
  EXPECT_EQ(recorder.events()[2].name, "fps");
  // std::get throws if the variant holds another type, so this also pins that 59.5f is stored as a
  // float.
  EXPECT_EQ(std::get<float>(recorder.events()[2].params[0].second), 59.5f);
  EXPECT_EQ(std::get<std::string>(recorder.events()[2].params[1].second), "game");
  EXPECT_EQ(recorder.Count("obstacle_hit"), 2);
  const auto hits = recorder.Named("obstacle_hit");
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(std::get<int>(hits[0].params[0].second), 12);
  EXPECT_EQ(std::get<int>(hits[1].params[0].second), 2);
  recorder.Clear();
  EXPECT_TRUE(recorder.events().empty());
}

TEST(Analytics, WithoutASinkEventsAreDropped) {
  Analytics analytics;
  analytics.LogEvent(Event("level_start", 1));  // the null sink
  analytics.EmplaceSink<RecordingAnalyticsSink>();
  // After a null sink is set, sink() must still return an object: the LogEvent and Flush below go
  // through it, and the cast at the end checks its type.
  analytics.SetSink(nullptr);
  analytics.LogEvent(Event("level_start", 1));
  analytics.Flush();
  EXPECT_NE(dynamic_cast<NullAnalyticsSink*>(&analytics.sink()), nullptr);
}

TEST(Analytics, TheFileSinkWritesOneParseableLinePerEventByDestruction) {
  TempDir dir;
  const std::string path = dir.File("analytics.jsonl");
  const std::string awkward = "quote \" backslash \\ newline \n tab \t";
  // \xC3 opens a two-byte UTF-8 sequence whose second byte never comes, so the text can't be
  // written to JSON unchanged.
  const std::string badUtf8 = "caf\xC3";  // cut in the middle of a character
  {
    Analytics analytics;
    analytics.EmplaceSink<FileAnalyticsSink>(path);
    analytics.LogEvent(Event("level_start", 3));
    analytics.LogEvent(Event("starting_man_number", 3, {{"Count_ ", 5}}));
    analytics.LogEvent(Event("fps", 4, {{"zeta", 1.25f}, {"alpha", awkward}, {"nan", NAN}, {"bad", badUtf8}}));
  }  // the sink goes with the analytics and writes what it holds
  const auto lines = ReadLines(path);
  // A raw newline from the awkward text would split its record in two, so the count also checks
  // that it was escaped.
  ASSERT_EQ(lines.size(), 3u);
  std::vector<json> parsed;
  for (const std::string& line : lines) parsed.push_back(json::parse(line));  // throws on a bad line
  EXPECT_EQ(parsed[0]["event"], "level_start");
  EXPECT_EQ(parsed[0]["level"], 3);
  EXPECT_TRUE(parsed[0]["params"].is_object());
  EXPECT_TRUE(parsed[0]["params"].empty());
  EXPECT_EQ(parsed[1]["params"]["Count_ "], 5);
  EXPECT_EQ(parsed[2]["level"], 4);
  // 1.25 is exact in binary, so the float written and the double parsed back compare equal.
  EXPECT_EQ(parsed[2]["params"]["zeta"], 1.25);
  EXPECT_EQ(parsed[2]["params"]["alpha"], awkward);
  // JSON has no way to write NaN; the sink is expected to put null in its place.
  EXPECT_TRUE(parsed[2]["params"]["nan"].is_null());
  // Just the intact bytes before the broken one are compared, since what replaces that byte is not
  // this test's concern.
  EXPECT_EQ(parsed[2]["params"]["bad"].get<std::string>().substr(0, 3), "caf");
  // Parameters keep the order they were given in.
  EXPECT_LT(lines[2].find("\"zeta\""), lines[2].find("\"alpha\""));
}

// The line the JSON library writes for an event (the file's format before the sink wrote lines
// itself).
std::string LibraryLine(const AnalyticsEvent& event) {
  // ordered_json keeps insertion order where plain json would sort the keys. Starting from
  // object() makes an event without parameters give {} and not null.
  nlohmann::ordered_json params = nlohmann::ordered_json::object();
  // Assigning by key overwrites a repeated name in its first place: a=1, b=2, a=3 gives
  // {"a":3,"b":2}. The visitor captures the name under a new name because C++17 lambdas can't
  // capture a structured binding directly.
  for (const auto& [name, value] : event.params)
    std::visit([&, &key = name](const auto& v) { params[key] = v; }, value);
  nlohmann::ordered_json line;
  line["event"] = event.name;
  line["level"] = event.level;
  line["params"] = std::move(params);
  // Indent -1 keeps everything on one line, false leaves valid UTF-8 unescaped, and the replace
  // handler substitutes U+FFFD for broken bytes where the default would throw.
  return line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

TEST(Analytics, TheFileSinkWritesTheLinesTheJsonLibraryWrites) {
  struct Case {
    const char* name;
    AnalyticsEvent event;
  };
  // The smallest int is written as -2147483647 - 1 because the literal 2147483648 doesn't fit an
  // int and would take a wider type. "a\x80" and "b\xBF" are separate literals because a hex
  // escape would otherwise swallow the b that follows.
  const Case cases[] = {
      {"no parameters", Event("level_start", 3)},
      {"negative level and int limits", Event("tick", -7, {{"max", 2147483647}, {"min", -2147483647 - 1}})},
      {"floats in every notation", Event("fps", 1,
                                         {{"a", 1.0f},
                                          {"b", 59.5f},
                                          {"c", 0.1f},
                                          {"d", 0.001f},
                                          {"e", 0.00001f},
                                          {"f", 123456789.f},
                                          {"g", 1e15f},
                                          {"h", 1e16f},
                                          {"i", 3e20f},
                                          {"j", -2.5e-7f},
                                          {"k", -0.f},
                                          {"l", 0.f},
                                          {"m", 1e-38f},
                                          {"n", 3.4028235e38f},
                                          {"o", 100.f},
                                          {"p", -42.f}})},
      {"not finite", Event("fps", 1, {{"nan", NAN}, {"inf", INFINITY}, {"-inf", -INFINITY}})},
      {"escapes", Event("quote \" name", 1, {{"back\\slash", std::string("new\nline\ttab\r\b\f \x01 \x1f \x7f")}})},
      {"UTF-8 kept", Event("caf\xC3\xA9", 1, {{"text", std::string("\xE2\x82\xAC \xF0\x9F\x98\x80 \xED\x9F\xBF")}})},
      {"UTF-8 broken", Event("x", 1,
                             {{"cut at the end", std::string("caf\xC3")},
                              {"stray continuation", std::string("a\x80"
                                                                 "b\xBF")},
                              {"never a lead", std::string("\xC0\xC1\xF5\xFF")},
                              {"overlong and surrogate", std::string("\xE0\x80\x80 \xED\xA0\x80 \xF0\x80 \xF4\x90")},
                              {"broken then ASCII", std::string("\xE2\x82z\xF0\x9F\x98!")},
                              {"broken then a lead", std::string("\xC3\xC3\xA9")}})},
      {"a name given twice keeps its place and its last value", Event("dup", 1, {{"a", 1}, {"b", 2}, {"a", 3}})},
      {"empty texts", Event("", 0, {{"", std::string()}})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Compares text, not parsed values, so key order, number notation and escape style must all
    // match the library. FormatLine is static, which keeps files out of this check.
    EXPECT_EQ(FileAnalyticsSink::FormatLine(c.event), LibraryLine(c.event));
  }
}

TEST(Analytics, EventsRaisedFromViewsAreKeptWhole) {
  // The texts of a view are gone once the call returns: the recording sink keeps its own.
  Analytics analytics;
  auto& recorder = analytics.EmplaceSink<RecordingAnalyticsSink>();
  {
    std::string name = "obstacle_hit_with_a_long_name";
    std::string text = "a text too long to sit in place";
    analytics.LogEvent(name, 4, {{"obstacle_ID", 12}, {"speed", 1.5f}, {"kind", text}});
    // Same length, so the characters are overwritten in the existing buffer. A recorder that had
    // kept views would now read question marks.
    name.assign(name.size(), '?');
    text.assign(text.size(), '?');
  }
  ASSERT_EQ(recorder.events().size(), 1u);
  const AnalyticsEvent& e = recorder.events()[0];
  EXPECT_EQ(e.name, "obstacle_hit_with_a_long_name");
  EXPECT_EQ(e.level, 4);
  ASSERT_EQ(e.params.size(), 3u);
  EXPECT_EQ(std::get<int>(e.params[0].second), 12);
  EXPECT_EQ(std::get<float>(e.params[1].second), 1.5f);
  EXPECT_EQ(std::get<std::string>(e.params[2].second), "a text too long to sit in place");
}

TEST(Analytics, TheFileSinkKeepsOrderUnderLoadAndAppends) {
  TempDir dir;
  const std::string path = dir.File("analytics.jsonl");
  constexpr int kEvents = 5000;
  // The second run opens the file the first one left, so finding both runs' lines shows that the
  // sink appends and doesn't truncate.
  for (int run = 0; run < 2; ++run) {
    FileAnalyticsSink sink(path);
    for (int i = 0; i < kEvents; ++i) {
      sink.Send(Event("tick", run, {{"i", i}}));
      // One flush partway, at i = 2500, so that events are written both on request and by
      // destruction, and order must hold across the two.
      if (i == kEvents / 2) sink.Flush();
    }
  }
  const auto lines = ReadLines(path);
  ASSERT_EQ(lines.size(), 2u * kEvents);
  for (int run = 0; run < 2; ++run)
    for (int i = 0; i < kEvents; ++i) {
      const json e = json::parse(lines[static_cast<size_t>(run * kEvents + i)]);
      ASSERT_EQ(e["level"], run);
      ASSERT_EQ(e["params"]["i"], i);
    }
}

TEST(Analytics, APartialLastLineIsNotJoinedToTheNextEvent) {
  TempDir dir;
  const std::string path = dir.File("analytics.jsonl");
  // The temporary stream closes at the end of this statement, so the text is on disk before the
  // sink opens the file. It leaves one whole line and one cut off without a newline.
  std::ofstream(path) << "{\"event\":\"level_start\",\"level\":1,\"params\":{}}\n{\"event\":\"lev";
  {
    FileAnalyticsSink sink(path);
    sink.Send(Event("level_end", 1));
  }
  const auto lines = ReadLines(path);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(json::parse(lines[2])["event"], "level_end");
}

TEST(Analytics, AFileThatCannotBeWrittenIsLoggedOnceAndNeverThrown) {
  TempDir dir;
  struct Case {
    const char* name;
    std::string path;
  };
  // A directory at the path makes opening it for writing fail even though its parent exists.
  fs::create_directory(dir.File("a folder"));
  const Case cases[] = {
      {"missing folder", dir.File("missing/analytics.jsonl")},
      {"a folder in the way", dir.File("a folder")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Created anew for each case, so one case's line is not counted in the next.
    LogCapture log;
    {
      Analytics analytics;
      analytics.EmplaceSink<FileAnalyticsSink>(c.path);
      // Flushes at i = 0, 10, 20, 30 and 40, then destruction, give the sink several chances to
      // fail; it must still log a single line.
      for (int i = 0; i < 50; ++i) {
        analytics.LogEvent(Event("tick", 1, {{"i", i}}));
        if (i % 10 == 0) analytics.Flush();
      }
    }
    const auto lines = log.Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(c.path), std::string::npos) << lines[0];
  }
}

TEST(Analytics, EventsBeyondTheQueueLimitAreDroppedWithOneLine) {
  TempDir dir;
  LogCapture log;
  {
    // With a limit of 0 no event fits in the queue, so all 20 are dropped, yet one line is
    // expected and not 20.
    FileAnalyticsSink sink(dir.File("analytics.jsonl"), 0);
    for (int i = 0; i < 20; ++i) sink.Send(Event("tick", 1));
  }
  EXPECT_EQ(log.Lines().size(), 1u);
  // Holds whether the sink left an empty file or none at all.
  EXPECT_TRUE(ReadLines(dir.File("analytics.jsonl")).empty());
}

}  // namespace
}  // namespace hc
