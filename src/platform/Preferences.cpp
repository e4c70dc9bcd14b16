#include "platform/Preferences.h"

#include <sqlite3.h>

#include <filesystem>
#include <limits>
#include <system_error>

#include "platform/Log.h"

namespace hc {
namespace {

namespace fs = std::filesystem;

// The three kinds a row can hold; stored in the "kind" column next to the value.
enum Kind : int { kKindInt = 0, kKindFloat = 1, kKindString = 2 };

// The value column has no declared type, so SQLite keeps each value in the form it was bound. IF
// NOT EXISTS accepts a foreign table of the same name; the mismatch then shows when the columns
// are selected.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) WITHOUT ROWID";

std::string Quoted(const std::string& path) { return "\"" + path + "\""; }

bool Exists(const std::string& path) {
  std::error_code ec;
  // symlink_status does not follow links, so a dangling link still counts as an occupied name. A
  // lookup error counts as absent.
  return fs::exists(fs::symlink_status(path, ec));
}

// A file that SQLite cannot make sense of is corrupt; a store that is busy, full, read-only or
// out of memory is only unavailable right now and must be left exactly as it is.
bool IsCorruption(int rc, bool fileExisted) {
  // The low byte of an extended result code is its primary code: 267 & 0xff = 11, which is
  // SQLITE_CORRUPT.
  switch (rc & 0xff) {
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
    case SQLITE_FORMAT:
    case SQLITE_ERROR:  // a database whose prefs table is not ours
    case SQLITE_MISMATCH:
    case SQLITE_SCHEMA:
      return true;
    case SQLITE_CANTOPEN:
      return fileExisted;  // e.g. a folder in its place
    case SQLITE_IOERR:
      // Compared with the full code, because other I/O errors may pass; a short read means that
      // the file ends too early.
      return rc == SQLITE_IOERR_SHORT_READ;
    default:
      return false;
  }
}

struct Statement {
  sqlite3_stmt* stmt = nullptr;
  ~Statement() { Finalize(); }
  void Finalize() {
    sqlite3_finalize(stmt);
    stmt = nullptr;
  }
};

}  // namespace

Preferences::~Preferences() { CloseFile(); }

void Preferences::CloseFile() {
  // Statements go before their connection. Finalizing a null statement does nothing, so this also
  // works after a half-finished OpenFile.
  sqlite3_finalize(upsert_);
  sqlite3_finalize(erase_);
  upsert_ = erase_ = nullptr;
  if (db_) sqlite3_close_v2(db_);
  db_ = nullptr;
}

void Preferences::Close() {
  // The cached values stay readable after closing, but with no database a later Save writes
  // nothing.
  CloseFile();
  path_.clear();
}

bool Preferences::Open(const std::string& path) {
  Close();
  values_.clear();
  dirty_.clear();
  clearAll_ = false;
  saveFailureLogged_ = false;
  if (path.empty()) return false;
  path_ = path;

  std::map<std::string, Value> loaded;
  std::string error;
  const bool existed = Exists(path_);
  Failure failure = OpenFile(&loaded, existed, error);
  // A file whose rows could all be read but disagree (the same key twice) keeps what was read:
  // it goes into the fresh store, so the player loses nothing.
  std::map<std::string, Value> salvaged;
  if (failure == Failure::Damaged) {
    salvaged = std::move(loaded);
    failure = Failure::Corrupt;
  }
  if (failure == Failure::Corrupt) {
    CloseFile();
    const std::string aside = MoveAside();
    if (aside.empty()) {
      Log::Error("Preferences: " + Quoted(path_) + " is corrupt or unreadable (" + error +
                 ") and could not be moved aside; it is left untouched and preferences are kept in memory only");
      path_.clear();
      values_ = std::move(salvaged);
      return false;
    }
    Log::Error("Preferences: " + Quoted(path_) + " is corrupt or unreadable (" + error + "); moved it to " +
               Quoted(aside) + " and started a fresh store" +
               (salvaged.empty() ? "" : " with the " + std::to_string(salvaged.size()) + " preferences read from it"));
    loaded.clear();
    failure = OpenFile(&loaded, false, error);
    if (failure == Failure::None && !salvaged.empty()) {
      values_ = std::move(salvaged);
      for (const auto& [key, value] : values_) dirty_.insert(key);
      Save();
      return true;
    }
  }
  if (failure != Failure::None) {
    CloseFile();
    // A store that cannot be written (a read-only file or folder, a full disk) still holds the
    // player's progress: read what can be read, and save nothing this session.
    std::string readError;
    loaded.clear();
    if (existed && ReadOnly(&loaded, readError)) {
      Log::Error("Preferences: cannot write " + Quoted(path_) + " (" + error + "); read " +
                 std::to_string(loaded.size()) + " preferences from it, but nothing is saved this session");
      values_ = std::move(loaded);
    } else {
      Log::Warning("Preferences: cannot open " + Quoted(path_) + " (" + error +
                   "); preferences are kept in memory only this session");
    }
    path_.clear();
    return false;
  }
  values_ = std::move(loaded);
  return true;
}

bool Preferences::ReadOnly(std::map<std::string, Value>* loaded, std::string& error) {
  // Plainly first; then as an unchanging file, for a folder where not even SQLite's lock and
  // index files can be made.
  std::string uri = "file:";
  for (const char c : path_) {
    if (c == '%' || c == '?' || c == '#') {
      static const char* hex = "0123456789ABCDEF";
      uri += '%';
      uri += hex[(static_cast<unsigned char>(c) >> 4) & 15];
      uri += hex[static_cast<unsigned char>(c) & 15];
    } else {
      uri += c;
    }
  }
  for (const bool immutable : {false, true}) {
    sqlite3* db = nullptr;
    const std::string name = immutable ? uri + "?immutable=1" : path_;
    const int flags = SQLITE_OPEN_READONLY | (immutable ? SQLITE_OPEN_URI : 0);
    int rc = sqlite3_open_v2(name.c_str(), &db, flags, nullptr);
    if (rc == SQLITE_OK) {
      sqlite3_busy_timeout(db, 2000);
      int skipped = 0;
      rc = ReadRows(db, loaded, skipped);
      if (rc == SQLITE_DONE) {
        sqlite3_close_v2(db);
        return true;
      }
    }
    error = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    sqlite3_close_v2(db);
    loaded->clear();
  }
  return false;
}

int Preferences::ReadRows(sqlite3* db, std::map<std::string, Value>* loaded, int& skipped, int* twice) {
  Statement select;
  int rc = sqlite3_prepare_v2(db, "SELECT key, kind, value FROM prefs", -1, &select.stmt, nullptr);
  if (rc != SQLITE_OK) return rc;
  skipped = 0;
  while ((rc = sqlite3_step(select.stmt)) == SQLITE_ROW) {
    const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(select.stmt, 0));
    std::string key(keyText ? keyText : "", static_cast<size_t>(sqlite3_column_bytes(select.stmt, 0)));
    if (twice && loaded->count(key)) ++*twice;
    const int kind = sqlite3_column_int(select.stmt, 1);
    const int type = sqlite3_column_type(select.stmt, 2);
    if (kind == kKindInt && type == SQLITE_INTEGER) {
      const sqlite3_int64 v = sqlite3_column_int64(select.stmt, 2);
      if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) {
        ++skipped;
        continue;
      }
      (*loaded)[key] = static_cast<int>(v);
    } else if (kind == kKindFloat && (type == SQLITE_FLOAT || type == SQLITE_INTEGER)) {
      (*loaded)[key] = static_cast<float>(sqlite3_column_double(select.stmt, 2));
    } else if (kind == kKindFloat && type == SQLITE_NULL) {
      (*loaded)[key] = std::numeric_limits<float>::quiet_NaN();  // SQLite stores NaN as NULL
    } else if (kind == kKindString && (type == SQLITE_TEXT || type == SQLITE_BLOB)) {
      const void* data = sqlite3_column_blob(select.stmt, 2);
      const int size = sqlite3_column_bytes(select.stmt, 2);
      (*loaded)[key] = data ? std::string(static_cast<const char*>(data), static_cast<size_t>(size)) : std::string();
    } else {
      ++skipped;
    }
  }
  return rc;
}

