/*
 * Loads named settings from a JSON file and hands them out as text, int, float or bool, with the
 * caller's fallback wherever the stored value does not suit. LoadFile only obtains the bytes and
 * passes them to LoadText, which checks size and nesting, parses, and turns each top-level item
 * into a Value holding its text and, where it has one, its number or boolean. The getters look a
 * key up with Find, convert by the stored kind, and end in WrongType when no conversion fits. Both
 * loaders clear the store before anything else, so a load that fails leaves no values from the one
 * before.
 */
#include "platform/RemoteSettings.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/Log.h"

namespace hc {
namespace {

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// True only when the whole trimmed text is one integer that fits 64 bits: "12" passes, while
// "12.5" stops at the point and fails. On failure out may already hold the leading digits, so use
// it only after a true result.
bool ParseInteger(std::string_view s, int64_t& out) {
  s = Trim(s);
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return !s.empty() && ec == std::errc() && end == s.data() + s.size();
}

bool ParseReal(std::string_view s, double& out) {
  s = Trim(s);
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  // from_chars also reads "inf" and "nan", hence the finite check.
  return !s.empty() && ec == std::errc() && end == s.data() + s.size() && std::isfinite(out);
}

bool WholeInt(double r, int& out) {
  if (!std::isfinite(r) || std::floor(r) != r) return false;
  // The range is checked before the cast because converting a double outside int's range is
  // undefined behaviour. Both limits are exact as doubles, so the comparison does not round.
  if (r < static_cast<double>(std::numeric_limits<int>::min()) ||
      r > static_cast<double>(std::numeric_limits<int>::max()))
    return false;
  out = static_cast<int>(r);
  return true;
}

bool FitsInt(int64_t v) { return v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max(); }

bool FitsFloat(double r) { return std::isfinite(r) && std::fabs(r) <= std::numeric_limits<float>::max(); }

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return out;
}

// Counts bytes: 60 stay as they are, while 61 become 57 plus the three dots, so the result is at
// most 60.
std::string Shorten(const std::string& s) { return s.size() <= 60 ? s : s.substr(0, 57) + "..."; }

// Line and column (both from 1) of the character at `byte` (from 1, as the parser counts it).
void LineColumn(const std::string& text, size_t byte, size_t& line, size_t& column) {
  line = 1;
  column = 1;
  const size_t end = std::min(byte > 0 ? byte - 1 : 0, text.size());
  for (size_t i = 0; i < end; ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
}

// Deepest nesting of arrays and objects in a JSON text (brackets inside strings do not count).
// Stops counting once past `limit`, so a long text of openers costs no more than a short one.
size_t NestingDepth(std::string_view text, size_t limit) {
  size_t depth = 0, deepest = 0;
  bool inString = false, escaped = false;
  for (char c : text) {
    if (inString) {
      if (escaped)
        escaped = false;
      else if (c == '\\')
        escaped = true;
      else if (c == '"')
        inString = false;
      continue;
    }
    if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      deepest = std::max(deepest, ++depth);
      if (deepest > limit) return deepest;
    } else if ((c == ']' || c == '}') && depth > 0) {
      --depth;
    }
  }
  return deepest;
}

}  // namespace

void RemoteSettings::Clear() {
  values_.clear();
  // Forgetting what was reported lets a bad value in the next file be logged again.
  reported_.clear();
  source_.clear();
}

bool RemoteSettings::LoadFile(const std::string& path) {
  Clear();
  source_ = path;
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) {
    Log::Error("Remote settings: \"" + path + "\" is a folder, not a settings file; using built-in defaults");
    return false;
  }
  const uintmax_t bytes = std::filesystem::file_size(path, ec);
  // The size counts only when the query succeeded. For a missing file it fails, and the open below
  // then logs the single line.
  if (!ec && bytes > kMaxBytes) {
    Log::Error("Remote settings: \"" + path + "\" holds " + std::to_string(bytes) + " bytes, more than the " +
               std::to_string(kMaxBytes) + " a settings file may hold; using built-in defaults");
    return false;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    Log::Warning("Remote settings: cannot read \"" + path + "\" (missing or unreadable); using built-in defaults");
    return false;
  }
  // Read at most one byte past the cap: a file that grew after the size check is still refused.
  std::string text(kMaxBytes + 1, '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  // A file shorter than the buffer ends the read with eof and fail set, which is normal. gcount
  // tells how much arrived, and only bad() marks a real read error.
  text.resize(static_cast<size_t>(in.gcount()));
  if (in.bad()) {
    Log::Warning("Remote settings: cannot read \"" + path + "\"; using built-in defaults");
    return false;
  }
  return LoadText(text, path);
}

