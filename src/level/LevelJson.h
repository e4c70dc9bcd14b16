#pragma once
// Reading and writing level records as JSON. Keys are the record field names; absent per-item
// records are null; vectors are {x,y,z}, rotations {x,y,z,w}, enumerations integers.
//
// Bad input never throws: a text that is not a level (not JSON, not an object, a missing or
// mistyped level field) gives no level and one log line naming the source; an item with a missing
// or mistyped field, or a value out of range, is dropped with one log line naming the source, the
// item and the key.

#include <optional>
#include <string>
#include <string_view>

#include "level/LevelData.h"

namespace hc {

struct LevelReadResult {
  std::optional<NewLevelData> level;  // empty when the text is not a level
  int itemsRejected = 0;              // items dropped for bad fields
  std::string problem;                // why there is no level ("cannot be read: ...", "not valid JSON")
};

// A level record is some tens of kilobytes; a file far larger is refused before it is read.
inline constexpr size_t kMaxLevelFileBytes = 8u << 20;

LevelReadResult ParseLevelJson(std::string_view text, const std::string& source);
LevelReadResult ReadLevelFile(const std::string& path);

// Stable text: two-space indentation, keys in field order, a final newline.
std::string LevelToJson(const NewLevelData& level);
// Atomic: written to a temporary file beside `path`, then renamed over it. False (logged, the
// reason in `why`) when it cannot be written; an old file at `path` is then untouched.
bool WriteLevelFile(const std::string& path, const NewLevelData& level, std::string* why = nullptr);

}  // namespace hc