Preferences::Failure Preferences::OpenFile(std::map<std::string, Value>* loaded, bool existed, std::string& error) {
  auto fail = [&](int rc) {
    error = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
    return IsCorruption(rc, existed) ? Failure::Corrupt : Failure::Unavailable;
  };
  int rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) return fail(rc);
  sqlite3_extended_result_codes(db_, 1);
  sqlite3_busy_timeout(db_, 2000);
  // Write-ahead log with full sync: a commit is on disk when Save returns, and a kill at any
  // point leaves either the old or the new state of the last transaction.
  if ((rc = sqlite3_exec(db_, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr)) != SQLITE_OK) return fail(rc);
  if ((rc = sqlite3_exec(db_, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr)) != SQLITE_OK) return fail(rc);
  {
    Statement check;
    // The full check: the quick one passes a table whose keys are out of order, where a save adds
    // a second copy of a key instead of replacing it.
    if ((rc = sqlite3_prepare_v2(db_, "PRAGMA integrity_check", -1, &check.stmt, nullptr)) != SQLITE_OK)
      return fail(rc);
    rc = sqlite3_step(check.stmt);
    if (rc != SQLITE_ROW) return fail(rc);
    const auto* first = reinterpret_cast<const char*>(sqlite3_column_text(check.stmt, 0));
    if (!first || std::string(first) != "ok") {
      // The check lists every bad page; one line with the first few is enough.
      std::string detail = first ? first : "no result";
      for (char& c : detail) c = c == '\n' ? ';' : c;
      if (detail.size() > 160) detail = detail.substr(0, 157) + "...";
      error = "integrity check failed: " + detail;
      // Rows that can still be read are kept: they go into the fresh store.
      std::map<std::string, Value> rows;
      int skipped = 0;
      check.Finalize();
      if (ReadRows(db_, &rows, skipped) == SQLITE_DONE && !rows.empty()) {
        *loaded = std::move(rows);
        return Failure::Damaged;
      }
      return Failure::Corrupt;
    }
  }
  if ((rc = sqlite3_exec(db_, kSchema, nullptr, nullptr, nullptr)) != SQLITE_OK) return fail(rc);

  int skipped = 0, twice = 0;
  rc = ReadRows(db_, loaded, skipped, &twice);
  if (rc != SQLITE_DONE) return fail(rc);
  if (twice > 0) {
    // A damaged index can hold a key twice; a save would then replace one copy and leave the other.
    error = std::to_string(twice) + (twice == 1 ? " key is" : " keys are") + " stored twice";
    return Failure::Damaged;
  }
  if (skipped > 0)
    Log::Warning("Preferences: " + Quoted(path_) + " has " + std::to_string(skipped) +
                 " entries of an unknown type or out of range; they were ignored");

  if ((rc = sqlite3_prepare_v2(db_, "INSERT OR REPLACE INTO prefs (key, kind, value) VALUES (?1, ?2, ?3)", -1, &upsert_,
                               nullptr)) != SQLITE_OK)
    return fail(rc);
  if ((rc = sqlite3_prepare_v2(db_, "DELETE FROM prefs WHERE key = ?1", -1, &erase_, nullptr)) != SQLITE_OK)
    return fail(rc);
  return Failure::None;
}

