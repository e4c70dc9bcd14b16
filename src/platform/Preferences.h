#pragma once
// The preference store: integer, float and string keys that survive quitting the game.
//
// Reads are served from an in-memory cache. Writes go to the cache and become durable only when
// Save() commits them to the SQLite file in one transaction, so a game that is killed at any
// instant loses at most the writes made since the last Save, never the file. A store that was
// never opened (or whose Open failed) works purely in memory; tests use it like that.
//
// The store is typed: a key holds an int, a float or a string, and asking for another type
// returns the fallback (GetInt on a key written with SetFloat returns the fallback, and so do
// GetFloat on an int key and GetString on either). Writing a key with another type replaces it.
//
// Main thread only.

#include <map>
#include <set>
#include <string>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

namespace hc {

class Preferences {
 public:
  Preferences() = default;
  ~Preferences();
  Preferences(const Preferences&) = delete;
  Preferences& operator=(const Preferences&) = delete;

  // Backs the store with the file at `path` (created when missing) and replaces the cache with
  // its contents; writes not saved before the call are dropped. A corrupt or unreadable file is
  // moved aside to "<path>.corrupt-<n>" (kept for inspection), logged, and a fresh file is
  // started. Returns false, with a log line, when no file could be used; the store then keeps
  // working in memory. A file that can be read but not written (read-only, a full disk) gives
  // its contents to the store, which then saves nothing this session (logged). An empty path
  // closes the file and keeps the store in memory.
  bool Open(const std::string& path);
  // Stops backing the store with its file. Unsaved writes stay in memory only.
  void Close();
  bool IsOpen() const { return db_ != nullptr; }
  const std::string& path() const { return path_; }

  bool HasKey(const std::string& key) const;
  int GetInt(const std::string& key, int fallback = 0) const;
  float GetFloat(const std::string& key, float fallback = 0.f) const;
  std::string GetString(const std::string& key, const std::string& fallback = "") const;
  void SetInt(const std::string& key, int value);
  void SetFloat(const std::string& key, float value);
  void SetString(const std::string& key, const std::string& value);
  void DeleteKey(const std::string& key);
  void DeleteAll();
  // Makes every write so far durable (one transaction). Returns false, with a log line, when the
  // file could not be written; the writes then stay pending and the next Save tries again.
  bool Save();
  // Writes made since the last successful Save.
  bool HasUnsavedChanges() const { return clearAll_ || !dirty_.empty(); }

 private:
  using Value = std::variant<int, float, std::string>;
  enum class Failure { None, Corrupt, Damaged, Unavailable };  // Damaged: readable, but inconsistent

  void Set(const std::string& key, Value value);
  Failure OpenFile(std::map<std::string, Value>* loaded, bool existed, std::string& error);
  Failure Write(std::string& error);
  // Reads the file without writing to it; false (with `error`) when even that fails.
  bool ReadOnly(std::map<std::string, Value>* loaded, std::string& error);
  // Steps the rows of the prefs table into `loaded`; SQLITE_DONE when all were read. Counts keys
  // met a second time into `twice` when given.
  static int ReadRows(sqlite3* db, std::map<std::string, Value>* loaded, int& skipped, int* twice = nullptr);
  // Renames the file (and its log) to "<path>.corrupt-<n>"; returns the new name, empty on failure.
  std::string MoveAside();
  void CloseFile();

  std::string path_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* erase_ = nullptr;
  std::map<std::string, Value> values_;
  std::set<std::string> dirty_;  // keys written or deleted since the last Save
  bool clearAll_ = false;        // DeleteAll since the last Save
  bool saveFailureLogged_ = false;
};

}  // namespace hc
