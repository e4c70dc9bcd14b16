/*
 * Checks that events logged through Analytics reach the sink in place, in order and with their
 * parameters intact, and that trouble with the output costs one log line instead of an exception.
 * The recording sink is read back directly. The file sink is judged by the lines on disk, so each
 * of its tests closes the sink in an inner scope or loop pass before reading: destruction is what
 * guarantees that queued events are written. Where log lines are counted, the LogCapture is made
 * before the sink and outlives it.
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

// A file that ends in a newline gives no empty last entry, so the size is the number of records. A
// file that cannot be opened gives an empty list.
std::vector<std::string> ReadLines(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<std::string> out;
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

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
  // std::get throws if the variant holds another type, so these lines check that 59.5f stayed a
  // float and the scene a string, not just their values.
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
  // A null sink is replaced by the null one, as the cast at the end shows, so the LogEvent and
  // Flush that follow still have an object to call.
  analytics.SetSink(nullptr);
  analytics.LogEvent(Event("level_start", 1));
  analytics.Flush();
  EXPECT_NE(dynamic_cast<NullAnalyticsSink*>(&analytics.sink()), nullptr);
}

TEST(Analytics, TheFileSinkWritesOneParseableLinePerEventByDestruction) {
  TempDir dir;
  const std::string path = dir.File("analytics.jsonl");
  // The raw newline matters most: written unescaped it would split the record in two and break
  // both the line count and the parsing.
  const std::string awkward = "quote \" backslash \\ newline \n tab \t";
  const std::string badUtf8 = "caf\xC3";  // cut in the middle of a character
  {
    Analytics analytics;
    analytics.EmplaceSink<FileAnalyticsSink>(path);
    analytics.LogEvent(Event("level_start", 3));
    analytics.LogEvent(Event("starting_man_number", 3, {{"Count_ ", 5}}));
    analytics.LogEvent(Event("fps", 4, {{"zeta", 1.25f}, {"alpha", awkward}, {"nan", NAN}, {"bad", badUtf8}}));
  }  // the sink goes with the analytics and writes what it holds
  const auto lines = ReadLines(path);
  ASSERT_EQ(lines.size(), 3u);
  std::vector<json> parsed;
  for (const std::string& line : lines) parsed.push_back(json::parse(line));  // throws on a bad line
  EXPECT_EQ(parsed[0]["event"], "level_start");
  EXPECT_EQ(parsed[0]["level"], 3);
  EXPECT_TRUE(parsed[0]["params"].is_object());
  EXPECT_TRUE(parsed[0]["params"].empty());
  EXPECT_EQ(parsed[1]["params"]["Count_ "], 5);
  EXPECT_EQ(parsed[2]["level"], 4);
  // 1.25 has an exact binary form, so it can be compared for equality after going through text.
  EXPECT_EQ(parsed[2]["params"]["zeta"], 1.25);
  EXPECT_EQ(parsed[2]["params"]["alpha"], awkward);
  // JSON has no way to write NaN as a number, so the value must come back as null and the line
  // must still parse.
  EXPECT_TRUE(parsed[2]["params"]["nan"].is_null());
  // Only the three whole characters are compared, which leaves open what the sink writes for the
  // cut one.
  EXPECT_EQ(parsed[2]["params"]["bad"].get<std::string>().substr(0, 3), "caf");
  // Parameters keep the order they were given in.
  EXPECT_LT(lines[2].find("\"zeta\""), lines[2].find("\"alpha\""));
}

TEST(Analytics, TheFileSinkKeepsOrderUnderLoadAndAppends) {
  TempDir dir;
  const std::string path = dir.File("analytics.jsonl");
  constexpr int kEvents = 5000;
  for (int run = 0; run < 2; ++run) {
    FileAnalyticsSink sink(path);
    for (int i = 0; i < kEvents; ++i) {
      sink.Send(Event("tick", run, {{"i", i}}));
      // One flush halfway, at i = 2500, must neither reorder nor repeat events sent around it.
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
  // sink opens the file. The last record is cut short and has no newline.
  std::ofstream(path) << "{\"event\":\"level_start\",\"level\":1,\"params\":{}}\n{\"event\":\"lev";
  {
    FileAnalyticsSink sink(path);
    sink.Send(Event("level_end", 1));
  }
  const auto lines = ReadLines(path);
  // The three lines are the whole record, the cut one left as it was, and the new event on a line
  // of its own.
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(json::parse(lines[2])["event"], "level_end");
}

TEST(Analytics, AFileThatCannotBeWrittenIsLoggedOnceAndNeverThrown) {
  TempDir dir;
  struct Case {
    const char* name;
    std::string path;
  };
  fs::create_directory(dir.File("a folder"));
  const Case cases[] = {
      {"missing folder", dir.File("missing/analytics.jsonl")},
      {"a folder in the way", dir.File("a folder")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LogCapture log;
    {
      Analytics analytics;
      analytics.EmplaceSink<FileAnalyticsSink>(c.path);
      for (int i = 0; i < 50; ++i) {
        analytics.LogEvent(Event("tick", 1, {{"i", i}}));
        // Flushes at 0, 10, 20, 30 and 40 give the sink five chances to fail before its destructor
        // adds another, yet one line is expected in all.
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
    // With a limit of 0 no event finds room, so all 20 are dropped and the single log line has to
    // stand for them all.
    FileAnalyticsSink sink(dir.File("analytics.jsonl"), 0);
    for (int i = 0; i < 20; ++i) sink.Send(Event("tick", 1));
  }
  EXPECT_EQ(log.Lines().size(), 1u);
  EXPECT_TRUE(ReadLines(dir.File("analytics.jsonl")).empty());
}

}  // namespace
}  // namespace hc