std::string Preferences::MoveAside() {
  std::error_code ec;
  std::string target;
  for (int n = 1; n < 10000; ++n) {
    target = path_ + ".corrupt-" + std::to_string(n);
    // The side files' names must be free too, as they are renamed to the same target below.
    if (!Exists(target) && !Exists(target + "-wal") && !Exists(target + "-journal")) break;
  }
  fs::rename(path_, target, ec);
  // The main file goes first: if it cannot be moved, nothing has been changed, and the empty
  // result says so.
  if (ec) return {};
  // The write-ahead log and rollback journal belong to the bad file: a fresh file next to them
  // would otherwise be "recovered" from them. The shared-memory index is rebuilt from the log.
  for (const char* suffix : {"-wal", "-journal"}) {
    if (Exists(path_ + suffix)) fs::rename(path_ + suffix, target + suffix, ec);
  }
  fs::remove(path_ + "-shm", ec);
  return target;
}

// Writes the pending changes as one transaction and leaves dirty_ and clearAll_ alone, so the
// caller can try again after a failure. Needs an open database.
Preferences::Failure Preferences::Write(std::string& error) {
  auto fail = [&](int rc) {
    // Read before the rollback, which would replace the message.
    error = sqlite3_errmsg(db_);
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    return IsCorruption(rc, true) ? Failure::Corrupt : Failure::Unavailable;
  };
  // IMMEDIATE takes the write lock at the start, so a busy store fails here. No transaction is
  // open then, which is why this branch does not roll back.
  int rc = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) {
    error = sqlite3_errmsg(db_);
    return IsCorruption(rc, true) ? Failure::Corrupt : Failure::Unavailable;
  }
  // Must run before the per-key writes: after DeleteAll and then SetInt("a", 1), the table is
  // emptied first and "a" is inserted into it.
  if (clearAll_ && (rc = sqlite3_exec(db_, "DELETE FROM prefs", nullptr, nullptr, nullptr)) != SQLITE_OK)
    return fail(rc);
  for (const std::string& key : dirty_) {
    auto it = values_.find(key);
    // A changed key that is no longer in the map was deleted.
    sqlite3_stmt* stmt = it == values_.end() ? erase_ : upsert_;
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    if (it != values_.end()) {
      if (const int* i = std::get_if<int>(&it->second)) {
        sqlite3_bind_int(stmt, 2, kKindInt);
        sqlite3_bind_int(stmt, 3, *i);
      } else if (const float* f = std::get_if<float>(&it->second)) {
        sqlite3_bind_int(stmt, 2, kKindFloat);
        // Every float fits a double exactly, so the cast back on loading gives the same value.
        sqlite3_bind_double(stmt, 3, static_cast<double>(*f));
      } else {
        const std::string& s = std::get<std::string>(it->second);
        sqlite3_bind_int(stmt, 2, kKindString);
        sqlite3_bind_text(stmt, 3, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
      }
    }
    rc = sqlite3_step(stmt);
    // Resetting at once keeps the statement from staying active into the COMMIT; rc already holds
    // the result.
    sqlite3_reset(stmt);
    if (rc != SQLITE_DONE) return fail(rc);
  }
  if ((rc = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr)) != SQLITE_OK) return fail(rc);
  return Failure::None;
}

