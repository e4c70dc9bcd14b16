#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <mutex>
#include <string>
#include <vector>

#include "platform/Log.h"
#include "platform/Preferences.h"
#include "support/TempDir.h"

namespace hc {
namespace {

namespace fs = std::filesystem;
using test::LogCapture;
using test::TempDir;

// Reads in binary so that bytes compare exactly; a file that cannot be opened gives an empty
// string.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The default mode replaces the whole content, which the tests rely on when they overwrite a store
// with junk.
void WriteAll(const std::string& path, const std::string& bytes, std::ios::openmode mode = std::ios::trunc) {
  std::ofstream out(path, std::ios::binary | mode);
  out << bytes;
}

// Keys that would break a store that pasted them into SQL, or that cut strings at a NUL.
const std::vector<std::string> kAwkwardKeys = {
    "plain",       "it's",      "say \"hi\"", "'; DROP TABLE prefs; --",      "",
    "with space",  "percent%_", "ünïcödé",    std::string("nul\0inside", 10), "?1",
    "x' OR '1'='1"};

TEST(Preferences, RoundTripsEveryTypeThroughTheFile) {
  TempDir dir;
  const std::string path = dir.File("prefs.sqlite");
  // The explicit length of 5 keeps the NUL and what follows it: a, NUL, b and the two quotes.
  // Without it the string would end after the a.
  const std::string nulText("a\0b'\"", 5);
  {
    // This object goes out of scope before the file is opened again, so the checks below cannot be
    // answered from its cache.
    Preferences prefs;
    ASSERT_TRUE(prefs.Open(path));
    EXPECT_TRUE(prefs.IsOpen());
    prefs.SetInt("GoldCounter", 1250);
    prefs.SetInt("min", std::numeric_limits<int>::min());
    prefs.SetInt("max", std::numeric_limits<int>::max());
    prefs.SetFloat("upwardDistance", 15.25f);
    // Below the smallest normal float, about 1.18e-38, so this is a subnormal that must not be
    // flushed to zero. The third on the next line would show up any rounding through short decimal
    // text.
    prefs.SetFloat("tiny", 1e-38f);
    prefs.SetFloat("third", 1.f / 3.f);
    prefs.SetFloat("inf", std::numeric_limits<float>::infinity());
    // SQLite turns a NaN bound as a double into NULL, so this value needs care from the store. It
    // is read back with a fallback of 1, which tells a kept NaN from a lost one.
    prefs.SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
    prefs.SetString("CleanedBushes", "3,7,12");
    prefs.SetString("empty", "");
    prefs.SetString("binary", nulText);
    for (size_t i = 0; i < kAwkwardKeys.size(); ++i) prefs.SetString(kAwkwardKeys[i], "value " + std::to_string(i));
    EXPECT_TRUE(prefs.HasUnsavedChanges());
    ASSERT_TRUE(prefs.Save());
    EXPECT_FALSE(prefs.HasUnsavedChanges());
  }
  Preferences prefs;
  ASSERT_TRUE(prefs.Open(path));
  EXPECT_EQ(prefs.GetInt("GoldCounter"), 1250);
  EXPECT_EQ(prefs.GetInt("min"), std::numeric_limits<int>::min());
  EXPECT_EQ(prefs.GetInt("max"), std::numeric_limits<int>::max());
  EXPECT_EQ(prefs.GetFloat("upwardDistance"), 15.25f);
  EXPECT_EQ(prefs.GetFloat("tiny"), 1e-38f);
  EXPECT_EQ(prefs.GetFloat("third"), 1.f / 3.f);
  EXPECT_EQ(prefs.GetFloat("inf"), std::numeric_limits<float>::infinity());
  EXPECT_TRUE(std::isnan(prefs.GetFloat("nan", 1.f)));
  EXPECT_EQ(prefs.GetString("CleanedBushes"), "3,7,12");
  // An empty text is a value, not an absent key: HasKey is true and the fallback is not used.
  EXPECT_TRUE(prefs.HasKey("empty"));
  EXPECT_EQ(prefs.GetString("empty", "fallback"), "");
  EXPECT_EQ(prefs.GetString("binary"), nulText);
  for (size_t i = 0; i < kAwkwardKeys.size(); ++i)
    EXPECT_EQ(prefs.GetString(kAwkwardKeys[i]), "value " + std::to_string(i)) << "key " << kAwkwardKeys[i];
  EXPECT_FALSE(prefs.HasKey("nul"));  // the key with a NUL was not cut short
  EXPECT_FALSE(prefs.HasUnsavedChanges());
}

TEST(Preferences, ReadsAreTypedAndFallBack) {
  TempDir dir;
  // The same reads run without a file and with one, since the typing rules must not depend on
  // where the values are kept.
  for (bool onFile : {false, true}) {
    SCOPED_TRACE(onFile ? "file" : "memory");
    Preferences prefs;
    if (onFile) {
      ASSERT_TRUE(prefs.Open(dir.File("typed.sqlite")));
    }
    prefs.SetInt("i", 4);
    prefs.SetFloat("f", 2.5f);
    prefs.SetString("s", "12");
    struct Case {
      const char* key;
      int asInt;
      float asFloat;
      std::string asString;
    };
    // A value answers only the getter of the type it was set with. Even the int 4 is not converted
    // for GetFloat, which returns the fallback -1.
    const Case cases[] = {
        {"i", 4, -1.f, "fb"},
        {"f", -1, 2.5f, "fb"},
        {"s", -1, -1.f, "12"},  // a numeric text is still a text
        {"missing", -1, -1.f, "fb"},
    };
    for (const Case& c : cases) {
      EXPECT_EQ(prefs.GetInt(c.key, -1), c.asInt) << c.key;
      EXPECT_EQ(prefs.GetFloat(c.key, -1.f), c.asFloat) << c.key;
      EXPECT_EQ(prefs.GetString(c.key, "fb"), c.asString) << c.key;
    }
    // Writing another type replaces the key, and the new type is what survives.
    prefs.SetString("i", "now text");
    EXPECT_EQ(prefs.GetInt("i", -1), -1);
    EXPECT_TRUE(prefs.Save());
    if (onFile) {
      // A second object reads the file while the first is still open, which shows that the old int
      // row is gone from the file and not just hidden by the cache.
      Preferences again;
      ASSERT_TRUE(again.Open(dir.File("typed.sqlite")));
      EXPECT_EQ(again.GetString("i"), "now text");
      EXPECT_EQ(again.GetInt("i", -1), -1);
    }
  }
}

TEST(Preferences, DeletesReachTheFileOnlyWhenSaved) {
  TempDir dir;
  const std::string path = dir.File("prefs.sqlite");
  // Each call opens a new object on the same file, so it sees the saved state and not the cache of
  // prefs. EXPECT is used because ASSERT cannot return from a lambda that yields a value.
  auto reopened = [&] {
    auto p = std::make_unique<Preferences>();
    EXPECT_TRUE(p->Open(path));
    return p;
  };
  Preferences prefs;
  ASSERT_TRUE(prefs.Open(path));
  prefs.SetInt("a", 1);
  prefs.SetInt("b", 2);
  prefs.SetInt("c", 3);
  ASSERT_TRUE(prefs.Save());

  prefs.DeleteKey("a");
  EXPECT_FALSE(prefs.HasKey("a"));
  EXPECT_TRUE(reopened()->HasKey("a"));  // not saved yet
  ASSERT_TRUE(prefs.Save());
  EXPECT_FALSE(reopened()->HasKey("a"));
  EXPECT_TRUE(reopened()->HasKey("b"));

  // DeleteAll, then a write before the save: only the new key remains.
  prefs.DeleteAll();
  // The order matters: the pending clear must come before this write when saved, or "d" would be
  // wiped along with the rest. Until then the file still holds b = 2.
  prefs.SetInt("d", 4);
  EXPECT_EQ(reopened()->GetInt("b"), 2);
  ASSERT_TRUE(prefs.Save());
  auto after = reopened();
  EXPECT_FALSE(after->HasKey("b"));
  EXPECT_FALSE(after->HasKey("c"));
  EXPECT_EQ(after->GetInt("d"), 4);

  // A key set and deleted between two saves leaves nothing behind.
  prefs.SetInt("e", 5);
  // The key was never in the file, so the save has to cope with deleting a row that does not
  // exist.
  prefs.DeleteKey("e");
  ASSERT_TRUE(prefs.Save());
  EXPECT_FALSE(reopened()->HasKey("e"));
}

TEST(Preferences, WithoutAFileTheStoreWorksInMemory) {
  Preferences prefs;
  EXPECT_FALSE(prefs.IsOpen());
  // An empty path opens nothing and returns false, yet the store stays usable. Save then succeeds
  // without writing a file and still clears the unsaved flag, so callers need no special case.
  EXPECT_FALSE(prefs.Open(""));
  prefs.SetInt("Sound", 1);
  EXPECT_TRUE(prefs.Save());
  EXPECT_EQ(prefs.GetInt("Sound"), 1);
  EXPECT_FALSE(prefs.HasUnsavedChanges());
}

TEST(Preferences, AFolderThatDoesNotExistKeepsTheStoreInMemory) {
  TempDir dir;
  LogCapture log;
  Preferences prefs;
  // The folder "missing" is never created, so SQLite cannot create the file in it. That must be
  // reported as falling back to memory, not as corruption.
  const std::string path = dir.File("missing/prefs.sqlite");
  EXPECT_FALSE(prefs.Open(path));
  EXPECT_EQ(log.Count({path, "memory"}), 1);
  EXPECT_EQ(log.Count({"corrupt"}), 0);
  prefs.SetInt("a", 1);
  EXPECT_TRUE(prefs.Save());
  EXPECT_EQ(prefs.GetInt("a"), 1);
}

// The child process writes and saves, writes more without saving, then dies without any
// clean-up: the parent finds exactly what was saved.
TEST(Preferences, AProcessThatDiesLosesOnlyUnsavedWrites) {
  TempDir dir;
  const std::string path = dir.File("prefs.sqlite");
  // The child uses _exit, which skips destructors and exit handlers, so nothing can be flushed on
  // the way out. Its exit code tells the parent which step failed: 2 for Open, 3 for Save.
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    Preferences prefs;
    if (!prefs.Open(path)) _exit(2);
    prefs.SetInt("level", 7);
    prefs.SetString("name", "kept");
    if (!prefs.Save()) _exit(3);
    // Three kinds of unsaved change: a new value for a saved key, a new key and a delete. The
    // parent must find none of them.
    prefs.SetInt("level", 8);
    prefs.SetInt("unsaved", 1);
    prefs.DeleteKey("name");
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(WEXITSTATUS(status), 0);

  LogCapture log;
  Preferences prefs;
  ASSERT_TRUE(prefs.Open(path));
  EXPECT_EQ(prefs.GetInt("level"), 7);
  EXPECT_EQ(prefs.GetString("name"), "kept");
  EXPECT_FALSE(prefs.HasKey("unsaved"));
  EXPECT_EQ(log.Count({"corrupt"}), 0);
}

// A child saves in a tight loop; every save writes "a" and "b" with the same number and a text
// whose length follows it. It is killed at arbitrary instants (mostly inside a save). Each time
// the file must open cleanly, hold a whole save (never half of one) and at least the last save
// the child reported as done.
TEST(Preferences, AProcessKilledWhileSavingLeavesAnIntactFile) {
  // The folder and the log are shared by the four rounds, so each child carries on with the file
  // that the last killed one left behind.
  TempDir dir;
  const std::string path = dir.File("prefs.sqlite");
  LogCapture log;
  for (int round = 0; round < 4; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    // The child sends the number of each finished save through this pipe, which gives the parent a
    // lower bound for what the file must hold.
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      close(fds[0]);
      Preferences prefs;
      if (!prefs.Open(path)) _exit(2);
      // Starts after the number in the file, so the numbers keep rising over the rounds and an old
      // save cannot pass for a new one.
      for (int i = prefs.GetInt("a") + 1;; ++i) {
        prefs.SetInt("a", i);
        // The length follows from i: for 100 it is 500 + 3700 % 3000 = 1200. The parent can work
        // it out again from "a" and so notice a text from another save.
        prefs.SetString("blob",
                        std::string(static_cast<size_t>(500 + (i * 37) % 3000), static_cast<char>('a' + i % 26)));
        prefs.SetString("key " + std::to_string(i % 50), std::to_string(i));
        prefs.SetInt("b", i);
        if (!prefs.Save()) _exit(3);
        // The next round of the loop overwrites this before it saves. If it ever reached the file,
        // "a" would be -1 and differ from "b".
        prefs.SetInt("a", -1);  // never saved
        // Sent only after Save has returned, so a number in the pipe stands for a finished save. A
        // write this small goes into a pipe whole.
        if (write(fds[1], &i, sizeof i) != sizeof i) _exit(4);
      }
    }
    // The parent must drop its own write end, or the reads after the kill would wait forever
    // instead of ending when the child is gone.
    close(fds[1]);
    int reported = 0, value = 0, reads = 0;
    // 5, 12, 19 and 26 saves, and below a further wait of 0 to 600 microseconds, so the kill lands
    // at different points.
    const int killAfter = 5 + round * 7;
    while (reads < killAfter && read(fds[0], &value, sizeof value) == sizeof value) {
      reported = value;
      ++reads;
    }
    ASSERT_EQ(reads, killAfter) << "the child stopped saving";
    // Let it run a little into the next save before the kill.
    usleep(static_cast<useconds_t>(200 * round));
    // The loop that follows drains numbers sent before the kill but not yet read, so that reported
    // is the last finished save the child announced.
    kill(pid, SIGKILL);
    while (read(fds[0], &value, sizeof value) == sizeof value) reported = value;
    close(fds[0]);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    // A child that gave up by itself through _exit would fail here, as it did not die from the
    // signal.
    ASSERT_TRUE(WIFSIGNALED(status));

    Preferences prefs;
    ASSERT_TRUE(prefs.Open(path));
    // The fallbacks differ, -2 and -3, so a file with neither key fails the comparison instead of
    // passing as equal.
    const int a = prefs.GetInt("a", -2);
    EXPECT_EQ(a, prefs.GetInt("b", -3));
    // Not an exact match: the child may have finished a save and been killed before it could
    // report it.
    EXPECT_GE(a, reported);
    EXPECT_EQ(prefs.GetString("blob").size(), static_cast<size_t>(500 + (a * 37) % 3000));
    EXPECT_EQ(prefs.GetString("key " + std::to_string(a % 50)), std::to_string(a));
  }
  EXPECT_EQ(log.Count({"corrupt"}), 0);
  EXPECT_FALSE(fs::exists(path + ".corrupt-1"));
}

// Builds a store with enough rows to span several pages, then damages it.
std::string SavedStore(const TempDir& dir, const std::string& name) {
  const std::string path = dir.File(name);
  Preferences prefs;
  EXPECT_TRUE(prefs.Open(path));
  // 300 values of 200 bytes are 60,000 bytes, which fills well over a dozen 4096-byte pages, so
  // the damage at offset 4096 and the cut at 5096 fall inside the data.
  for (int i = 0; i < 300; ++i) prefs.SetString("key" + std::to_string(i), std::string(200, 'v'));
  EXPECT_TRUE(prefs.Save());
  return path;
}

// Each case builds an intact store, damages it and opens it again. Open must still succeed: it
// sets the damaged file aside unchanged, logs that once and starts empty on the original path.
TEST(Preferences, ACorruptFileIsMovedAsideAndAFreshStoreStarts) {
  struct Case {
    const char* name;
    void (*damage)(const std::string& path);
  };
  const Case cases[] = {
      {"garbage bytes",
       [](const std::string& p) {
         std::string junk;
         // A fixed formula instead of random numbers, so each run sees the same bytes.
         for (int i = 0; i < 5000; ++i) junk += static_cast<char>((i * 7919) % 251);
         WriteAll(p, junk);
       }},
      {"text file", [](const std::string& p) { WriteAll(p, "GoldCounter=100\nSound=1\n"); }},
      {"damaged pages",
       [](const std::string& p) {
         // Opening for both reading and writing keeps the rest of the file; writing alone would
         // truncate it.
         std::fstream f(p, std::ios::in | std::ios::out | std::ios::binary);
         f.seekp(4096);
         f << std::string(8192, '\xAB');
       }},
      {"damaged schema page",
       [](const std::string& p) {
         std::fstream f(p, std::ios::in | std::ios::out | std::ios::binary);
         // An SQLite file begins with a 100-byte header. Starting right after it leaves the file
         // recognisable as a database while its schema is ruined.
         f.seekp(100);
         f << std::string(3000, '\x55');
       }},
      {"truncated",
       [](const std::string& p) {
         const std::string bytes = ReadAll(p);
         // 5096 bytes leave the first 4096-byte page whole and cut into what follows.
         WriteAll(p, bytes.substr(0, 4096 + 1000));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new folder for each case, so the first free name is ".corrupt-1" each time.
    TempDir dir;
    const std::string path = SavedStore(dir, "prefs.sqlite");
    c.damage(path);
    // Taken before Open, because Open moves the file away.
    const std::string damaged = ReadAll(path);

    LogCapture log;
    Preferences prefs;
    ASSERT_TRUE(prefs.Open(path));
    EXPECT_EQ(log.Count({path, "corrupt", path + ".corrupt-1"}), 1);
    ASSERT_TRUE(fs::exists(path + ".corrupt-1"));
    EXPECT_EQ(ReadAll(path + ".corrupt-1"), damaged);  // kept as it was
    EXPECT_FALSE(prefs.HasKey("key0"));

    prefs.SetInt("GoldCounter", 40);
    ASSERT_TRUE(prefs.Save());
    Preferences again;
    ASSERT_TRUE(again.Open(path));
    EXPECT_EQ(again.GetInt("GoldCounter"), 40);
    EXPECT_EQ(log.Count({"corrupt"}), 1);  // the fresh file is fine
  }
}

TEST(Preferences, EachCorruptFileGetsItsOwnName) {
  TempDir dir;
  const std::string path = dir.File("prefs.sqlite");
  LogCapture log;
  for (int n = 1; n <= 3; ++n) {
    // Each pass overwrites the fresh store of the pass before with a numbered text, so the content
    // shows which pass a moved file came from. An earlier file must not be replaced by a later
    // one.
    WriteAll(path, "not a database, take " + std::to_string(n) + std::string(600, '#'));
    Preferences prefs;
    ASSERT_TRUE(prefs.Open(path));
    const std::string start = "not a database, take " + std::to_string(n) + "######";
    EXPECT_EQ(ReadAll(path + ".corrupt-" + std::to_string(n)).substr(0, start.size()), start);
  }
  EXPECT_EQ(log.Count({"corrupt"}), 3);
}

TEST(Preferences, ADatabaseThatIsNotAPreferenceStoreIsMovedAside) {
  TempDir dir;
  const std::string path = dir.File("prefs.sqlite");
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  // A healthy database with a table of other columns: nothing is damaged, so the layout itself has
  // to be checked. It is closed before Open so that no second connection is in the way.
  ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE prefs (name TEXT, data BLOB)", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(db);

  LogCapture log;
  Preferences prefs;
  ASSERT_TRUE(prefs.Open(path));
  EXPECT_EQ(log.Count({path, "corrupt"}), 1);
  EXPECT_TRUE(fs::exists(path + ".corrupt-1"));
  prefs.SetInt("x", 1);
  EXPECT_TRUE(prefs.Save());
}

TEST(Preferences, AnEmptyFileIsAnEmptyStoreNotACorruptOne) {
  TempDir dir;
  const std::string path = dir.File("prefs.sqlite");
  // SQLite treats a file of zero bytes as an empty database, so there is nothing to move aside.
  WriteAll(path, "");
  LogCapture log;
  Preferences prefs;
  ASSERT_TRUE(prefs.Open(path));
  EXPECT_EQ(log.Count({"corrupt"}), 0);
  EXPECT_FALSE(fs::exists(path + ".corrupt-1"));
}

// Another process holding the file locked makes it unavailable, not corrupt: the file must be
// left alone, and a save that cannot get through keeps its writes for the next try.
TEST(Preferences, ALockedFileIsNeverMovedAsideAndSavesRetry) {
  TempDir dir;
  const std::string path = dir.File("prefs.sqlite");
  Preferences prefs;
  ASSERT_TRUE(prefs.Open(path));
  prefs.SetInt("GoldCounter", 10);
  ASSERT_TRUE(prefs.Save());

  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
  // BEGIN IMMEDIATE takes the write lock at once without changing anything, so the other
  // connection blocks writers until its COMMIT.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

  LogCapture log;
  prefs.SetInt("GoldCounter", 20);
  EXPECT_FALSE(prefs.Save());
  EXPECT_TRUE(prefs.HasUnsavedChanges());
  EXPECT_FALSE(prefs.Save());
  EXPECT_EQ(log.Count({"could not save", path}), 1);  // logged once, not per attempt
  EXPECT_EQ(log.Count({"corrupt"}), 0);
  EXPECT_FALSE(fs::exists(path + ".corrupt-1"));

  ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(other);
  // Nothing is set again before this save, so the 20 found below can only come from the change
  // kept through the two failed attempts.
  EXPECT_TRUE(prefs.Save());
  Preferences again;
  ASSERT_TRUE(again.Open(path));
  EXPECT_EQ(again.GetInt("GoldCounter"), 20);
}

// A store that cannot be written still holds the player's progress: it is read, nothing is saved,
// and the log says so. Run in a child process as an unprivileged user, since a file's read-only
// mode does not stop the superuser.
TEST(Preferences, AReadOnlyFileIsReadAndNothingIsSaved) {
  TempDir dir;
  const std::string path = dir.File("prefs.sqlite");
  {
    Preferences prefs;
    ASSERT_TRUE(prefs.Open(path));
    prefs.SetInt("LevelCounter", 3);
    prefs.SetString("WeaponItem_4", "Obtained");
    ASSERT_TRUE(prefs.Save());
  }
  fs::permissions(dir.path, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                fs::perms::others_read | fs::perms::others_exec);
  fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  const std::string before = ReadAll(path);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(10);
    LogCapture log;
    Preferences prefs;
    int code = 0;
    if (prefs.Open(path)) code |= 1;  // not a writable store
    if (prefs.GetInt("LevelCounter", -1) != 3 || prefs.GetString("WeaponItem_4") != "Obtained") code |= 2;
    if (log.Count({"cannot write", path, "read 2 preferences", "nothing is saved"}) != 1) code |= 4;
    prefs.SetInt("LevelCounter", 4);
    if (!prefs.Save()) code |= 8;  // in memory: nothing to fail
    _exit(code);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "1: opened as writable, 2: progress not read, 4: not logged, 8: save failed";
  EXPECT_EQ(ReadAll(path), before) << "nothing was written";
  fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
}

// Found by the fuzzer: a damaged file that holds a key twice passed the quick check, and a save
// then replaced one copy while the next start read the other. What was read is kept instead.
TEST(Preferences, AKeyStoredTwiceIsReadMovedAsideAndKept) {
  TempDir dir;
  const std::string path = dir.File("prefs.sqlite");
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db,
                         "CREATE TABLE prefs (key TEXT NOT NULL, kind INTEGER NOT NULL, value);"
                         "INSERT INTO prefs VALUES ('LevelCounter', 0, 3), ('GoldCounter', 0, 70),"
                         " ('LevelCounter', 2, 'Obtained');",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);
  LogCapture log;
  Preferences prefs;
  ASSERT_TRUE(prefs.Open(path));
  EXPECT_EQ(log.Count({"1 key is stored twice", "moved it to", "with the 2 preferences read from it"}), 1);
  EXPECT_TRUE(fs::exists(path + ".corrupt-1"));
  EXPECT_EQ(prefs.GetInt("GoldCounter"), 70);
  prefs.SetInt("LevelCounter", 4);
  ASSERT_TRUE(prefs.Save());
  Preferences again;
  ASSERT_TRUE(again.Open(path));
  EXPECT_EQ(again.GetInt("LevelCounter"), 4);
  EXPECT_EQ(again.GetInt("GoldCounter"), 70);
}

// Found by the fuzzer: a file whose keys are out of order passes SQLite's quick check, and a save
// then added a second "LevelCounter" instead of replacing the first, so the next start read the
// old one. The full check finds it; the rows are read, and kept in a fresh store.
TEST(Preferences, AFileWithKeysOutOfOrderIsMovedAsideAndWhatItHeldIsKept) {
  TempDir dir;
  const std::string path = dir.File("prefs.sqlite");
  const char* src = std::getenv("HC_SOURCE_DIR");
  fs::copy_file(std::string(src ? src : ".") + "/tests/platform/fixtures/prefs-keys-out-of-order.sqlite", path);
  LogCapture log;
  Preferences prefs;
  ASSERT_TRUE(prefs.Open(path));
  EXPECT_EQ(log.Count({"integrity check failed", "row not in PRIMARY KEY order", "preferences read from it"}), 1);
  EXPECT_TRUE(fs::exists(path + ".corrupt-1"));
  EXPECT_EQ(prefs.GetInt("Vibration"), 1);
  EXPECT_EQ(prefs.GetString("WeaponItem_1"), "Obtained");
  prefs.SetInt("LevelCounter", 5);
  ASSERT_TRUE(prefs.Save());
  Preferences again;
  ASSERT_TRUE(again.Open(path));
  EXPECT_EQ(again.GetInt("LevelCounter"), 5);
  EXPECT_EQ(again.GetInt("Vibration"), 1);
}

TEST(Preferences, OpenReplacesTheCacheWithTheFile) {
  TempDir dir;
  {
    Preferences writer;
    ASSERT_TRUE(writer.Open(dir.File("a.sqlite")));
    writer.SetInt("from file", 1);
    ASSERT_TRUE(writer.Save());
  }
  Preferences prefs;
  // Set before any file is open. Open drops it instead of merging it into the file, which is also
  // why nothing counts as unsaved afterwards.
  prefs.SetInt("memory only", 1);
  ASSERT_TRUE(prefs.Open(dir.File("a.sqlite")));
  EXPECT_TRUE(prefs.HasKey("from file"));
  EXPECT_FALSE(prefs.HasKey("memory only"));
  EXPECT_FALSE(prefs.HasUnsavedChanges());
  prefs.Close();
  EXPECT_FALSE(prefs.IsOpen());
  // After Close the store works in memory again: Save returns true, but the file opened earlier
  // must not get this key.
  prefs.SetInt("after close", 1);
  EXPECT_TRUE(prefs.Save());
  Preferences again;
  ASSERT_TRUE(again.Open(dir.File("a.sqlite")));
  EXPECT_FALSE(again.HasKey("after close"));
}

}  // namespace
}  // namespace hc
