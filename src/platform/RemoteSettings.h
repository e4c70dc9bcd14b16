#pragma once
// The remote settings store: key to value, read from a JSON file holding one object.
//
// Get returns a key's text (numbers and booleans as their JSON text). GetInt and GetFloat accept
// numbers and numeric text ("12", "0.5"; surrounding spaces allowed); GetInt takes a float only
// when it is a whole number. GetBool accepts true/false, the texts "true"/"false" (any case) and
// the numbers or texts 1 and 0. Any other value is of the wrong type: the fallback is used and one
// log line names the key. A null value counts as absent. A missing or malformed file logs one
// line and leaves the store empty, so every value falls back to its built-in default.

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>

namespace hc {

class RemoteSettings {
 public:
  // A settings file is a few kilobytes; anything far larger, or nested deeper than any setting
  // needs, is refused whole (one log line) before it is parsed.
  static constexpr size_t kMaxBytes = 1 << 20;
  static constexpr size_t kMaxDepth = 32;

  // Replaces the store with the file's object. False, with a log line, when the file is missing,
  // a folder, unreadable, too large, too deeply nested, not valid JSON (or holds a number past a
  // double's range) or not an object; the store is then empty. Never throws.
  bool LoadFile(const std::string& path);
  // As LoadFile, from text; `sourceName` names it in log lines.
  bool LoadText(const std::string& json, const std::string& sourceName);
  void Clear();

  // Keys are looked up without a copy: reading a setting every frame takes no allocation.
  bool Has(std::string_view key) const;
  std::string Get(std::string_view key, const std::string& fallback) const;
  int GetInt(std::string_view key, int fallback) const;
  float GetFloat(std::string_view key, float fallback) const;
  bool GetBool(std::string_view key, bool fallback) const;

  size_t size() const { return values_.size(); }
  const std::string& source() const { return source_; }

 private:
  struct Value {
    enum class Kind { Text, Integer, Real, Boolean, Structured } kind = Kind::Text;
    std::string text;  // the text itself, or the JSON text of a number, boolean, array or object
    int64_t integer = 0;
    double real = 0;
    bool boolean = false;
  };
  const Value* Find(std::string_view key) const;
  void WrongType(std::string_view key, const Value& value, const char* wanted, const std::string& fallback) const;

  std::map<std::string, Value, std::less<>> values_;
  std::string source_;
  mutable std::set<std::string> reported_;  // key + wanted type, so each bad value logs once
};

}  // namespace hc
