#pragma once
// Culture-invariant parsing of the texts that tuning values arrive in ("*" lists, "," lists,
// "a-b" ranges). Every parser rejects trailing garbage instead of reading a prefix.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace hc::TextParse {

std::string_view Trim(std::string_view text);
// Split at every separator; "" gives one empty entry, "a*" gives "a" and "".
std::vector<std::string> Split(std::string_view text, char separator);
// Entry `index` of what Split would give, or its last entry when there are fewer; read in place.
std::string_view Entry(std::string_view text, char separator, size_t index);
std::optional<int> Int(std::string_view text);
// Decimal or exponent notation, with "." as the decimal point.
std::optional<float> Float(std::string_view text);
// "true"/"false" in any case, or "1"/"0".
std::optional<bool> Bool(std::string_view text);
// "a-b": two integers joined by "-".
std::optional<std::pair<int, int>> Range(std::string_view text);

}  // namespace hc::TextParse
