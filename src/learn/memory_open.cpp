// Opening a learner's memory: finding the learner's file, telling a sound file from a
// damaged, foreign, newer, read-only or locked one, putting a bad one aside and starting
// a fresh one.
#include <cstdint>

#include "learn/learner_file_name.h"
#include "learn/learner_memory.h"
#include "learn/sql.h"
#include "platform/file_streams.h"
#include "platform/files.h"

namespace kiv {

namespace {

constexpr std::int64_t kApplicationId = 0x6B697636;  // "kiv6": our files among all SQLite files
constexpr std::int64_t kSchemaVersion = 1;
constexpr int kNameAttempts = 16;

constexpr const char* kSchema =
    "CREATE TABLE schema_version(version INTEGER NOT NULL);"
    "CREATE TABLE learner(name BLOB NOT NULL);"
    "CREATE TABLE item("
    "  id INTEGER PRIMARY KEY,"
    "  kind INTEGER NOT NULL,"       // 1 object's word, 2 lab sentence
    "  key BLOB NOT NULL,"           // object id or sentence key
    "  language BLOB NOT NULL,"
    "  word BLOB NOT NULL,"
    "  class BLOB NOT NULL,"
    "  stability REAL, difficulty REAL,"
    "  due INTEGER, last_review INTEGER,"  // days since 1970-01-01
    "  introduced INTEGER,"                // day of the first graded answer
    "  seen INTEGER NOT NULL DEFAULT 0, heard INTEGER NOT NULL DEFAULT 0,"
    "  right INTEGER NOT NULL DEFAULT 0, almost INTEGER NOT NULL DEFAULT 0, wrong INTEGER NOT NULL DEFAULT 0,"
    "  last_answer INTEGER,"               // Unix seconds
    "  UNIQUE(language, kind, key));"
    "CREATE TABLE review("
    "  id INTEGER PRIMARY KEY,"
    "  time INTEGER NOT NULL,"             // Unix seconds
    "  item INTEGER NOT NULL REFERENCES item(id),"
    "  activity INTEGER NOT NULL, outcome INTEGER NOT NULL,"
    "  grade INTEGER NOT NULL,"            // 0: seen or heard only, else Again 1 .. Easy 4
    "  stability REAL);"                   // after the answer, for the progress over time
    "CREATE INDEX review_time ON review(time);";

enum class TFound { Ours, Empty, OtherLearner, Damaged, Foreign, Newer, ReadOnly, Locked };

TFound Fault(int rc) {
  int primary = SqlPrimary(rc);
  return primary == kSqlBusy || primary == kSqlLocked ? TFound::Locked : TFound::Damaged;
}

// One value of a one-row query, or the fault that stopped it.
TFound QueryInt(const TSql& sql, const char* text, std::int64_t& value, bool& hasRow) {
  TSqlStatement q(sql, text);
  if (!q.Prepared()) return Fault(q.PrepareResult());
  int rc = q.Step();
  hasRow = rc == kSqlRow;
  if (rc != kSqlRow && rc != kSqlDone) return Fault(rc);
  value = hasRow ? q.Int(0) : 0;
  return TFound::Ours;
}

TFound Inspect(const TSql& sql, std::string_view learner) {
  if (sql.ReadOnly()) return TFound::ReadOnly;
  std::int64_t id = 0, tables = 0;
  bool row = false;
  if (TFound f = QueryInt(sql, "PRAGMA application_id", id, row); f != TFound::Ours) return f;
  if (TFound f = QueryInt(sql, "SELECT count(*) FROM sqlite_schema", tables, row); f != TFound::Ours) return f;
  // A file without a single table is one whose making was cut short.
  if (id == 0 && tables == 0) return TFound::Empty;
  if (id != kApplicationId) return TFound::Foreign;
  std::int64_t version = 0;
  if (QueryInt(sql, "SELECT max(version) FROM schema_version", version, row) != TFound::Ours) return TFound::Damaged;
  if (version > kSchemaVersion) return TFound::Newer;
  if (version < 1) return TFound::Damaged;
  TSqlStatement name(sql, "SELECT name FROM learner");
  int rc = name.Step();
  if (rc != kSqlRow) return rc == kSqlDone ? TFound::Damaged : Fault(rc);
  return name.Text(0) == learner ? TFound::Ours : TFound::OtherLearner;
}

// Every connection: written in WAL mode, so that an answer costs one append and readers never
// wait; NORMAL syncing loses nothing when the program is killed, only on a power cut.
TFound Configure(TSql& sql) {
  TSqlStatement mode(sql, "PRAGMA journal_mode = WAL");
  int rc = mode.Step();
  if (rc != kSqlRow) return Fault(rc);
  if (mode.Text(0) != "wal") return TFound::Damaged;
  if (int s = sql.Exec("PRAGMA synchronous = NORMAL"); s != kSqlOk) return Fault(s);
  // The items live in our own table in memory; SQLite's page cache only speeds up the few
  // pages an answer touches, so a small one keeps the memory of a large vocabulary small.
  if (int s = sql.Exec("PRAGMA cache_size = -256"); s != kSqlOk) return Fault(s);
  return TFound::Ours;
}

// Makes the tables in a file without any; another copy may have made them meanwhile.
TFound MakeTables(TSql& sql, std::string_view learner) {
  if (int rc = sql.Exec("BEGIN IMMEDIATE"); rc != kSqlOk) return Fault(rc);
  std::int64_t tables = 0;
  bool row = false;
  TFound f = QueryInt(sql, "SELECT count(*) FROM sqlite_schema", tables, row);
  if (f == TFound::Ours && tables == 0) {
    int rc = sql.Exec(kSchema);
    if (rc == kSqlOk) rc = sql.Exec("INSERT INTO schema_version VALUES(1)");
    if (rc == kSqlOk) {
      TSqlStatement name(sql, "INSERT INTO learner VALUES(?1)");
      name.BindText(1, learner);
      rc = name.Step() == kSqlDone ? kSqlOk : 1;
    }
    if (rc == kSqlOk) rc = sql.Exec("PRAGMA application_id = 1802073654");
    if (rc == kSqlOk) rc = sql.Exec("COMMIT");
    if (rc == kSqlOk) return TFound::Empty;
    f = Fault(rc);
  }
  sql.Exec("ROLLBACK");
  return f;
}

void PutAside(const std::string& path, std::string& bad) {
  bad = path + ".bad";
  RemoveFile(bad);
  RemoveFile(bad + "-wal");
  if (!RenameFile(path, bad)) bad.clear();
  // The log beside a file belongs to it; a fresh file must not find the old one's.
  if (FileExists(path + "-wal") && !bad.empty()) RenameFile(path + "-wal", bad + "-wal");
  RemoveFile(path + "-wal");
  RemoveFile(path + "-shm");
  RemoveFile(path + "-journal");
}

TMemoryOpenResult ResultOf(TFound f) {
  switch (f) {
    case TFound::Foreign: return TMemoryOpenResult::Foreign;
    case TFound::Newer: return TMemoryOpenResult::Newer;
    case TFound::ReadOnly: return TMemoryOpenResult::ReadOnly;
    default: return TMemoryOpenResult::Damaged;
  }
}

}  // namespace

TLearnerMemory::TOpening TLearnerMemory::Open(const TLearnerPlace& place, const TLearnClock& clock,
                                              const TFsrsParameters& parameters) {
  TOpening opening;
  std::string folder = IncludeTrailingSlash(place.folder);
  if (!CreateDirectories(folder)) return opening;
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    std::string path = folder + LearnerFileName(place.learner, attempt);
    opening.file = path;
    opening.result = TMemoryOpenResult::Opened;
    // At most twice: the file as found, then a fresh one in place of a bad one.
    for (int pass = 0; pass < 2; ++pass) {
      bool exists = FileExists(path);
      std::unique_ptr<TSql> sql;
      if (TSql::Open(OsPath(path), true, kBusyMs, sql) != kSqlOk) {
        opening.result = TMemoryOpenResult::Unavailable;
        return opening;
      }
      TFound found = exists ? Inspect(*sql, place.learner) : TFound::Empty;
      if (found == TFound::Ours || found == TFound::Empty) {
        if (TFound configured = Configure(*sql); configured != TFound::Ours) {
          found = configured;
        } else if (found == TFound::Empty) {
          found = MakeTables(*sql, place.learner);
          if (found == TFound::Empty) {
            if (opening.result == TMemoryOpenResult::Opened) opening.result = TMemoryOpenResult::Created;
            found = TFound::Ours;
          } else if (found == TFound::Ours) {  // another copy made it first
            found = Inspect(*sql, place.learner);
          }
        }
      }
      if (found == TFound::OtherLearner) break;
      if (found == TFound::Locked) {
        opening.result = TMemoryOpenResult::Locked;
        return opening;
      }
      if (found == TFound::Ours) {
        std::unique_ptr<TLearnerMemory> memory(new TLearnerMemory(std::move(sql), place, clock, parameters));
        if (memory->Prepare() && memory->Load()) {
          opening.memory = std::move(memory);
          return opening;
        }
        found = TFound::Damaged;
        memory.reset();
      }
      sql.reset();
      if (pass == 1) {  // even the fresh file fails: no memory this time
        opening.result = TMemoryOpenResult::Unavailable;
        return opening;
      }
      opening.result = ResultOf(found);
      PutAside(path, opening.badFile);
      if (opening.badFile.empty()) {  // cannot even move it: leave it as it is
        opening.result = TMemoryOpenResult::Unavailable;
        return opening;
      }
    }
  }
  opening.result = TMemoryOpenResult::Unavailable;
  return opening;
}

}  // namespace kiv
