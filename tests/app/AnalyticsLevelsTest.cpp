// A headless play of levels 1-3 writes every event docs/analytics.md says those levels raise, with
// the listed parameters, and nothing the document does not list.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>

#include "app/lib/Options.h"
#include "app/lib/Runner.h"
#include "core/LaunchOptions.h"
#include "support/AnalyticsDoc.h"
#include "support/TempDir.h"

namespace hc::test {
namespace {

namespace fs = std::filesystem;

TEST(AnalyticsLevels, LevelsOneToThreeWriteTheirListedEvents) {
  // A folder of its own: other builds on the machine run this test at the same time.
  const TempDir dir("headcount-analytics-levels");
  const fs::path data = dir.path;
  for (int level = 1; level <= 3; ++level) {
    app::AppOptions o;
    o.headless = true;
    o.level = level;
    o.untilEnd = true;
    o.maxSeconds = 300;
    o.bot = true;
    o.dataDir = data.string();
    std::string error;
    const nlohmann::json summary = app::RunHeadless(o, &error);
    ASSERT_FALSE(summary.is_null()) << error;
    EXPECT_EQ(summary.value("result", ""), "won") << "level " << level;
  }
  LaunchOptions::Get().level = 0;

  std::map<std::string, std::vector<std::set<std::string>>> written;
  std::ifstream in(data / "analytics.jsonl");
  for (std::string line; std::getline(in, line);) {
    const auto j = nlohmann::json::parse(line, nullptr, false);
    ASSERT_FALSE(j.is_discarded()) << line;
    std::set<std::string> params;
    const nlohmann::json fields = j.value("params", nlohmann::json::object());
    for (const auto& [k, v] : fields.items()) params.insert(k);
    written[j.value("event", "")].push_back(params);
  }
  ASSERT_FALSE(written.empty());

  const auto rows = ReadAnalyticsDoc();
  for (const auto& [name, sets] : written) {
    SCOPED_TRACE(name);
    const DocEvent* row = FindDocEvent(rows, name);
    ASSERT_NE(row, nullptr) << "written but not in docs/analytics.md";
    for (const auto& s : sets) EXPECT_EQ(row->CheckParams(s), "");
  }
  for (const DocEvent& r : rows) {
    if (!r.inLevels) continue;
    const bool seen = std::any_of(written.begin(), written.end(), [&](const auto& w) { return r.Matches(w.first); });
    EXPECT_TRUE(seen) << "docs/analytics.md says levels 1-3 raise \"" << r.name << "\"";
  }
  EXPECT_EQ(written["level_started"].size(), 3u);
  EXPECT_EQ(written["level_completed"].size(), 3u);
}

}  // namespace
}  // namespace hc::test