bool RemoteSettings::LoadText(const std::string& json, const std::string& sourceName) {
  Clear();
  source_ = sourceName;
  if (json.size() > kMaxBytes) {
    Log::Error("Remote settings: \"" + sourceName + "\" holds more than the " + std::to_string(kMaxBytes) +
               " bytes a settings file may hold; using built-in defaults");
    return false;
  }
  // The count stops at kMaxDepth + 1, which is enough to tell that the limit was passed.
  if (NestingDepth(json, kMaxDepth) > kMaxDepth) {
    Log::Error("Remote settings: \"" + sourceName + "\" nests arrays or objects more than " +
               std::to_string(kMaxDepth) + " deep; using built-in defaults");
    return false;
  }
  nlohmann::json root;
  try {
    root = nlohmann::json::parse(json);
  } catch (const nlohmann::json::parse_error& e) {
    size_t line = 0, column = 0;
    LineColumn(json, e.byte, line, column);
    // The parser's own text repeats the position; keep only what went wrong.
    std::string what = e.what();
    const size_t at = what.find("column ");
    const size_t colon = at == std::string::npos ? std::string::npos : what.find(": ", at);
    if (colon != std::string::npos) what = what.substr(colon + 2);
    Log::Error("Remote settings: \"" + sourceName + "\" is not valid JSON at line " + std::to_string(line) +
               ", column " + std::to_string(column) + " (byte " + std::to_string(e.byte) + "): " + what +
               "; using built-in defaults");
    return false;
  } catch (const nlohmann::json::exception& e) {
    // A number past the range of a double, and whatever else the parser refuses after reading it.
    std::string what = e.what();
    const size_t bracket = what.find("] ");
    if (bracket != std::string::npos) what = what.substr(bracket + 2);
    Log::Error("Remote settings: \"" + sourceName + "\" cannot be read: " + what + "; using built-in defaults");
    return false;
  }
  if (!root.is_object()) {
    Log::Error("Remote settings: \"" + sourceName + "\" holds a JSON " + root.type_name() +
               ", not an object of keys; using built-in defaults");
    return false;
  }
  for (const auto& [key, item] : root.items()) {
    Value v;
    switch (item.type()) {
      case nlohmann::json::value_t::null:
        // Skips the store below, so Find does not see the key and the getters return the fallback
        // without a warning.
        continue;  // no value
      case nlohmann::json::value_t::string:
        v.kind = Value::Kind::Text;
        v.text = item.get<std::string>();
        break;
      case nlohmann::json::value_t::boolean:
        v.kind = Value::Kind::Boolean;
        v.boolean = item.get<bool>();
        v.text = v.boolean ? "true" : "false";
        break;
      // The parser uses this type for negative numbers; those without a minus sign arrive as
      // number_unsigned.
      case nlohmann::json::value_t::number_integer:
        v.kind = Value::Kind::Integer;
        v.integer = item.get<int64_t>();
        // Integers fill real as well, so GetFloat can read the same field for both number kinds.
        v.real = static_cast<double>(v.integer);
        v.text = item.dump();
        break;
      case nlohmann::json::value_t::number_unsigned: {
        const uint64_t u = item.get<uint64_t>();
        if (u <= static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) {
          v.kind = Value::Kind::Integer;
          v.integer = static_cast<int64_t>(u);
        } else {
          // Above the int64_t maximum, as with 9223372036854775808, the number is kept as a
          // double, while text still holds every digit.
          v.kind = Value::Kind::Real;
        }
        v.real = static_cast<double>(u);
        v.text = item.dump();
        break;
      }
      case nlohmann::json::value_t::number_float:
        v.kind = Value::Kind::Real;
        v.real = item.get<double>();
        v.text = item.dump();
        break;
      default:
        v.kind = Value::Kind::Structured;
        v.text = item.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        break;
    }
    values_[key] = std::move(v);
  }
  return true;
}

