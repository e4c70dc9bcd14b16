// docs/analytics.md and the code agree: every catalogue operation and every event the code names
// is listed with its parameters, and every listed event is raised somewhere.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "core/EventManager.h"
#include "platform/Analytics.h"
#include "platform/Engine.h"
#include "platform/Scene.h"
#include "support/AnalyticsDoc.h"

namespace hc::test {
namespace {

namespace fs = std::filesystem;

// Keeps the names and drops the values. A set makes the comparison independent of the order in
// which parameters were added.
std::set<std::string> ParamNames(const AnalyticsEvent& e) {
  std::set<std::string> out;
  for (const auto& [k, v] : e.params) out.insert(k);
  return out;
}

std::string ReadAll(const fs::path& p) {
  // Binary mode keeps the bytes as stored, without line-end translation on platforms that do it.
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Every game source file's text.
std::vector<std::pair<fs::path, std::string>> Sources() {
  std::vector<std::pair<fs::path, std::string>> out;
  // Headers are not read, so an event named only in a header would count as not raised.
  for (const auto& entry : fs::recursive_directory_iterator(SourceRoot() / "src"))
    if (entry.path().extension() == ".cpp") out.emplace_back(entry.path(), ReadAll(entry.path()));
  return out;
}

TEST(AnalyticsCatalogue, TheDocumentListsEventsWithParameters) {
  const auto rows = ReadAnalyticsDoc();
  // The other checks loop over these rows, so an unread document could let a loop pass without
  // testing anything. The lower bound catches that.
  ASSERT_GE(rows.size(), 30u) << "docs/analytics.md was not read";
  for (const auto& r : rows) EXPECT_FALSE(r.name.empty());
}

TEST(AnalyticsCatalogue, EveryCatalogueOperationWritesAListedEventWithItsParameters) {
  Engine engine;
  // The sink belongs to the engine and is borrowed here by reference. It has to be in place before
  // the first Send call for all events to be recorded.
  auto& sink = engine.analytics().EmplaceSink<RecordingAnalyticsSink>();
  EventManager& em = *engine.scene().CreateObject("Events")->AddComponent<EventManager>();
  em.SendAppClosed(1, AppClosedLocation::in_game);
  em.SendSessionFpsEvent(1, 58.f);
  em.SendFpsEvent(1, 59.f);
  em.SendLevelStarted(1, 4);
  em.SendLevelCompleted(1, 4);
  // Sent with both values of the flag, since either may lead to a different event or set of
  // parameters.
  em.SendLevelFailed(1, 4, true);
  em.SendLevelFailed(1, 4, false);
  em.SendAirSupportUpgradedEvent(1, 2);
  em.SendAirSupportRWUpgradedEvent(1, 2);
  em.SendAirSupportMenuTapped(1);
  em.SendAirSupportInLevelTapped(1, "ready");
  em.SendAirSupportInLevelUsed(1);
  em.SendAirSupportInLevelRwUsed(1);
  em.SendAirSupportRwTimeResetTapped(1, 2);
  em.SendAirSupportRwTimeResetCompleted(1, 2);
  em.SendRateUsEvent(1, 5);
  em.SendIdleZoneEntered();
  em.SendIdleToMainLevel(12.5f);
  em.SendIdleNpcUpgrade("idle_speed_upgrade", 3, false);
  em.SendIdleNpcUpgrade("idle_speed_upgrade", 3, true);
  em.SendNpcUiOpened("Barrack");
  em.SendIdleEarnedTag(10);
  em.SendIdleEarnedMedal(10);
  em.SendIdleBuildingUpgrade("Bank", 2);
  // There are 24 calls above and each must write exactly one event. A new call in the list needs
  // this number raised with it.
  ASSERT_EQ(sink.events().size(), 24u);
  const auto rows = ReadAnalyticsDoc();
  for (const AnalyticsEvent& e : sink.events()) {
    SCOPED_TRACE(e.name);
    const DocEvent* row = FindDocEvent(rows, e.name, /*bare=*/true);
    ASSERT_NE(row, nullptr) << "add \"" << e.name << "\" to docs/analytics.md";
    // CheckParams describes the mismatch in text, so an empty string means the parameters agree
    // and a failure prints the difference.
    EXPECT_EQ(row->CheckParams(ParamNames(e)), "");
  }
}

TEST(AnalyticsCatalogue, EveryEventTheCodeNamesIsListedAndEveryListedOneIsRaised) {
  const auto rows = ReadAnalyticsDoc();
  const auto sources = Sources();
  // Log("name", ...) and LogEvent("name", ...) with the parameters written in the same statement.
  static const std::regex call(R"re((?:\bLog|\bLogEvent)\(\s*"([^"]+)"([^;]*);)re");
  // Finds the key in each {"key", value} pair. A key held in a variable has no quoted text at that
  // place and is not collected.
  static const std::regex param(R"re(\{\s*"([^"]+)"\s*,)re");
  int calls = 0;
  for (const auto& [path, text] : sources) {
    for (auto it = std::sregex_iterator(text.begin(), text.end(), call); it != std::sregex_iterator(); ++it) {
      const std::string name = (*it)[1];
      // The match stops at the first semicolon, so parameters added in a later statement are not
      // seen. The copy also keeps the text alive for the iterator below, which refers into it.
      const std::string rest = (*it)[2];
      SCOPED_TRACE(path.filename().string() + ": " + name);
      ++calls;
      // A name built in code ("Level_" + the number) matches its pattern row by its literal start.
      const DocEvent* row = nullptr;
      for (const auto& r : rows)
        if (r.isPattern() && !r.Prefix().empty() && r.Prefix() == name) row = &r;
      // The lookup by full name runs only if no pattern row matched, so a name such as "Level_" is
      // tied to its pattern first.
      if (!row) row = FindDocEvent(rows, name);
      ASSERT_NE(row, nullptr) << "the code raises \"" << name << "\"; add it to docs/analytics.md";
      std::set<std::string> sent;
      for (auto p = std::sregex_iterator(rest.begin(), rest.end(), param); p != std::sregex_iterator(); ++p)
        sent.insert((*p)[1]);
      // Checked in one direction: a parameter that is sent must be listed, while a listed one that
      // is not found here is accepted, as it may be added elsewhere.
      for (const auto& s : sent) EXPECT_TRUE(row->params.count(s)) << "parameter \"" << s << "\" is not listed";
    }
  }
  // Guards against the search expression no longer matching the way calls are written, which would
  // leave the loop above with nothing to check.
  EXPECT_GE(calls, 25);

  for (const DocEvent& r : rows) {
    SCOPED_TRACE(r.name);
    // A pattern row is searched by its fixed start, or by its fixed end when it begins with the
    // variable part.
    const std::string literal = r.isPattern() ? (r.Prefix().empty() ? r.Suffix() : r.Prefix()) : r.name;
    const std::string quoted = "\"" + literal + "\"";
    // The quoted text may stand anywhere in a source file, not just in a Log call, so names passed
    // through constants or helpers are found as well.
    const bool named = std::any_of(sources.begin(), sources.end(),
                                   [&](const auto& s) { return s.second.find(quoted) != std::string::npos; });
    EXPECT_TRUE(named) << "docs/analytics.md lists \"" << r.name << "\" but no source file names it";
  }
}

}  // namespace
}  // namespace hc::test
