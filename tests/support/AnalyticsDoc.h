#pragma once
// Reads the event tables of docs/analytics.md: one row per event (or per pair of names), its
// parameters (all sent, or one of an "or" group) and whether levels 1-3 raise it.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace hc::test {

struct DocEvent {
  std::string name;                // as written; "<...>" stands for any text
  std::set<std::string> params;    // every name the row allows
  std::set<std::string> required;  // the ones outside an "or" group
  bool inLevels = false;
  bool isPattern() const { return name.find('<') != std::string::npos; }
  bool Matches(const std::string& event) const {
    if (!isPattern()) return event == name;
    const std::regex re(std::regex_replace(name, std::regex("<[^>]*>"), ".+"));
    return std::regex_match(event, re);
  }
  // The literal text before the first "<" and after the last ">" (what the code must spell out).
  std::string Prefix() const { return name.substr(0, name.find('<')); }
  std::string Suffix() const { return name.substr(name.rfind('>') + 1); }
  // What is wrong with an event of these parameters ("" when nothing).
  std::string CheckParams(const std::set<std::string>& sent) const {
    for (const auto& p : sent)
      if (!params.count(p)) return "parameter \"" + p + "\" is not listed for \"" + name + "\"";
    for (const auto& p : required)
      if (!sent.count(p)) return "parameter \"" + p + "\" of \"" + name + "\" is missing";
    return "";
  }
};

inline std::filesystem::path SourceRoot() {
  const char* dir = std::getenv("HC_SOURCE_DIR");
  return dir ? std::filesystem::path(dir) : std::filesystem::current_path();
}

inline std::vector<std::string> Quoted(const std::string& text) {
  std::vector<std::string> out;
  static const std::regex q("\"([^\"]*)\"");
  for (auto it = std::sregex_iterator(text.begin(), text.end(), q); it != std::sregex_iterator(); ++it)
    out.push_back((*it)[1]);
  return out;
}

inline std::vector<DocEvent> ReadAnalyticsDoc() {
  std::ifstream in(SourceRoot() / "docs" / "analytics.md");
  std::vector<DocEvent> rows;
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("| \"", 0) != 0) continue;
    std::vector<std::string> cells;
    std::stringstream ss(line.substr(1));
    for (std::string cell; std::getline(ss, cell, '|');) cells.push_back(cell);
    if (cells.size() < 4) continue;
    DocEvent base;
    const std::string& paramCell = cells[1];
    std::stringstream groups(paramCell);
    for (std::string group; std::getline(groups, group, ',');) {
      const auto names = Quoted(group);
      const bool alternative = group.find(" or ") != std::string::npos;
      for (const auto& n : names) {
        base.params.insert(n);
        if (!alternative) base.required.insert(n);
      }
    }
    base.inLevels = cells[3].find("yes") != std::string::npos;
    for (const auto& name : Quoted(cells[0])) {
      DocEvent e = base;
      e.name = name;
      rows.push_back(e);
    }
  }
  return rows;
}

// The row of an event. A row that is all placeholder ("<stand event>": the name comes from data)
// matches only when `bare` is set, so an unlisted name in the code is not taken for it.
inline const DocEvent* FindDocEvent(const std::vector<DocEvent>& rows, const std::string& event, bool bare = false) {
  for (const auto& r : rows)
    if (!r.isPattern() && r.Matches(event)) return &r;
  // Of the patterns, the one that spells out most of the name ("Level_<n>" before "<stand event>").
  const DocEvent* best = nullptr;
  for (const auto& r : rows)
    if (r.isPattern() && r.Matches(event) && (bare || !(r.Prefix() + r.Suffix()).empty()) &&
        (!best || r.Prefix().size() + r.Suffix().size() > best->Prefix().size() + best->Suffix().size()))
      best = &r;
  return best;
}

}  // namespace hc::test