bool Preferences::Save() {
  if (!db_) {
    // In memory: nothing to make durable.
    dirty_.clear();
    clearAll_ = false;
    return true;
  }
  if (!HasUnsavedChanges()) return true;
  std::string error;
  Failure failure = Write(error);
  if (failure == Failure::Corrupt) {
    // The file went bad under us. Keep it aside and write everything the cache holds (which is
    // every preference of this session) into a fresh file.
    CloseFile();
    const std::string aside = MoveAside();
    std::map<std::string, Value> unused;
    std::string openError;
    // The map read from the fresh file is thrown away, because the cache is what counts now.
    if (!aside.empty() && OpenFile(&unused, false, openError) == Failure::None) {
      Log::Error("Preferences: " + Quoted(path_) + " became corrupt (" + error + "); moved it to " + Quoted(aside) +
                 " and wrote the current preferences to a fresh store");
      // Keys deleted earlier may still be in dirty_; erasing them from the empty table does no
      // harm.
      for (const auto& [key, value] : values_) dirty_.insert(key);
      clearAll_ = false;
      // One retry only; if it fails, the general failure branch below reports it and keeps the
      // changes pending.
      failure = Write(error);
    } else {
      CloseFile();
      if (!aside.empty()) error += "; moved it to " + Quoted(aside);
      if (!openError.empty()) error += "; a fresh store failed too: " + openError;
      Log::Error("Preferences: " + Quoted(path_) + " became corrupt (" + error +
                 "); preferences are kept in memory only this session");
      // From here on db_ is null, so later saves take the in-memory branch and return true.
      path_.clear();
      saveFailureLogged_ = true;
      return false;
    }
  }
  if (failure != Failure::None) {
    // Only the first of a run of failures is logged; the next success resets the flag.
    if (!saveFailureLogged_)
      Log::Error("Preferences: could not save " + Quoted(path_) + " (" + error + "); will retry at the next save");
    saveFailureLogged_ = true;
    return false;
  }
  dirty_.clear();
  clearAll_ = false;
  if (saveFailureLogged_) Log::Info("Preferences: saved " + Quoted(path_) + " again");
  saveFailureLogged_ = false;
  return true;
}

bool Preferences::HasKey(const std::string& key) const { return values_.count(key) != 0; }

int Preferences::GetInt(const std::string& key, int fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  // The stored kind must match exactly: a key set with SetFloat to 2.0 gives the fallback here,
  // not 2. The other getters work the same way.
  if (const int* v = std::get_if<int>(&it->second)) return *v;
  return fallback;
}

float Preferences::GetFloat(const std::string& key, float fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  if (const float* v = std::get_if<float>(&it->second)) return *v;
  return fallback;
}

std::string Preferences::GetString(const std::string& key, const std::string& fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  if (const std::string* v = std::get_if<std::string>(&it->second)) return *v;
  return fallback;
}

void Preferences::Set(const std::string& key, Value value) {
  values_[key] = std::move(value);
  // Marked even when the value is unchanged, so the key is written again at the next save.
  dirty_.insert(key);
}

void Preferences::SetInt(const std::string& key, int value) { Set(key, value); }
void Preferences::SetFloat(const std::string& key, float value) { Set(key, value); }
void Preferences::SetString(const std::string& key, const std::string& value) { Set(key, value); }

void Preferences::DeleteKey(const std::string& key) {
  // Deleting an unknown key leaves nothing to save.
  if (values_.erase(key) != 0) dirty_.insert(key);
}

void Preferences::DeleteAll() {
  values_.clear();
  // Single pending changes are covered by the full delete; keys set afterwards are marked again
  // and survive it.
  dirty_.clear();
  clearAll_ = true;
}

}  // namespace hc
