/*
 * Turns text into numbers, flags and pieces without throwing on bad input: the value parsers trim
 * first and return nullopt on failure. Range builds on Int, and Int and Float share the same
 * from_chars pattern. Trim and Entry return views into the caller's text, so that text must
 * outlive the result.
 */
#include "core/TextParse.h"

#include <cctype>
#include <charconv>
#include <cmath>

namespace hc::TextParse {

std::string_view Trim(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  return text;
}

std::vector<std::string> Split(std::string_view text, char separator) {
  std::vector<std::string> out;
  size_t start = 0;
  for (;;) {
    const size_t at = text.find(separator, start);
    if (at == std::string_view::npos) {
      // The rest after the last separator is an entry too, even when empty, so the result has at
      // least one element.
      out.emplace_back(text.substr(start));
      return out;
    }
    out.emplace_back(text.substr(start, at - start));
    start = at + 1;
  }
}

std::string_view Entry(std::string_view text, char separator, size_t index) {
  size_t start = 0;
  for (size_t i = 0;; ++i) {
    const size_t at = text.find(separator, start);
    // Stops at the wanted entry or at the last one: "a*b" with index 5 gives "b".
    if (at == std::string_view::npos || i == index)
      return text.substr(start, at == std::string_view::npos ? at : at - start);
    start = at + 1;
  }
}

std::optional<int> Int(std::string_view text) {
  text = Trim(text);
  // from_chars accepts a leading minus but no plus, so the plus is dropped here.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  int v = 0;
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  // Fails on overflow, as with "3000000000" in a 32-bit int, and on leftovers, as with "12x".
  if (ec != std::errc() || ptr != text.data() + text.size()) return std::nullopt;
  return v;
}

std::optional<float> Float(std::string_view text) {
  text = Trim(text);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  float v = 0.f;
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  // from_chars also reads "inf" and "nan"; isfinite turns those away.
  if (ec != std::errc() || ptr != text.data() + text.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

std::optional<bool> Bool(std::string_view text) {
  text = Trim(text);
  std::string lower;
  for (char c : text) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (lower == "true" || lower == "1") return true;
  if (lower == "false" || lower == "0") return false;
  return std::nullopt;
}

std::optional<std::pair<int, int>> Range(std::string_view text) {
  text = Trim(text);
  // The separator is the first "-" after the first character, so "-3-5" reads as -3 and 5.
  const size_t cut = text.find('-', 1);
  if (text.empty() || cut == std::string_view::npos) return std::nullopt;
  auto a = Int(text.substr(0, cut));
  // Int trims both halves, so "3 - 8" gives 3 and 8. The order is not checked: "8-3" gives 8 and
  // 3.
  auto b = Int(text.substr(cut + 1));
  if (!a || !b) return std::nullopt;
  return std::make_pair(*a, *b);
}

}  // namespace hc::TextParse