// The pointer lasts only until the next load or Clear, which empties the map.
const RemoteSettings::Value* RemoteSettings::Find(std::string_view key) const {
  auto it = values_.find(key);
  return it == values_.end() ? nullptr : &it->second;
}

void RemoteSettings::WrongType(std::string_view key, const Value& value, const char* wanted,
                               const std::string& fallback) const {
  // The pair of key and wanted type is the unit: one bad value read as an integer and as a boolean
  // logs once for each, however often it is read.
  if (!reported_.insert(std::string(key) + '\n' + wanted).second) return;
  const std::string shown = value.kind == Value::Kind::Text ? "\"" + Shorten(value.text) + "\"" : Shorten(value.text);
  Log::Warning("Remote settings: \"" + std::string(key) + "\" in \"" + source_ + "\" holds " + shown + ", not " +
               wanted + "; using the default " + fallback);
}

// True for a value of any kind, so a typed getter may still return its fallback for this key.
bool RemoteSettings::Has(std::string_view key) const { return Find(key) != nullptr; }

std::string RemoteSettings::Get(std::string_view key, const std::string& fallback) const {
  const Value* v = Find(key);
  if (!v) return fallback;
  if (v->kind == Value::Kind::Structured) {
    WrongType(key, *v, "a text, number or boolean", "\"" + fallback + "\"");
    return fallback;
  }
  return v->text;
}

int RemoteSettings::GetInt(std::string_view key, int fallback) const {
  const Value* v = Find(key);
  if (!v) return fallback;
  int out = 0;
  int64_t i = 0;
  double r = 0;
  switch (v->kind) {
    case Value::Kind::Integer:
      if (FitsInt(v->integer)) return static_cast<int>(v->integer);
      break;
    case Value::Kind::Real:
      if (WholeInt(v->real, out)) return out;
      break;
    case Value::Kind::Text:
      if (ParseInteger(v->text, i)) {
        if (FitsInt(i)) return static_cast<int>(i);
      } else if (ParseReal(v->text, r) && WholeInt(r, out)) {
        return out;
      }
      break;
    default:
      break;
  }
  WrongType(key, *v, "an integer", std::to_string(fallback));
  return fallback;
}

float RemoteSettings::GetFloat(std::string_view key, float fallback) const {
  const Value* v = Find(key);
  if (!v) return fallback;
  double r = 0;
  switch (v->kind) {
    case Value::Kind::Integer:
    case Value::Kind::Real:
      // A number too large for a float, such as 1e39, is reported instead of being converted.
      if (FitsFloat(v->real)) return static_cast<float>(v->real);
      break;
    case Value::Kind::Text:
      if (ParseReal(v->text, r) && FitsFloat(r)) return static_cast<float>(r);
      break;
    default:
      break;
  }
  std::ostringstream text;
  // The stream prints 0.5 as "0.5", where std::to_string would give "0.500000".
  text << fallback;
  WrongType(key, *v, "a number", text.str());
  return fallback;
}

bool RemoteSettings::GetBool(std::string_view key, bool fallback) const {
  const Value* v = Find(key);
  if (!v) return fallback;
  switch (v->kind) {
    case Value::Kind::Boolean:
      return v->boolean;
    case Value::Kind::Integer:
      if (v->integer == 0 || v->integer == 1) return v->integer == 1;
      break;
    case Value::Kind::Text: {
      const std::string t = Lower(Trim(v->text));
      if (t == "true" || t == "1") return true;
      if (t == "false" || t == "0") return false;
      break;
    }
    // Real numbers end here too, so 1.0 is not taken as true although the integer 1 is.
    default:
      break;
  }
  WrongType(key, *v, "a boolean", fallback ? "true" : "false");
  return fallback;
}

}  // namespace hc
